#pragma once
// Signs the player in to the game-services platform, reports the crown total to the game's one
// leaderboard and opens that leaderboard's screen.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "platform/Engine.h"
#include "platform/sdk/GameServices.h"

class LeaderboardManager : public Component {
 public:
  // The copy created last.
  inline static Ref<LeaderboardManager> instance;

  // Issued by the game-services platform; read from the configuration key below.
  std::string leaderboardId;
  static constexpr const char* kLeaderboardIdKey = "leaderboard.id";

  void OnCreate() override;
  void OnStart() override;

  // Reports when signed in; otherwise starts a sign-in and keeps the best score not yet
  // reported, which goes out after the next successful sign-in.
  void ReportScore(int64_t score);
  void ShowLeaderboardUI();

 private:
  void SignIn();
  void ReportUnreportedScore();
  // The SDK, or null with a warning when the build provides none.
  IGameServices* Services();

  std::function<void(bool)> onAuthenticated_;
  std::function<void(bool)> onScoreReported_;
  std::optional<int64_t> unreportedScore_;
};
