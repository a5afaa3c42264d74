#pragma once
// The composition root: SDL, the services, the engine, and the main loop.

#include <chrono>
#include <memory>
#include <optional>
#include <string_view>

#include "app/ObjectOnScreen.h"
#include "app/Options.h"

// One running game: everything the loop needs, advanced one frame per call so a loop that is
// not ours (a browser's) can drive it as well as the desktop's own.
class GameSession {
 public:
  // Starts SDL and the services and loads the first scene. Null when the game cannot start;
  // `exitCode` then says why. `started` is the moment the process began, for the first-frame
  // time in the log.
  static std::unique_ptr<GameSession> Open(const AppOptions& options,
                                           std::chrono::steady_clock::time_point started,
                                           int& exitCode);
  // Saves the stored settings and shuts SDL down.
  ~GameSession();
  GameSession(const GameSession&) = delete;
  GameSession& operator=(const GameSession&) = delete;

  // Handles pending events and runs, and usually draws, one frame. False once the game is to
  // end (quit event, quit key, script or frame limit); the session should then be destroyed.
  bool Step();
  // True when nothing else paces the loop (no vsync, real-time frames): the caller should
  // keep steps about 16 ms apart.
  bool NeedsPacing() const;
  // Saves the stored settings if they changed since the last save (frames already do), for a
  // host that may end between frames (a browser tab being hidden or closed).
  void SaveChangedSettings();
  // Where the active object at `path` is drawn now, for a host that plays with real input.
  std::optional<ScreenBox> Locate(std::string_view path) const;
  // The assets that were still arriving (AppOptions::assetsArriving) are all there now.
  void AssetsArrived();
  // A scene switch waits for its art to arrive: the host shows that it is loading.
  bool WaitingForAssets() const;
  // The process's exit code once Step returned false (non-zero: the game could not go on).
  int ExitCode() const;

  struct State;

 private:
  explicit GameSession(std::unique_ptr<State> state);
  void Refit();
  std::unique_ptr<State> s_;
};

// Runs the game until it quits; returns the process exit code.
int RunGame(const AppOptions& options, std::chrono::steady_clock::time_point started);
