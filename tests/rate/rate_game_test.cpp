// The rate prompt: counting opportunities, showing on every third, acceptance and decline, and
// the menu's store buttons.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "Scripts/Main.h"
#include "Scripts/RateGame.h"
#include "tests/support/Headless.h"
#include "platform/Animation.h"

namespace {

// The popup starts inactive, so a prompt seen by a test was shown by a call that the test made.
// The FadeOut state lasts 0.4 seconds, and the decline test picks its time steps around that
// number.
constexpr const char* kMenuScene = R"({"objects": [
  {"name": "Rate", "components": [{"type": "RateGame", "ratePopup": "Rate/Popup"}], "children": [
    {"name": "Popup", "active": false, "components": [{"type": "Animator",
      "states": [{"name": "Shown", "duration": 1}, {"name": "FadeOut", "duration": 0.4}],
      "transitions": [{"trigger": "FadeOut", "state": "FadeOut"}], "defaultState": "Shown"}]}]},
  {"name": "Menu", "components": [{"type": "Main"}]}]})";

// Compared as a whole string, so its host has to stay the same as the store.webHost value set in
// Launch().
constexpr const char* kStorePage = "https://store.test/store/apps/details?id=com.example.dressup";

// Each test gets a runtime of its own and calls the prompt through RateGame::Instance or a menu
// operation by name. Results are then read from the popup's active flag, the stored settings, the
// opened URLs and the log.
class RateGameTest : public ::testing::Test {
 protected:
  // The host is configured before the scene loads, and one step runs before Instance is checked. A
  // failed ASSERT ends only this function, not the test that called it.
  void Launch() {
    runtime.config().values["store.webHost"] = "store.test";
    ASSERT_TRUE(runtime.LoadScene(kMenuScene, "Menu"));
    runtime.Step();
    ASSERT_TRUE(RateGame::Instance);
  }
  GameObject& Popup() { return *runtime.engine().Find("Rate/Popup"); }
  bool PopupShown() { return Popup().activeSelf(); }
  // Presses the battle's OK control `times` times; returns after which presses the prompt showed.
  std::vector<int> Opportunities(int times) {
    // The popup is hidden after each press, so one showing is not counted again at the next press.
    // Numbers are relative to this call: with a stored count of 2, the first press shows the
    // prompt and the result starts with 1.
    std::vector<int> shownAt;
    for (int i = 1; i <= times; ++i) {
      RateGame::Instance->CheckRate();
      if (PopupShown()) shownAt.push_back(i);
      RateGame::Instance->HideRatePopup();
    }
    return shownAt;
  }
  // The default of -1 tells a key that was never stored from a stored 0.
  int Stored(const std::string& key) { return runtime.settings().GetInt(key, -1); }
  // The operation is looked up by name in the component's type data, so a name that Main does not
  // have fails here, with that name in the message.
  void CallMenu(const std::string& operation) {
    Component* main = runtime.engine().Find("Menu")->GetComponent<Main>();
    const MethodInfo* method = main->type().FindMethod(operation);
    ASSERT_NE(method, nullptr) << operation;
    method->invoke(*main, Arg{});
  }

  HeadlessRuntime runtime;
};

TEST_F(RateGameTest, EveryThirdOpportunityShowsThePromptAndRestartsTheCount) {
  Launch();
  EXPECT_FALSE(PopupShown());
  RateGame::Instance->CheckRate();
  EXPECT_EQ(Stored("RateCount"), 1);
  RateGame::Instance->CheckRate();
  EXPECT_EQ(Stored("RateCount"), 2);
  EXPECT_FALSE(PopupShown());
  RateGame::Instance->CheckRate();
  EXPECT_TRUE(PopupShown());
  EXPECT_EQ(Stored("RateCount"), 0);
  RateGame::Instance->HideRatePopup();
  EXPECT_EQ(Opportunities(6), (std::vector<int>{3, 6}));
}

