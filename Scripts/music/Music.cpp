#include "Scripts/music/Music.h"

#include "platform/Engine.h"
#include "platform/Reflection.h"

void Music::OnCreate() {
  if (instance && instance.get() != this) {
    engine().Destroy(&gameObject());
    return;
  }
  instance = this;
  engine().KeepAcrossLoads(&gameObject());
  // The whole-sound switch holds from the first frame of the run, before any source starts
  // playing, not only once a music button starts.
  engine().SetListenerVolume(engine().settings().GetInt("Muted", 0) != 0 ? 0.0f : 1.0f);
}

void Music::ToggleSound() {
  IStoredSettings& settings = engine().settings();
  settings.SetInt("Muted", settings.GetInt("Muted", 0) == 0 ? 1 : 0);
}

REGISTER_COMPONENT(Music) {
  b.Method("ToggleSound", &Music::ToggleSound);
}
