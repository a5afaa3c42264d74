// The crown total in the stored settings, the rating tally and the leaderboard button.

#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <optional>
#include <string>

#include "Scripts/LeaderboardManager.h"
#include "Scripts/crownCount.h"
#include "tests/support/Headless.h"
#include "services/gameservices/LocalGameServices.h"

namespace {

// The counter finds its two labels by the paths Canvas/Crowns and Canvas/Tally, which CrownText
// and TallyText read too, so the names must change together. Both labels start as "-", so a number
// in the crown label can only have been written by the running counter.
std::string CrownScene(int configuredCrowns) {
  return R"({"objects": [
    {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
      {"name": "Crowns", "components": [{"type": "Text", "text": "-"}]},
      {"name": "Tally", "components": [{"type": "Text", "text": "-"}]}]},
    {"name": "Counter", "components": [{"type": "crownCount", "crownText": "Canvas/Crowns",
      "rateAmountText": "Canvas/Tally", "currentCrowns": )" +
         std::to_string(configuredCrowns) + R"(}]},
    {"name": "Leaderboard", "components": [{"type": "LeaderboardManager"}]}]})";
}

class CrownCountTest : public ::testing::Test {
 protected:
  void Launch(int configuredCrowns = 1) {
    runtime.config().values["leaderboard.id"] = "crowns-board";
    services = std::make_unique<LocalGameServices>(runtime.engine());
    runtime.engine().ProvideService<IGameServices>(services.get());
    ASSERT_TRUE(runtime.LoadScene(CrownScene(configuredCrowns), "Liora"));
    runtime.Step();
  }
  void Relaunch() {
    // The service was built on the engine of the running game, so it goes before the restart, and
    // Launch then makes a new one. As Launch configures 1 by default, any other total shown after
    // a relaunch was read back from the settings.
    services.reset();
    runtime.Restart();
    Launch();
  }
  std::string CrownText() {
    return runtime.engine().Find("Canvas/Crowns")->GetComponent<Text>()->text;
  }
  std::string TallyText() {
    return runtime.engine().Find("Canvas/Tally")->GetComponent<Text>()->text;
  }
  // An absent key gives nullopt, which keeps "never stored" apart from a stored 0.
  std::optional<int> Stored(const std::string& key, bool onDisk = false) {
    const auto& values = onDisk ? runtime.settings().saved : runtime.settings().values;
    auto it = values.find(key);
    return it == values.end() ? std::nullopt : std::optional<int>(it->second);
  }

  HeadlessRuntime runtime;
  // Declared after the runtime, so destroyed before the engine it was built on.
  std::unique_ptr<LocalGameServices> services;
};

TEST_F(CrownCountTest, StartShowsTheStoredTotalOrStoresTheConfiguredDefault) {
  struct Case {
    std::optional<int> stored;
    int configured;
    int expected;
  };
  // A stored 0 or -4 wins over the configured 1: what counts is whether the key is there, not its
  // value.
  for (const Case& c : {Case{std::nullopt, 1, 1}, Case{std::nullopt, 3, 3}, Case{7, 1, 7},
                        Case{0, 1, 0}, Case{-4, 1, -4}}) {
    SCOPED_TRACE(c.expected);
    // One runtime serves all the cases, so without this the 1 stored by the first case would be
    // shown in the second, which expects 3.
    runtime.settings().values.clear();
    runtime.settings().saved.clear();
    if (c.stored) runtime.settings().values["crowns"] = *c.stored;
    Launch(c.configured);
    EXPECT_EQ(CrownText(), std::to_string(c.expected));
    EXPECT_EQ(crownCount::instance->currentCrowns, c.expected);
    EXPECT_EQ(Stored("crowns"), c.expected);
    // Only a won crown is saved at once; the first start leaves the save to the engine.
    EXPECT_EQ(Stored("crowns", true), std::nullopt);
  }
}

TEST_F(CrownCountTest, AWonCrownIsSavedAtOnceAndSurvivesARestart) {
  runtime.settings().values["crowns"] = 7;
  Launch();
  ASSERT_EQ(CrownText(), "7");

  crownCount::instance->PlusOneCrown();
  EXPECT_EQ(CrownText(), "8");
  EXPECT_EQ(Stored("crowns", true), 8);

  // A crash right after the win loses nothing that was not saved.
  runtime.settings().Revert();
  Relaunch();
  EXPECT_EQ(CrownText(), "8");
  EXPECT_EQ(Stored("crowns"), 8);
}

TEST_F(CrownCountTest, ResetRateAmountClearsTheTallyAndItsText) {
  Launch();
  crownCount& counter = *crownCount::instance;
  counter.rateAmount = 5;
  counter.rateAmountText->text = "5";
  counter.ResetRateAmount();
  EXPECT_EQ(counter.rateAmount, 0);
  EXPECT_EQ(TallyText(), "0");
}

TEST_F(CrownCountTest, InstanceIsTheCounterOfTheCurrentScene) {
  Launch();
  crownCount::instance->PlusOneCrown();
  // Loaded without a restart, so the settings live on: the default 1 plus the won crown gives the
  // 2 expected below, where a fresh default would give 1.
  ASSERT_TRUE(runtime.LoadScene(CrownScene(1), "Prom"));
  runtime.Step();
  EXPECT_EQ(crownCount::instance.get(),
            runtime.engine().Find("Counter")->GetComponent<crownCount>());
  // The new scene's counter reads the total the last one stored.
  EXPECT_EQ(CrownText(), "2");
}

TEST_F(CrownCountTest, LeaderboardButtonReportsTheTotalThenOpensTheBoard) {
  runtime.settings().values["crowns"] = 12;
  Launch();
  runtime.Step();  // sign-in results arrive
  ASSERT_TRUE(services->IsAuthenticated());

  // The score and the board are checked before the next step, the success line in the log only
  // after it.
  crownCount::instance->OpenLeaderbord();
  EXPECT_TRUE(services->leaderboardShown());
  EXPECT_EQ(services->shownLeaderboardId(), "crowns-board");
  EXPECT_EQ(services->StoredScores().at("crowns-board"), 12);
  runtime.Step();
  EXPECT_EQ(runtime.log().Count("ReportScore successful"), 1);
}

TEST_F(CrownCountTest, WinningACrownReportsNothingByItself) {
  Launch();
  // The sign-in has its step to finish here, so the empty score list below is not just for want of
  // a signed-in player.
  runtime.Step();
  crownCount::instance->PlusOneCrown();
  runtime.Step();
  EXPECT_TRUE(services->StoredScores().empty());
  EXPECT_FALSE(services->leaderboardShown());
}

}  // namespace

// Counting past the largest int would be signed overflow, which is undefined, so both counters
// must hold at the top.
TEST_F(CrownCountTest, TheTotalAndTheTallyStopAtTheLargestInt) {
  constexpr int kMost = std::numeric_limits<int>::max();
  runtime.settings().values["crowns"] = kMost;
  Launch();
  crownCount::instance->PlusOneCrown();
  EXPECT_EQ(CrownText(), std::to_string(kMost));
  EXPECT_EQ(Stored("crowns", true), kMost);
  crownCount::instance->rateAmount = kMost;
  crownCount::instance->AddRatePoint();
  EXPECT_EQ(crownCount::instance->rateAmount, kMost);
  // One below the top still counts up.
  crownCount::instance->currentCrowns = kMost - 1;
  crownCount::instance->PlusOneCrown();
  EXPECT_EQ(Stored("crowns", true), kMost);
}
