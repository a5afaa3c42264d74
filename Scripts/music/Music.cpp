#include "music/Music.h"

#include "platform/Engine.h"
#include "platform/Reflection.h"

void Music::OnCreate() {
  if (instance && instance.get() != this) {
    engine().Destroy(&gameObject());
    return;
  }
  instance = this;
  engine().KeepAcrossLoads(&gameObject());
}

void Music::ToggleSound() {
  IStoredSettings& settings = engine().settings();
  settings.SetInt("Muted", settings.GetInt("Muted", 0) == 0 ? 1 : 0);
}

REGISTER_COMPONENT(Music) {
  b.Method("ToggleSound", &Music::ToggleSound);
}
