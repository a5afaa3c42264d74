// The real scenes played through on the headless runtime, as a player taps them.

#include <gtest/gtest.h>

#include "Scripts/FindCompetitor.h"
#include "GameRuntime.h"
#include "Scripts/Liora.h"
#include "Scripts/RateGame.h"
#include "Scripts/crownCount.h"
#include "Scripts/main slide/CardDeckInterface.h"
#include "Scripts/main slide/ClickSlider.h"

namespace {

// Scrolls a horizontal list so that `item` stands in its view, as a player's drag would.
void ScrollTo(GameRuntime& game, const std::string& listPath, GameObject* item) {
  auto* list = game.Find(listPath)->GetComponent<ScrollList>();
  GameObject* content = list->content.get();
  list->scrollOffset = std::max(0.0f, item->localPosition().x + content->size().x / 2 - 400);
  game.rt.Step();
}

void OpenTab(GameRuntime& game, const std::string& category) {
  GameObject* tab = game.Find("Canvas/Tabs/Content/Tab_" + category);
  ScrollTo(game, "Canvas/Tabs", tab);
  game.rt.TapObject(*tab);
}

// Taps item `index` (1-based, as the list shows them) of a category's list.
void TapItem(GameRuntime& game, const std::string& category, int index) {
  OpenTab(game, category);
  GameObject* content = game.Find("Canvas/Lists/" + category + "/Content");
  ASSERT_GE(content->ChildCount(), index);
  GameObject* item = content->Child(index - 1);
  ScrollTo(game, "Canvas/Lists/" + category, item);
  game.rt.TapObject(*item);
  game.rt.StepFor(0.6f);
}

}  // namespace

TEST(GameJourney, SplashLeadsToTheMenuAndTheFrontCardOpensLiora) {
  GameRuntime game;
  game.rt.engine().LoadScene("Splash");
  game.rt.Step();
  ASSERT_TRUE(game.rt.StepUntil([&] { return game.rt.engine().ActiveSceneName() == "Menu"; }, 4));
  EXPECT_NEAR(game.rt.engine().time(), 2.5, 0.1);
  game.rt.StepFor(2.5f);  // the cards come in and the deck settles on display index 0
  auto* deck = game.Find("Deck")->GetComponent<CardDeckInterface>();
  ASSERT_EQ(deck->spawnedCards.size(),
            game.Find("Deck")->GetComponent<ClickSlider>()->cardScenes.size());
  // First run: the consent dialog covers the menu until the player answers it.
  GameObject* accept = game.rt.engine().Find("ConsentDialog/Panel/Accept");
  ASSERT_NE(accept, nullptr);
  game.rt.TapObject(deck->spawnedCards[0]->gameObject());
  game.rt.StepFor(2.0f);
  EXPECT_EQ(game.rt.engine().ActiveSceneName(), "Menu");  // the tap did not reach the card
  game.rt.TapObject(*accept);
  EXPECT_EQ(game.rt.settings().GetInt("AdConsentChoice", -1), 1);
  game.rt.TapObject(deck->spawnedCards[0]->gameObject());
  ASSERT_TRUE(game.rt.StepUntil([&] { return game.rt.engine().ActiveSceneName() == "Liora"; }, 3));
}

TEST(GameJourney, ItemsFlyOntoTheDollAndAWellDressedLookWinsACrown) {
  GameRuntime game;
  game.rt.settings().SetInt("ads", 1);  // keep the ad overlays out of this journey
  // Seen before: the first visit's explanation would take the first tap on the lists.
  game.rt.settings().SetInt("ExplainPopUp", 0);
  game.rt.engine().LoadScene("Liora");
  game.rt.StepFor(1.0f);
  auto* liora = game.Find("Canvas/Stage/Doll")->GetComponent<Liora>();
  ASSERT_NE(liora, nullptr);
  TapItem(game, "hair", 2);
  EXPECT_EQ(liora->category(Liora::Part::Hair).choice, 2);
  for (const char* c : {"clips", "crown", "dress", "ear", "nec", "shoes"}) TapItem(game, c, 1);
  EXPECT_EQ(liora->category(Liora::Part::Dress).choice, 1);
  EXPECT_EQ(liora->category(Liora::Part::Shoes).choice, 1);
  // The jacket page holds fixed items that go on at once.
  OpenTab(game, "jacket");
  game.rt.TapObject(*game.Find("Canvas/Lists/jacket/Content")->Child(0));
  EXPECT_EQ(liora->category(Liora::Part::Jacket).choice, 1);

  int crownsBefore = game.rt.settings().GetInt("crowns", 1);
  game.rt.TapObject(*game.Find("Canvas/Submit"));
  EXPECT_TRUE(game.rt.log().Contains("internet connection!"));
  auto* battle = game.Find("Battle")->GetComponent<FindCompetitor>();
  ASSERT_TRUE(game.rt.StepUntil([&] { return game.Find("Canvas/WinPopUp")->activeSelf(); }, 20));
  EXPECT_GE(battle->playerScore, 90);
  EXPECT_EQ(crownCount::instance->rateAmount, 8);
  game.rt.StepFor(2.0f);  // "Try again" and the back button follow the pop-up
  EXPECT_EQ(game.rt.settings().GetInt("crowns", 0), crownsBefore + 1);
  EXPECT_EQ(game.Find("Canvas/TopBar/CrownText")->GetComponent<Text>()->text,
            std::to_string(crownsBefore + 1));
  EXPECT_TRUE(game.Find("Canvas/TryAgainBtn")->activeSelf());
  EXPECT_TRUE(game.Find("Canvas/TopBar/Back")->activeSelf());
  game.rt.TapObject(*game.Find("Canvas/WinPopUp/OkButton"));
  EXPECT_EQ(game.rt.settings().GetInt("RateCount", 0), 1);
  game.rt.TapObject(*game.Find("Canvas/TryAgainBtn"));
  game.rt.StepFor(0.1f);
  EXPECT_EQ(liora->category(Liora::Part::Hair).choice, 0);
  EXPECT_FALSE(battle->competitorDoll);
}

