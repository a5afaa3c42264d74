#include "app/SettingsLifecycle.h"

namespace {
bool EndsOrSuspends(const SDL_Event& event) {
  return event.type == SDL_APP_WILLENTERBACKGROUND || event.type == SDL_APP_TERMINATING;
}
}  // namespace

SettingsLifecycle::SettingsLifecycle(FileSettings& settings)
    : settings_(settings), mainThread_(SDL_ThreadID()) {
  SDL_AddEventWatch(&SettingsLifecycle::Watch, this);
}

SettingsLifecycle::~SettingsLifecycle() {
  SDL_DelEventWatch(&SettingsLifecycle::Watch, this);
}

// Runs as the event is sent, before the loop polls it. Some systems send these from a thread
// of their own; the settings belong to the main thread, so there the poll handles them.
int SettingsLifecycle::Watch(void* self, SDL_Event* event) {
  auto* lifecycle = static_cast<SettingsLifecycle*>(self);
  if (EndsOrSuspends(*event) && SDL_ThreadID() == lifecycle->mainThread_) lifecycle->SaveNow();
  return 0;
}

void SettingsLifecycle::OnEvent(const SDL_Event& event) {
  if (EndsOrSuspends(event)) SaveNow();
}

void SettingsLifecycle::SaveNow() {
  // Unconditional on failure too: this may be the last chance to write.
  if (settings_.dirty()) settings_.Save();
  settings_.FinishWrites();
}
