/*
 * Opens store pages from the menu's buttons: three hand a fixed market link to the device, and the
 * rating button goes through RateGame.
 */
#include "Scripts/Main.h"

#include "Scripts/RateGame.h"

REGISTER_COMPONENT(Main) {
  b.Method("BrambleGateApp", &Main::BrambleGateApp)
      .Method("LumenRowApp", &Main::LumenRowApp)
      .Method("RateAppBtn", &Main::RateAppBtn)
      .Method("AshGroveApp", &Main::AshGroveApp);
}

void Main::BrambleGateApp() {
  engine().device().OpenUrl("market://details?id=com.kestrelbay.bramblegate");
}

void Main::LumenRowApp() {
  engine().device().OpenUrl("market://details?id=com.orrinwood.lumenrow");
}

void Main::RateAppBtn() {
  // Shares the prompt's own accept path, so rating from the menu also ends the counted prompts.
  RateGame::Instance->AcceptRate();
}

void Main::AshGroveApp() {
  engine().device().OpenUrl("market://details?id=com.orrinwood.ashgrove");
}
