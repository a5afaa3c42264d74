#pragma once
// A local stand-in for the game-services platform: one local player who signs in (or fails to,
// when told so), leaderboards kept as best scores in a file of the persistent data folder, and
// a leaderboard screen drawn with engine UI objects.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "services/gameservices/GameServicesStandIn.h"

class LocalGameServices : public GameServicesStandIn {
 public:
  // Reads "gameServices.signInFails" (bool) from the configuration as the initial failSignIn.
  explicit LocalGameServices(Engine& engine);

  // While set, every sign-in fails.
  bool failSignIn = false;

  void Activate() override;
  void ReportScore(int64_t score, const std::string& leaderboardId,
                   std::function<void(bool)> done) override;
  void ShowLeaderboardUI(const std::string& leaderboardId) override;

  void Authenticate(std::function<void(bool)> done) override;
  bool IsAuthenticated() const override { return *authenticated_; }

  // The best score of each leaderboard, as stored in the file (empty when there is none).
  std::map<std::string, int64_t> StoredScores();
  // Whether the screen shows, for tests and the log.
  bool leaderboardShown() const { return screen_.shown(); }
  std::string ScoresPath() const;

 private:
  // The file's scores; nullopt (with a warning) when it cannot be read or parsed.
  std::optional<std::map<std::string, int64_t>> ReadScores();
  bool WriteScores(const std::map<std::string, int64_t>& scores);

  // Shared with queued sign-in results, which may run after this object is gone.
  std::shared_ptr<bool> authenticated_ = std::make_shared<bool>(false);
};
