#pragma once
// Keeps the stored settings on disk while the game runs: written at the end of every frame that
// changed them, and at once when the system says the app goes to the background or ends (a phone
// may freeze or end the process right after, without another frame).

#include <SDL.h>

#include "engine/FileSettings.h"

class SettingsLifecycle {
 public:
  explicit SettingsLifecycle(FileSettings& settings);
  ~SettingsLifecycle();
  SettingsLifecycle(const SettingsLifecycle&) = delete;
  SettingsLifecycle& operator=(const SettingsLifecycle&) = delete;

  // After each frame.
  void FrameEnded() { settings_.SaveIfChanged(); }
  // For every event the loop polls.
  void OnEvent(const SDL_Event& event);

 private:
  static int Watch(void* self, SDL_Event* event);
  void SaveNow();

  FileSettings& settings_;
  SDL_threadID mainThread_;
};
