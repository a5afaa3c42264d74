// The back key (Escape) pressed through the real game in every state a player meets it: what it
// closed, ignored or did is read from the log, and the screenshots show it.

#include <gtest/gtest.h>

#include "Journey.h"

namespace {

constexpr Box kLeaveNote{60, 1315, 1020, 1445};  // the menu's "press back again" note
constexpr Box kSettings{110, 510, 970, 1410};    // the menu's settings panel
constexpr Box kPopUp{200, 560, 880, 1360};       // the win pop-up and the rate prompt
constexpr Box kNotice{160, 550, 920, 970};       // the no-internet notice
constexpr Box kExplain{180, 1350, 900, 1610};    // the first visit's explanation
constexpr Box kTip{160, 290, 920, 710};          // the tip bubble under the top bar
constexpr Box kCorner{0, 1640, 120, 1760};       // a corner the overlays darken
constexpr int kArea(Box b) {
  return (b.x1 - b.x0) * (b.y1 - b.y0);
}

}  // namespace

TEST(Journey, InTheMenuBackClosesWhatIsOpenThenAsksForASecondPressBeforeItLeaves) {
  Journey j("32-back-key-menu");
  GameRun run = j.Play("32-back-key-menu");
  EXPECT_TRUE(LoggedInOrder(
      run, {"Back key: ignored, ConsentDialog must be answered", "Consent accepted",
            "Back key: closes Canvas/Settings", "Back key: press again to leave",
            "Back key: press again to leave", "Back key: pressed again, leaving", "Quit by key"}))
      << run.log;
  EXPECT_EQ(run.Count("Back key: press again to leave"), 2) << run.log;
  EXPECT_FALSE(run.Logged("Quit by script"));
  Picture consent = j.Shot("01-consent"), stillAsked = j.Shot("02-consent-still"),
          settings = j.Shot("03-settings"), closed = j.Shot("04-settings-closed"),
          note = j.Shot("05-press-again"), gone = j.Shot("06-note-gone");
  // The question still darkens the menu after the press.
  EXPECT_LT(MeanBrightness(stillAsked, kCorner), MeanBrightness(closed, kCorner) / 2);
  EXPECT_LT(MeanBrightness(consent, kCorner), MeanBrightness(closed, kCorner) / 2);
  EXPECT_GT(ChangedPixels(settings, closed, kSettings), kArea(kSettings) / 3);
  EXPECT_GT(ChangedPixels(closed, note, kLeaveNote), kArea(kLeaveNote) / 4);
  EXPECT_LT(ChangedPixels(closed, gone, kLeaveNote), kArea(kLeaveNote) / 50);
}

TEST(Journey, InADressUpSceneBackClosesEachThingOpenTopmostFirstAndOnlyThenGoesBack) {
  Journey j("32-back-key-dress-up");
  j.WriteSettings({{"AdConsentChoice", 1}, {"RateCount", 2}});
  GameRun run = j.Play("32-back-key-dress-up", {"--set", "ads.interstitialMinSeconds=0"});
  EXPECT_TRUE(LoggedInOrder(
      run,
      {"Scene: Liora", "Back key: closes Canvas/ExplainPopUp", "Back key: closes Canvas/TipBubble",
       "Back key: closes LeaderboardScreen", "StartAnalayzer", "Back key: closes Canvas/WinPopUp",
       "Back key: closes RateGame/RatePopup", "Back key: taps Canvas/TopBar/Back",
       "Interstitial shown (primary)", "Back key: ignored, a scene change is under way",
       "Scene: Menu", "Back key: closes PrimaryInterstitial", "Interstitial closed (primary)"}))
      << run.log;
  EXPECT_FALSE(run.Logged("Quit by key"));
  EXPECT_EQ(run.Count("Scene: Menu"), 2) << run.log;  // the splash's and the way back
  const auto settings = j.Settings();
  EXPECT_EQ(settings.value("crowns", 0), 2);
  EXPECT_EQ(settings.value("RateCount", -1), 0);  // the win's OK brought the prompt
  EXPECT_FALSE(settings.contains("HasRated"));    // and "Later" declined it

  const std::pair<const char*, const char*> openAndClosed[] = {
      {"01-explanation", "02-explanation-closed"},
      {"03-tip", "04-tip-closed"},
      {"05-leaderboard", "06-leaderboard-closed"},
      {"07-win-popup", "08-rate-prompt"},
      {"08-rate-prompt", "09-declined"}};
  const Box boxes[] = {kExplain, kTip, kPopUp, kPopUp, kPopUp};
  for (size_t i = 0; i < std::size(boxes); ++i) {
    SCOPED_TRACE(openAndClosed[i].first);
    EXPECT_GT(
        ChangedPixels(j.Shot(openAndClosed[i].first), j.Shot(openAndClosed[i].second), boxes[i]),
        kArea(boxes[i]) / 4);
  }
  EXPECT_LT(MeanBrightness(j.Shot("10-interstitial"), kCorner),
            MeanBrightness(j.Shot("11-menu"), kCorner) / 2);
}

TEST(Journey, BackAnswersTheNoInternetNoticeAsItsOk) {
  Journey j("32-back-key-offline");
  j.WriteSettings({{"AdConsentChoice", 1}, {"ExplainPopUp", 0}});
  GameRun run = j.Play("32-back-key-offline", {"--offline"});
  EXPECT_TRUE(LoggedInOrder(run, {"Scene: Liora", "Back key: closes Canvas/NoInternetPopUp"}))
      << run.log;
  EXPECT_EQ(run.Count("Scene: Menu"), 1) << run.log;
  EXPECT_GT(ChangedPixels(j.Shot("01-notice"), j.Shot("02-notice-closed"), kNotice),
            kArea(kNotice) / 3);
}