TEST(GameJourney, OfflineSubmitShowsTheNoticeAndItsCloseFadesItOut) {
  GameRuntime game;
  game.rt.device().reachability = NetworkReachability::NotReachable;
  game.rt.engine().LoadScene("Couple");
  game.rt.StepFor(0.5f);
  game.rt.TapObject(*game.Find("Canvas/Submit"));
  EXPECT_TRUE(game.Find("Canvas/NoInternetPopUp")->activeSelf());
  game.rt.TapObject(*game.Find("Canvas/NoInternetPopUp/Close"));
  game.rt.StepFor(0.5f);
  EXPECT_FALSE(game.Find("Canvas/NoInternetPopUp")->activeSelf());
  EXPECT_TRUE(game.Find("Canvas/TopBar/Back")->activeSelf());
}

TEST(GameJourney, TheRatePromptTakesEveryTapWhileItShows) {
  GameRuntime game;
  game.rt.settings().SetInt("ads", 1);
  game.rt.engine().LoadScene("Liora");
  game.rt.StepFor(1.0f);
  auto* liora = game.Find("Canvas/Stage/Doll")->GetComponent<Liora>();
  liora->Change(Liora::Part::Hair, 2);
  GameObject* tryAgain = game.Find("Canvas/TryAgainBtn");
  tryAgain->SetActive(true);  // as after a lost battle
  ASSERT_NE(RateGame::Instance.get(), nullptr);
  RateGame::Instance->ShowRatePopup();
  game.rt.Step();

  // Try again, the battle's submit and an item tab lie under the prompt or beside it.
  game.rt.TapObject(*tryAgain);
  game.rt.TapObject(*game.Find("Canvas/Submit"));
  game.rt.TapObject(*game.Find("Canvas/Tabs/Content/Tab_hair"));
  game.rt.StepFor(0.5f);
  EXPECT_EQ(liora->category(Liora::Part::Hair).choice, 2)
      << "try again reached the wardrobe under the prompt";
  EXPECT_FALSE(game.rt.log().Contains("internet connection!"));
  EXPECT_TRUE(game.Find("RateGame/RatePopup")->activeSelf());

  // The prompt's own buttons work; once it has faded out the game takes taps again.
  game.rt.TapObject(*game.Find("RateGame/RatePopup/Decline"));
  game.rt.StepFor(0.5f);
  EXPECT_FALSE(game.Find("RateGame/RatePopup")->activeSelf());
  game.rt.TapObject(*tryAgain);
  game.rt.StepFor(0.1f);
  EXPECT_EQ(liora->category(Liora::Part::Hair).choice, 0);
}

TEST(GameJourney, TheBackKeyTapsBackInEveryDressUpSceneAndNeverLeavesTheMenuAtOnce) {
  GameRuntime game;
  game.rt.settings().SetInt("ads", 1);
  game.rt.settings().SetInt("ExplainPopUp", 0);  // seen: nothing is open
  for (const char* scene : {"Liora", "Couple", "Prom"}) {
    SCOPED_TRACE(scene);
    game.rt.engine().LoadScene(scene);
    game.rt.StepFor(1.0f);
    ASSERT_EQ(game.rt.engine().ActiveSceneName(), scene);
    // During a battle the back button is hidden: the press does nothing.
    game.rt.TapObject(*game.Find("Canvas/Submit"));
    game.rt.PressBackKey();
    game.rt.Step();
    EXPECT_EQ(game.rt.engine().lastBackPress(), BackStack::Outcome::SceneHandler);
    game.rt.StepFor(2.0f);
    EXPECT_EQ(game.rt.engine().ActiveSceneName(), scene);
    ASSERT_TRUE(
        game.rt.StepUntil([&] { return game.Find("Canvas/TopBar/Back")->activeSelf(); }, 20));
    game.rt.PressBackKey();
    game.rt.Step();
    EXPECT_TRUE(game.rt.log().Contains("Back key: taps Canvas/TopBar/Back"));
    EXPECT_TRUE(game.rt.StepUntil([&] { return game.rt.engine().ActiveSceneName() == "Menu"; }, 3));
  }
  game.rt.StepFor(1.0f);
  game.rt.PressBackKey();
  game.rt.Step();
  EXPECT_FALSE(game.rt.engine().quitRequested());
  EXPECT_TRUE(game.Find("Canvas/LeaveNote")->activeSelf());
}

TEST(GameJourney, TheExplanationSendsThePlayerToTheSideWhereThePlannerIs) {
  GameRuntime game;
  game.rt.settings().SetInt("ads", 1);
  for (const char* scene : {"Liora", "Prom"}) {
    SCOPED_TRACE(scene);
    game.rt.engine().LoadScene(scene);
    game.rt.StepFor(0.5f);
    const std::string hint = game.Find("Canvas/ExplainPopUp/Text")->GetComponent<Text>()->text;
    const bool plannerOnTheLeft = game.Find("Canvas/Planner/Outfits")->position().x < 0;
    EXPECT_NE(hint.find(plannerOnTheLeft ? "on the left" : "on the right"), std::string::npos)
        << hint;
  }
}
