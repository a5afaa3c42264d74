#include "Scripts/LeaderboardManager.h"

#include <string>

REGISTER_COMPONENT(LeaderboardManager) {
  b.Method("ReportScore", &LeaderboardManager::ReportScore)
      .Method("ShowLeaderboardUI", &LeaderboardManager::ShowLeaderboardUI);
}

void LeaderboardManager::OnCreate() {
  instance = this;
  leaderboardId = engine().config().GetString(kLeaderboardIdKey, "");
  if (leaderboardId.empty())
    engine().log().Warning(std::string("LeaderboardManager: configuration value ") +
                           kLeaderboardIdKey + " is missing");
  // The callbacks may outlive this component (a scene load before the answer): they hold the
  // log, which lives as long as the game, and a reference that is empty once this copy ended.
  ILog* log = &engine().log();
  onAuthenticated_ = [log, self = Ref<LeaderboardManager>(this)](bool ok) {
    log->Info(ok ? "Authentication successful" : "Authentication failed");
    if (ok && self) self->ReportUnreportedScore();
  };
  onScoreReported_ = [log](bool ok) {
    log->Info(ok ? "ReportScore successful" : "ReportScore failed");
  };
}

void LeaderboardManager::OnStart() {
  if (IGameServices* services = Services()) services->Activate();
  SignIn();
  SignIn();
}

IGameServices* LeaderboardManager::Services() {
  IGameServices* services = engine().Service<IGameServices>();
  if (!services) engine().log().Warning("Game services are not available in this build");
  return services;
}

void LeaderboardManager::SignIn() {
  if (IGameServices* services = Services()) services->LocalUser().Authenticate(onAuthenticated_);
}

void LeaderboardManager::ReportScore(int64_t score) {
  IGameServices* services = Services();
  if (!services) return;
  if (!services->LocalUser().IsAuthenticated()) {
    // A platform that keeps the score sends it after any later sign-in, also after a relaunch;
    // otherwise this copy keeps it for its next successful sign-in.
    if (!services->KeepScore(score, leaderboardId) &&
        (!unreportedScore_ || score > *unreportedScore_))
      unreportedScore_ = score;
    SignIn();
    return;
  }
  services->ReportScore(score, leaderboardId, onScoreReported_);
}

void LeaderboardManager::ReportUnreportedScore() {
  if (!unreportedScore_) return;
  IGameServices* services = Services();
  if (!services || !services->LocalUser().IsAuthenticated()) return;
  const int64_t score = *unreportedScore_;
  unreportedScore_.reset();
  services->ReportScore(score, leaderboardId, onScoreReported_);
}

void LeaderboardManager::ShowLeaderboardUI() {
  if (IGameServices* services = Services()) services->ShowLeaderboardUI(leaderboardId);
}
