// What the game shows in answer to a touch, in the real game: the dice of the couple, the open
// tab, a pressed button, the worn item's slot, the sound and tips buttons, the hints.

#include <gtest/gtest.h>

#include "Journey.h"

namespace {

// On the 1080 x 1920 screen, in top-left pixels.
constexpr Box kGirl{300, 250, 480, 1150};
constexpr Box kBoy{600, 250, 800, 1150};

int Area(Box b) {
  return (b.x1 - b.x0) * (b.y1 - b.y0);
}

}  // namespace

TEST(VisibleStateJourney, HersAndHisDressTheirOwnDollInAWholeRandomLook) {
  Journey j("27-couple-dice");
  j.WriteSettings({{"ads", 1}});
  j.Play("27-couple-dice");
  const Picture home = j.Shot("01-home"), hers = j.Shot("02-hers"), his = j.Shot("03-his");
  // A whole look, hair to shoes, not one garment: most of the doll changes.
  EXPECT_GT(ChangedPixels(home, hers, kGirl), Area(kGirl) / 5);
  EXPECT_LT(ChangedPixels(home, hers, kBoy), Area(kBoy) / 50);
  EXPECT_GT(ChangedPixels(hers, his, kBoy), Area(kBoy) / 5);
  EXPECT_LT(ChangedPixels(hers, his, kGirl), Area(kGirl) / 50);
}

TEST(VisibleStateJourney, AButtonIsDarkerWhileAFingerIsOnItAndAsBeforeOnceItSlidesOff) {
  Journey j("28-pressed-button");
  j.WriteSettings({{"ads", 1}, {"ExplainPopUp", 0}});
  GameRun run = j.Play("28-pressed-button");
  EXPECT_FALSE(run.Logged("StartAnalayzer")) << "a press that slides off submits nothing";
  constexpr Box kBattle{800, 1165, 1020, 1220};
  const int rest = MeanBrightness(j.Shot("01-at-rest"), kBattle);
  EXPECT_LT(MeanBrightness(j.Shot("02-pressed"), kBattle), rest * 85 / 100);
  EXPECT_NEAR(MeanBrightness(j.Shot("03-slid-off"), kBattle), rest, 3);
}
