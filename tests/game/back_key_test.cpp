// The back key in every state a player meets, on the real scenes: it closes the topmost thing
// that is open (as that thing's own close, OK or "Later" would) and nothing else; it is ignored
// on the consent dialog and during a scene change; with nothing open it is Back in a dress-up
// scene, and in the menu a first press only shows how to leave.

#include <gtest/gtest.h>

#include "GameRuntime.h"
#include "Scripts/Liora.h"
#include "Scripts/RateGame.h"

namespace {

void Back(GameRuntime& game) {
  game.rt.PressBackKey();
  game.rt.Step();
}

const std::string& Scene(GameRuntime& game) {
  return game.rt.engine().ActiveSceneName();
}

// From the splash to the menu, with the ring at rest.
void ToTheMenu(GameRuntime& game) {
  game.rt.engine().LoadScene("Splash");
  game.rt.Step();
  ASSERT_TRUE(game.rt.StepUntil([&] { return Scene(game) == "Menu"; }, 5));
  game.rt.StepFor(2.0f);
}

// Dressed in eight categories: the look rates 8 and always wins.
void DressToWin(Liora& liora) {
  for (Liora::Part part :
       {Liora::Part::Hair, Liora::Part::Clips, Liora::Part::Crown, Liora::Part::Dress,
        Liora::Part::Ear, Liora::Part::Nec, Liora::Part::Shoes, Liora::Part::Jacket})
    liora.Change(part, 1);
}

}  // namespace

TEST(BackKey, InTheMenuOnlyASecondPressWithinTwoSecondsEndsTheGame) {
  GameRuntime game;
  ToTheMenu(game);
  // The first run's consent question must be answered: back leaves it up.
  ASSERT_TRUE(game.Shown("ConsentDialog"));
  Back(game);
  Back(game);
  EXPECT_TRUE(game.Shown("ConsentDialog"));
  EXPECT_FALSE(game.Shown("Canvas/LeaveNote"));
  EXPECT_FALSE(game.rt.engine().quitRequested());
  game.rt.TapObject(*game.Find("ConsentDialog/Panel/Accept"));
  game.rt.StepFor(0.5f);

  // The settings panel closes first, as its Close button does.
  game.rt.TapObject(*game.Find("Canvas/SettingsButton"));
  game.rt.Step();
  ASSERT_TRUE(game.Shown("Canvas/Settings"));
  Back(game);
  game.rt.Step();
  EXPECT_FALSE(game.Shown("Canvas/Settings"));
  EXPECT_FALSE(game.Shown("Canvas/LeaveNote"));

  // Then the note, for 2 s; a press after it has gone only shows it again.
  Back(game);
  EXPECT_TRUE(game.Shown("Canvas/LeaveNote"));
  EXPECT_EQ(game.Find("Canvas/LeaveNote/Text")->GetComponent<Text>()->text,
            "Press back again to leave");
  game.rt.StepFor(1.9f);
  EXPECT_TRUE(game.Shown("Canvas/LeaveNote"));
  game.rt.StepFor(0.2f);
  EXPECT_FALSE(game.Shown("Canvas/LeaveNote"));
  Back(game);
  EXPECT_TRUE(game.Shown("Canvas/LeaveNote"));
  EXPECT_FALSE(game.rt.engine().quitRequested());
  game.rt.StepFor(1.5f);
  Back(game);
  EXPECT_TRUE(game.rt.engine().quitRequested());
  EXPECT_EQ(Scene(game), "Menu");
}

TEST(BackKey, WhereTheGameCannotEndItselfTheMenuShowsNoNoteAndStays) {
  HeadlessOptions options;
  options.canQuit = false;
  GameRuntime game(options);
  game.rt.settings().SetInt("ads", 1);
  game.rt.engine().LoadScene("Menu");
  game.rt.StepFor(2.0f);
  Back(game);
  game.rt.StepFor(0.5f);
  Back(game);
  EXPECT_FALSE(game.Shown("Canvas/LeaveNote"));
  EXPECT_FALSE(game.rt.engine().quitRequested());
  EXPECT_EQ(Scene(game), "Menu");
}

