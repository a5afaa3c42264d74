#pragma once
// What both game-services stand-ins share: the engine, being activated, the leaderboard screen
// with the board it shows, and results handed back on the main thread. Each stand-in is its own
// single local user.

#include <functional>
#include <string>

#include "platform/Engine.h"
#include "platform/sdk/GameServices.h"
#include "services/gameservices/LeaderboardScreen.h"
#include "services/gameservices/MainThreadQueue.h"

class GameServicesStandIn : public IGameServices, public ILocalUser {
 public:
  ILocalUser& LocalUser() override { return *this; }

  bool activated() const { return activated_; }
  LeaderboardScreen& screen() { return screen_; }
  // The board the screen shows (or last showed); a new score for it refreshes the screen.
  const std::string& shownLeaderboardId() const { return shownLeaderboardId_; }

 protected:
  explicit GameServicesStandIn(Engine& engine) : engine_(engine), screen_(engine) {}

  // Runs `job` on the main thread on the next frame.
  void Later(std::function<void()> job) { MainThreadQueue::In(engine_)->push_back(std::move(job)); }

  Engine& engine_;
  bool activated_ = false;
  LeaderboardScreen screen_;
  std::string shownLeaderboardId_;
};
