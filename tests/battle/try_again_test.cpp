// After the outcome: a new try, the crown of a win, the way out, the OK control; the no-internet
// notice; and further submits while a battle runs.

#include <algorithm>
#include <string>
#include <vector>

#include "Scripts/Couple.h"
#include "Scripts/Liora.h"
#include "Scripts/RateGame.h"
#include "battle_fixture.h"
#include "platform/Animation.h"

namespace {

class TryAgainTest : public BattleTest {
 protected:
  // A doll wearing hair and clips (rated 2) fights a battle with the given outcome.
  void FightTo(Outcome outcome) {
    Launch("Liora");
    Liora& doll = *Object("Doll").GetComponent<Liora>();
    doll.Change(Liora::Part::Hair, 3);
    doll.Change(Liora::Part::Clips, 1);
    crownCount::instance->rateAmount = 2;  // with the doll's 2 points: tally 4, scores 40..59
    const int player = outcome == Outcome::Win ? 55 : outcome == Outcome::Draw ? 50 : 40;
    QueueBattle(player, 50);
    ASSERT_TRUE(RunBattle());
    ASSERT_EQ(ShownOutcome(), outcome);
    if (outcome == Outcome::Win) runtime.StepFor(4.1f);  // the pop-up and its crown
  }
};

TEST_F(TryAgainTest, RestoresTheSceneForDressingAfterEveryOutcome) {
  for (Outcome outcome : {Outcome::Loss, Outcome::Win, Outcome::Draw}) {
    SCOPED_TRACE(static_cast<int>(outcome));
    runtime.Restart();
    runtime.log().Clear();
    FightTo(outcome);
    Ref<GameObject> competitor = Battle().competitorDoll;
    ASSERT_TRUE(competitor);
    ASSERT_EQ(TextOf("Canvas/Tally"), "4");

    Battle().TryAgain();
    EXPECT_EQ(crownCount::instance->rateAmount, 0);
    EXPECT_EQ(TextOf("Canvas/Tally"), "4");  // stale until the next rating
    for (const char* hidden :
         {"Canvas/VSbg", "Canvas/TryAgainBtn", "Canvas/WinPopUp", "Canvas/GeneratedNum",
          "Canvas/WinnetTextRight", "Canvas/WinnerTextLeft", "Canvas/RateAnimation"})
      EXPECT_FALSE(Shown(hidden)) << hidden;
    EXPECT_TRUE(Shown("Canvas/BackBtn"));  // the way back to the menu, as before the battle
    EXPECT_FALSE(Object("WinnerParticles").GetComponent<ParticleSystem>()->isPlaying());
    EXPECT_EQ(TextOf("Canvas/GeneratedNum/Number1"), "0");
    EXPECT_EQ(TextOf("Canvas/GeneratedNum/Number2"), "0");
    EXPECT_EQ(Battle().playerScore, 0);
    EXPECT_EQ(Battle().competitorScore, 0);

    GameObject& doll = Object("Doll");
    EXPECT_TRUE(doll.activeSelf());
    EXPECT_EQ(doll.localPosition(), Vector3(0, 0, 0));
    EXPECT_EQ(doll.localScale(), Vector3(1, 1, 1));
    Liora& wardrobe = *doll.GetComponent<Liora>();
    EXPECT_EQ(wardrobe.category(Liora::Part::Hair).choice, 0);
    EXPECT_EQ(wardrobe.category(Liora::Part::Clips).choice, 0);
    EXPECT_EQ(runtime.log().Count("Liora"), 1);

    // The competitor goes 0.02 s later, not at the end of this frame.
    runtime.Step(0.01f);
    EXPECT_TRUE(competitor);
    runtime.StepFor(0.05f);
    EXPECT_FALSE(competitor);
    EXPECT_TRUE(Battle().competitorDoll.IsStale());
    // No ad service in this scene: the try is not followed by an ad request.
    EXPECT_FALSE(runtime.log().Contains("nterstitial"));

    // The next rating counts from 0, and a try again pending from the win shows nothing.
    QueueBattle(5, 50);
    Battle().SubmitBtn();
    runtime.StepFor(1.5f);
    EXPECT_FALSE(Shown("Canvas/TryAgainBtn"));
    ASSERT_TRUE(runtime.StepUntil([&] { return ShownOutcome().has_value(); }, 20));
    EXPECT_EQ(TextOf("Canvas/Tally"), "0");
  }
}

TEST_F(TryAgainTest, ResetLogsTheWardrobeOfTheScene) {
  const std::pair<const char*, const char*> cases[] = {
      {"Prom", "Liora"}, {"Couple", "ResetAllClothes Couple"}, {"Garden", "Reset"}};
  for (const auto& [scene, line] : cases) {
    SCOPED_TRACE(scene);
    runtime.Restart();
    runtime.log().Clear();
    Launch(scene);
    if (std::string(scene) == "Couple")
      Object("Doll").GetComponent<Couple>()->Change(Couple::Part::HairM, 2);
    Battle().ResetClothes();
    EXPECT_EQ(runtime.log().Count(line), 1);
    if (std::string(scene) == "Couple") {
      EXPECT_EQ(Object("Doll").GetComponent<Couple>()->category(Couple::Part::HairM).choice, 0);
    }
  }
}

// The way out comes from the pop-up's own timed call, so closing the pop-up at once leaves none
// behind; a crown burst of the scene calling PlayParticleCrown as well adds nothing.
TEST_F(TryAgainTest, AWinGivesOneCrownAndTheWayOutFollowsThePopUpHoweverItIsClosed) {
  for (const bool crownBurst : {false, true}) {
    SCOPED_TRACE(crownBurst ? "with the crown burst" : "pop-up closed at once");
    runtime.Restart();
    runtime.settings().values["crowns"] = 7;
    FightTo(Outcome::Win);
    EXPECT_TRUE(Shown("Canvas/WinPopUp"));
    EXPECT_EQ(runtime.settings().saved.at("crowns"), 8);
    EXPECT_EQ(TextOf("Canvas/Crowns"), "8");
    EXPECT_FALSE(Shown("Canvas/TryAgainBtn"));
    EXPECT_FALSE(Shown("Canvas/BackBtn"));

    if (crownBurst)
      Battle().PlayParticleCrown();
    else
      Object("Canvas/WinPopUp").SetActive(false);  // OK tapped before any animation event
    runtime.StepFor(0.8f);
    EXPECT_FALSE(Shown("Canvas/TryAgainBtn"));
    runtime.StepFor(0.2f);
    EXPECT_TRUE(Shown("Canvas/TryAgainBtn"));
    EXPECT_TRUE(Shown("Canvas/BackBtn"));
    Battle().PlayParticleCrown();
    Battle().WinPopUpActivate();
    EXPECT_EQ(TextOf("Canvas/Crowns"), "8");
    EXPECT_EQ(runtime.settings().saved.at("crowns"), 8);

    // A relaunch reads the crown back.
    runtime.Restart();
    Launch("Liora");
    EXPECT_EQ(TextOf("Canvas/Crowns"), "8");
  }
}

TEST_F(TryAgainTest, ALossOrADrawShowsTheWayOutWithTheOutcome) {
  for (Outcome outcome : {Outcome::Loss, Outcome::Draw}) {
    SCOPED_TRACE(static_cast<int>(outcome));
    runtime.Restart();
    FightTo(outcome);
    EXPECT_TRUE(Shown("Canvas/TryAgainBtn"));
    EXPECT_TRUE(Shown("Canvas/BackBtn"));
    EXPECT_EQ(runtime.settings().GetInt("crowns", 0), 1);
  }
}

TEST_F(TryAgainTest, OkControlCountsARatingOpportunity) {
  FightTo(Outcome::Win);
  for (int press = 1; press <= 3; ++press) Battle().OkBtn();
  EXPECT_TRUE(Shown("Rate/Popup"));
  EXPECT_EQ(runtime.settings().GetInt("RateCount", -1), 0);
}

TEST_F(TryAgainTest, WithoutNetworkTheNoticeShowsAndFadesAndNothingElseHappens) {
  Launch("Liora");
  Object("Doll").GetComponent<Liora>()->Change(Liora::Part::Hair, 2);
  Object("Canvas/BackBtn").SetActive(false);
  runtime.device().reachability = NetworkReachability::NotReachable;
  Battle().SubmitBtn();
  EXPECT_TRUE(Shown("Canvas/NoInternetPopUp"));
  EXPECT_TRUE(Shown("Canvas/BackBtn"));
  runtime.StepFor(6);
  EXPECT_FALSE(runtime.log().Contains("internet connection!"));
  EXPECT_TRUE(runtime.random().draws().empty());
  EXPECT_FALSE(Shown("Canvas/RateAnimation"));
  EXPECT_FALSE(Shown("Canvas/VSbg"));
  EXPECT_FALSE(Battle().competitorDoll);
  EXPECT_EQ(crownCount::instance->rateAmount, 0);

  Battle().CloseNoInternet();
  const auto& history = Object("Canvas/NoInternetPopUp").GetComponent<Animator>()->history();
  EXPECT_NE(std::find(history.begin(), history.end(), "Trigger:FadeOut"), history.end());
  runtime.StepFor(0.35f);
  EXPECT_TRUE(Shown("Canvas/NoInternetPopUp"));
  runtime.StepFor(0.1f);
  EXPECT_FALSE(Shown("Canvas/NoInternetPopUp"));
  EXPECT_TRUE(Shown("Canvas/BackBtn"));

  // With the network back, the same look goes to battle.
  runtime.device().reachability = NetworkReachability::ViaCarrierData;
  QueueBattle(5, 50);
  Battle().SubmitBtn();
  EXPECT_FALSE(Shown("Canvas/BackBtn"));
  ASSERT_TRUE(runtime.StepUntil([&] { return ShownOutcome().has_value(); }, 20));
  EXPECT_EQ(TextOf("Canvas/Tally"), "1");
}

TEST_F(TryAgainTest, SubmitsDuringABattleDoNothingUntilTheNewTry) {
  Launch("Liora");
  Liora& doll = *Object("Doll").GetComponent<Liora>();
  doll.Change(Liora::Part::Hair, 3);
  doll.Change(Liora::Part::Clips, 1);
  Button& submit = *Object("Canvas/Submit").GetComponent<Button>();
  QueueBattle(5, 50);
  Battle().SubmitBtn();
  EXPECT_FALSE(submit.interactable);
  EXPECT_LT(submit.gameObject().alpha(), 1.0f);  // looks disabled
  // Taps while judging, during the face-off and after the outcome.
  for (float wait : {0.5f, 0.5f, 3.0f, 9.0f}) {
    runtime.StepFor(wait);
    Battle().SubmitBtn();
  }
  EXPECT_EQ(runtime.log().Count("internet connection!"), 1);
  EXPECT_EQ(runtime.log().Count("StartAnalayzer"), 1);
  EXPECT_EQ(crownCount::instance->rateAmount, 2);
  EXPECT_EQ(TextOf("Canvas/Tally"), "2");
  EXPECT_EQ(runtime.engine().FindComponents<Liora>().size(), 2u);  // the doll and one competitor
  EXPECT_EQ(ShownOutcome(), Outcome::Loss);

  Battle().TryAgain();
  runtime.StepFor(0.1f);
  EXPECT_TRUE(submit.interactable);
  EXPECT_EQ(submit.gameObject().alpha(), 1.0f);
  EXPECT_EQ(runtime.engine().FindComponents<Liora>().size(), 1u);
  // The next submit starts the next battle.
  QueueBattle(5, 50);
  Battle().SubmitBtn();
  EXPECT_EQ(runtime.log().Count("internet connection!"), 2);
}

}  // namespace
