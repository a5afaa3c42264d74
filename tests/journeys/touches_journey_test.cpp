// Touches answered as a player expects, through the real game: the look judged is the look
// submitted, a tap after a swipe opens the card in front, the menu rests on the scene played
// last, the local leaderboard says what it has.

#include <gtest/gtest.h>

#include "Journey.h"

namespace {

constexpr Box kTools{30, 330, 150, 1010};       // the dice and Reset of the left column
constexpr Box kSaveLook{920, 260, 1040, 380};   // "Save look" of the planner
constexpr Box kTabs{0, 1270, 1080, 1420};       // the category tabs
constexpr Box kFrontCard{340, 560, 740, 1300};  // the ring's front card
constexpr int kArea(Box b) {
  return (b.x1 - b.x0) * (b.y1 - b.y0);
}

}  // namespace

TEST(Journey, TapsOnTheWardrobeDuringTheJudgingChangeNothingAndTheSubmittedLookWins) {
  Journey j("32-judged-look");
  j.WriteSettings({{"AdConsentChoice", 1}, {"ads", 1}});
  GameRun run = j.Play("32-judged-look");
  EXPECT_TRUE(LoggedInOrder(run, {"Scene: Liora", "internet connection!", "StartAnalayzer"}))
      << run.log;
  // A Reset that reached the doll would have lost the battle (it scored 5 against 56).
  EXPECT_EQ(j.Settings().value("crowns", 0), 2);
  EXPECT_FALSE(std::filesystem::exists(j.dataDir() / "outfits_planner.save"))
      << "\"Save look\" rested";
  // Dimmed: they fade into the sky and the grass behind them.
  Picture dressed = j.Shot("02-dressed"), judging = j.Shot("03-judging");
  for (Box b : {kTools, kSaveLook, kTabs})
    EXPECT_GT(ChangedPixels(dressed, judging, b), kArea(b) / 5);
}

TEST(Journey, ATapThreeAndAHalfTenthsOfASecondAfterASwipeOpensTheCardInFront) {
  Journey j("32-tap-after-swipe");
  GameRun run = j.Play("32-tap-after-swipe");
  EXPECT_TRUE(LoggedInOrder(run, {"Scene: Menu", "Scene: Prom"})) << run.log;
  EXPECT_FALSE(run.Logged("Scene: Liora"));
  EXPECT_GT(ChangedPixels(j.Shot("01-settling"), j.Shot("02-prom"), {0, 0, 1080, 1920}),
            1080 * 1920 / 4);
}

TEST(Journey, TheMenuComesToRestOnTheScenePlayedLastAlsoAfterARelaunch) {
  Journey j("32-last-scene");
  j.WriteSettings({{"AdConsentChoice", 1}, {"ads", 1}});
  GameRun play = j.Play("32-last-scene-play");
  EXPECT_TRUE(LoggedInOrder(play, {"Scene: Menu", "Scene: Prom",
                                   "Menu: resting on Prom, the scene played last", "Scene: Menu"}))
      << play.log;
  EXPECT_EQ(j.Settings().value("LastScene", -1), 2);
  GameRun relaunch = j.Play("32-last-scene-relaunch");
  EXPECT_TRUE(relaunch.Logged("Menu: resting on Prom, the scene played last")) << relaunch.log;
  Picture first = j.Shot("01-menu-first"), back = j.Shot("02-menu-after-prom"),
          relaunched = j.Shot("03-menu-relaunched");
  // Prom's card stands in front where Liora's stood on the first launch.
  EXPECT_GT(ChangedPixels(first, back, kFrontCard), kArea(kFrontCard) / 3);
  EXPECT_LT(ChangedPixels(back, relaunched, kFrontCard), kArea(kFrontCard) / 50);
}

TEST(Journey, TheLocalBoardShowsThePlayersBestAndSaysWhereTheOtherPlayersAre) {
  Journey j("32-local-board");
  j.WriteSettings({{"AdConsentChoice", 1}, {"ads", 1}, {"ExplainPopUp", 0}, {"crowns", 4}});
  GameRun run = j.Play("32-local-board");
  EXPECT_TRUE(run.Logged("leaderboard \"crowns_total\" shown, Local player: 4")) << run.log;
  const Box board{200, 700, 880, 1220};
  EXPECT_GT(ChangedPixels(j.Shot("01-wardrobe"), j.Shot("02-local-board"), board),
            kArea(board) / 3);
}
