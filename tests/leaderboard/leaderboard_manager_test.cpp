// Sign-in, score reports and the leaderboard screen, through the local game-services stand-in.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "Scripts/LeaderboardManager.h"
#include "tests/support/Headless.h"
#include "services/gameservices/LocalGameServices.h"

namespace {

// The first line of the board: the score it shows.
std::string FirstLine(const std::string& text) {
  return text.substr(0, text.find('\n'));
}

constexpr const char* kScene = R"({"objects": [
  {"name": "Leaderboard", "components": [{"type": "LeaderboardManager"},
                                         {"type": "AnalyticsSetup"}]}]})";

class LeaderboardManagerTest : public ::testing::Test {
 protected:
  void Launch(bool signInFails) {
    runtime.config().values["leaderboard.id"] = "board-7";
    runtime.log().Clear();
    services = std::make_unique<LocalGameServices>(runtime.engine());
    services->failSignIn = signInFails;
    runtime.engine().ProvideService<IGameServices>(services.get());
    ASSERT_TRUE(runtime.LoadScene(kScene, "Liora"));
    runtime.StepFor(0.1f);
  }
  LeaderboardManager& Manager() { return *LeaderboardManager::instance; }
  int Lines(const char* text) { return runtime.log().Count(text); }

  HeadlessRuntime runtime;
  std::unique_ptr<LocalGameServices> services;
};

TEST_F(LeaderboardManagerTest, StartActivatesAndSignsInTwice) {
  for (bool fails : {false, true}) {
    SCOPED_TRACE(fails);
    Launch(fails);
    EXPECT_TRUE(services->activated());
    EXPECT_EQ(Lines("Authentication successful"), fails ? 0 : 2);
    EXPECT_EQ(Lines("Authentication failed"), fails ? 2 : 0);
    EXPECT_EQ(services->IsAuthenticated(), !fails);
  }
}

TEST_F(LeaderboardManagerTest, TheBestScoreReportedWhileSignedOutGoesOutAfterTheNextSignIn) {
  Launch(/*signInFails=*/true);
  Manager().ReportScore(5);
  Manager().ReportScore(3);
  runtime.StepFor(0.1f);
  EXPECT_TRUE(services->StoredScores().empty());
  EXPECT_EQ(Lines("Authentication failed"), 4);
  EXPECT_EQ(Lines("ReportScore successful") + Lines("ReportScore failed"), 0);

  // The next sign-in succeeds: the best score kept goes out once, not the lower one of now.
  services->failSignIn = false;
  Manager().ReportScore(4);
  runtime.StepFor(0.1f);
  EXPECT_EQ(Lines("Authentication successful"), 1);
  EXPECT_EQ(services->StoredScores().at("board-7"), 5);
  EXPECT_EQ(Lines("ReportScore successful"), 1);

  // Signed in now: the total of this moment goes out at once, nothing is left kept.
  Manager().ReportScore(9);
  runtime.StepFor(0.1f);
  EXPECT_EQ(services->StoredScores().at("board-7"), 9);
  EXPECT_EQ(Lines("ReportScore successful"), 2);
}

TEST_F(LeaderboardManagerTest, ABoardOpenedBeforeTheSignInShowsTheScoreOnceItIsIn) {
  Launch(/*signInFails=*/true);
  services->failSignIn = false;  // signed out so far; the next sign-in succeeds
  // The crown counter's control: report, then show.
  Manager().ReportScore(7);
  Manager().ShowLeaderboardUI();
  EXPECT_EQ(FirstLine(services->screen().EntriesText()), "No scores yet");
  runtime.StepFor(0.1f);
  EXPECT_TRUE(services->leaderboardShown());
  EXPECT_EQ(FirstLine(services->screen().EntriesText()), "Your best: 7");
}

TEST_F(LeaderboardManagerTest, TheScreenIsShownWhateverTheSignInState) {
  Launch(/*signInFails=*/true);
  Manager().ReportScore(4);
  Manager().ShowLeaderboardUI();
  EXPECT_TRUE(services->leaderboardShown());
  EXPECT_EQ(services->shownLeaderboardId(), "board-7");
  EXPECT_EQ(FirstLine(services->screen().EntriesText()), "No scores yet");
}

TEST_F(LeaderboardManagerTest, AFailedReportIsLoggedAndNotRetried) {
  Launch(/*signInFails=*/false);
  // The stand-in refuses an id it could not store.
  Manager().leaderboardId = "board\t7";
  Manager().ReportScore(3);
  runtime.StepFor(0.5f);
  EXPECT_EQ(Lines("ReportScore failed"), 1);
  EXPECT_EQ(Lines("ReportScore successful"), 0);
}

TEST_F(LeaderboardManagerTest, WithoutGameServicesOrBoardIdItWarnsAndGoesOn) {
  ASSERT_TRUE(runtime.LoadScene(kScene, "Liora"));
  runtime.StepFor(0.1f);
  Manager().ReportScore(3);
  Manager().ShowLeaderboardUI();
  EXPECT_TRUE(runtime.log().Contains("Game services are not available"));
  EXPECT_TRUE(runtime.log().Contains("leaderboard.id is missing"));
}

}  // namespace
