#pragma once
// A game-services SDK: sign-in of the local player and online leaderboards.
//
// Reached with engine().Service<IGameServices>(). Every callback runs once, on the main thread,
// never inside the call that asked for it (at the earliest on the next frame).

#include <cstdint>
#include <functional>
#include <string>

class ILocalUser {
 public:
  virtual ~ILocalUser() = default;
  // Asks the platform to sign the player in; `done` receives true when signed in.
  virtual void Authenticate(std::function<void(bool)> done) = 0;
  // True once a sign-in has succeeded.
  virtual bool IsAuthenticated() const = 0;
};

class IGameServices {
 public:
  virtual ~IGameServices() = default;
  // Makes this platform the one that serves the local user and score reports. Before it, sign-ins
  // and reports fail.
  virtual void Activate() = 0;
  virtual ILocalUser& LocalUser() = 0;
  // Sends `score` to the leaderboard `leaderboardId`; `done` receives the outcome.
  virtual void ReportScore(int64_t score, const std::string& leaderboardId,
                           std::function<void(bool)> done) = 0;
  // Shows the screen of one leaderboard over the game.
  virtual void ShowLeaderboardUI(const std::string& leaderboardId) = 0;
  // Keeps `score` for `leaderboardId` while the player is not signed in, to be sent once a
  // sign-in succeeds (the platform signs in again by itself); false where the platform keeps
  // nothing, and the caller has to hold on to the score.
  virtual bool KeepScore(int64_t, const std::string&) { return false; }
};