TEST_F(RateGameTest, StoredStateDecidesWhenThePromptComes) {
  struct Case {
    const char* name;
    int rateCount;
    int hasRated;
    std::vector<int> shownAt;  // within 6 opportunities
  };
  // A stored 10 becomes 11 on the first press, which is past three, so the prompt shows and the
  // count restarts; the next showing is three presses later, at 4. A check for exactly three would
  // miss this case.
  const Case cases[] = {
      {"a count past the threshold shows at once", 10, 0, {1, 4}},
      {"a count of 2 shows on the next", 2, 0, {1, 4}},
      {"HasRated 1 never shows", 0, 1, {}},
      {"HasRated other than 1 reads as not rated", 0, 2, {3, 6}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    runtime.Restart();  // a fresh prompt reads the stored state at its start
    // Assigning the whole map also drops what the previous case stored.
    runtime.settings().values = {{"RateCount", c.rateCount}, {"HasRated", c.hasRated}};
    Launch();
    EXPECT_EQ(Opportunities(6), c.shownAt);
  }
}

TEST_F(RateGameTest, AcceptingOpensTheStorePageAndIsFinalAcrossRestarts) {
  Launch();
  Opportunities(2);
  // The third press is made directly because Opportunities() would hide the popup that has to be
  // accepted.
  RateGame::Instance->CheckRate();
  ASSERT_TRUE(PopupShown());
  RateGame::Instance->AcceptRate();
  EXPECT_FALSE(PopupShown());
  EXPECT_EQ(runtime.device().openedUrls, (std::vector<std::string>{kStorePage}));
  EXPECT_EQ(Stored("HasRated"), 1);

  runtime.Restart();
  Launch();
  EXPECT_TRUE(Opportunities(9).empty());
  // The 0 was written when the prompt showed before the restart. Nine more presses leave it alone,
  // so counting stops once the rating is recorded.
  EXPECT_EQ(Stored("RateCount"), 0);
}

TEST_F(RateGameTest, MenuRateButtonBeforeAnyBattleRatesForGood) {
  Launch();
  CallMenu("RateAppBtn");
  EXPECT_EQ(runtime.device().openedUrls, (std::vector<std::string>{kStorePage}));
  EXPECT_EQ(Stored("HasRated"), 1);
  EXPECT_TRUE(Opportunities(6).empty());
}

TEST_F(RateGameTest, DeclineFadesOutAndThePendingHideWinsOverAQuickShow) {
  Launch();
  Opportunities(2);
  RateGame::Instance->CheckRate();
  RateGame::Instance->DeclineRate();
  const auto& history = Popup().GetComponent<Animator>()->history();
  EXPECT_NE(std::find(history.begin(), history.end(), "Trigger:FadeOut"), history.end());
  // Declining only starts the fade; the popup stays active until the fade has run.
  EXPECT_TRUE(PopupShown());

  runtime.StepFor(0.2f);
  // This call comes halfway through the 0.4 second fade and does not cancel the hide. After
  // another 0.25 seconds, 0.45 in all, the popup is gone.
  RateGame::Instance->ShowRatePopup();
  EXPECT_TRUE(PopupShown());
  runtime.StepFor(0.25f);
  EXPECT_FALSE(PopupShown());
  // Declining stores nothing: the prompt comes back after three more opportunities.
  EXPECT_EQ(Stored("HasRated"), -1);
  EXPECT_EQ(Opportunities(3), (std::vector<int>{3}));
}

TEST_F(RateGameTest, OneKeptPromptAcrossSceneLoads) {
  Launch();
  RateGame* kept = RateGame::Instance.get();
  RateGame::Instance->CheckRate();
  // The scene brings a second Rate object. The pointer and component checks below show that the
  // first one stays and the newcomer goes.
  ASSERT_TRUE(runtime.LoadScene(kMenuScene, "Menu"));
  runtime.StepFor(0.1f);
  EXPECT_EQ(RateGame::Instance.get(), kept);
  EXPECT_EQ(runtime.engine().FindComponents<RateGame>().size(), 1u);
  // The kept prompt goes on counting from where it was.
  EXPECT_EQ(Opportunities(2), (std::vector<int>{2}));
}

TEST_F(RateGameTest, WithoutAConfiguredStoreHostAcceptingStillRecordsTheRating) {
  // Launch() is not used here because it would set store.webHost.
  ASSERT_TRUE(runtime.LoadScene(kMenuScene, "Menu"));
  runtime.Step();
  RateGame::Instance->AcceptRate();
  EXPECT_TRUE(runtime.device().openedUrls.empty());
  EXPECT_TRUE(runtime.log().Contains("store.webHost"));
  EXPECT_EQ(Stored("HasRated"), 1);
}

TEST_F(RateGameTest, SiblingGamesOpenTheirStoreLinks) {
  Launch();
  const std::pair<const char*, const char*> links[] = {
      {"BrambleGateApp", "market://details?id=com.kestrelbay.bramblegate"},
      {"LumenRowApp", "market://details?id=com.orrinwood.lumenrow"},
      {"AshGroveApp", "market://details?id=com.orrinwood.ashgrove"},
  };
  for (const auto& [operation, url] : links) {
    // Cleared on each pass so that the comparison sees only the link opened by this operation.
    runtime.device().openedUrls.clear();
    CallMenu(operation);
    EXPECT_EQ(runtime.device().openedUrls, (std::vector<std::string>{url})) << operation;
  }
  // Opening another game's page must not count as rating this one.
  EXPECT_EQ(Stored("HasRated"), -1);
}

}  // namespace