TEST(BackKey, InADressUpSceneBackClosesWhatIsOpenBeforeItGoesBack) {
  GameRuntime game;
  game.rt.settings().SetInt("AdConsentChoice", 1);
  game.rt.config().values["ads.interstitialMinSeconds"] = "0";
  ToTheMenu(game);
  game.rt.engine().LoadScene("Liora");
  // The first visit's explanation: back hides it and the scene stays.
  ASSERT_TRUE(game.rt.StepUntil([&] { return game.Shown("Canvas/ExplainPopUp"); }, 2));
  Back(game);
  EXPECT_FALSE(game.Shown("Canvas/ExplainPopUp"));
  EXPECT_EQ(Scene(game), "Liora");

  // The tip bubble: hidden as by its "Got it", which brings its sign back.
  game.rt.TapObject(*game.Find("TipSign"));
  game.rt.Step();
  ASSERT_TRUE(game.Shown("Canvas/TipBubble"));
  Back(game);
  EXPECT_FALSE(game.Shown("Canvas/TipBubble"));
  EXPECT_TRUE(game.Shown("TipSign"));

  // The leaderboard screen, opened from the crown counter.
  game.rt.TapObject(*game.Find("Canvas/TopBar/Leaderboard"));
  game.rt.StepFor(0.2f);
  ASSERT_TRUE(game.games->leaderboardShown());
  Back(game);
  EXPECT_FALSE(game.games->leaderboardShown());

  // The rate prompt: as its "Later", which fades it out and leaves the player unasked.
  RateGame::Instance->ShowRatePopup();
  game.rt.Step();
  Back(game);
  game.rt.StepFor(0.5f);
  EXPECT_FALSE(game.Shown("RateGame/RatePopup"));
  EXPECT_FALSE(game.rt.settings().HasKey("HasRated"));
  EXPECT_EQ(Scene(game), "Liora");

  // Nothing open: Back. A press while the scene changes is ignored; the way back brings an
  // interstitial over the menu, which back closes as its x does.
  Back(game);
  EXPECT_TRUE(game.rt.log().Contains("Back key: taps Canvas/TopBar/Back"));
  ASSERT_TRUE(game.rt.engine().sceneChangeUnderWay());
  Back(game);
  EXPECT_EQ(game.rt.engine().lastBackPress(), BackStack::Outcome::Ignored);
  ASSERT_TRUE(game.rt.StepUntil([&] { return Scene(game) == "Menu"; }, 3));
  ASSERT_TRUE(game.rt.StepUntil([&] { return game.Shown("PrimaryInterstitial"); }, 3));
  Back(game);
  game.rt.Step();
  EXPECT_FALSE(game.Shown("PrimaryInterstitial"));
  EXPECT_TRUE(game.rt.log().Contains("Interstitial closed (primary)"));
  EXPECT_FALSE(game.Shown("Canvas/LeaveNote"));
  EXPECT_FALSE(game.rt.engine().quitRequested());
}

TEST(BackKey, TheBattlesNoticeAndWinPopUpCloseAsTheirOwnButtonsDo) {
  GameRuntime game;
  game.rt.settings().SetInt("ads", 1);
  game.rt.settings().SetInt("ExplainPopUp", 0);
  game.rt.device().reachability = NetworkReachability::NotReachable;
  game.rt.engine().LoadScene("Liora");
  game.rt.StepFor(1.0f);
  game.rt.TapObject(*game.Find("Canvas/Submit"));
  ASSERT_TRUE(game.Shown("Canvas/NoInternetPopUp"));
  Back(game);
  game.rt.StepFor(0.5f);
  EXPECT_FALSE(game.Shown("Canvas/NoInternetPopUp"));
  EXPECT_EQ(Scene(game), "Liora");

  // A won battle's pop-up, with the leaderboard opened over it: back closes the board, then
  // answers the pop-up as its OK (one more chance for the rate prompt), and the scene stays.
  game.rt.device().reachability = NetworkReachability::ViaLocalArea;
  DressToWin(*game.Find("Canvas/Stage/Doll")->GetComponent<Liora>());
  game.rt.TapObject(*game.Find("Canvas/Submit"));
  ASSERT_TRUE(game.rt.StepUntil([&] { return game.Shown("Canvas/WinPopUp"); }, 20));
  game.rt.TapObject(*game.Find("Canvas/TopBar/Leaderboard"));
  game.rt.StepFor(0.2f);
  ASSERT_TRUE(game.games->leaderboardShown());
  Back(game);
  EXPECT_FALSE(game.games->leaderboardShown());
  EXPECT_TRUE(game.Shown("Canvas/WinPopUp"));
  Back(game);
  EXPECT_FALSE(game.Shown("Canvas/WinPopUp"));
  EXPECT_EQ(game.rt.settings().GetInt("RateCount", 0), 1);
  game.rt.StepFor(1.0f);
  EXPECT_EQ(Scene(game), "Liora");
}
