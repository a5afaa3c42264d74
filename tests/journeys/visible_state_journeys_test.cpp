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

// Top-left pixels of the 1080 x 1920 screen.
constexpr Box kMusicButton{220, 65, 360, 205};
constexpr Box kExplanation{200, 1390, 880, 1620};
constexpr Box kDollAtHome{330, 230, 750, 1150};
constexpr Box kTopTab{175, 1270, 330, 1420};    // the second tab of the strip
constexpr Box kFirstItem{35, 1460, 195, 1620};  // the first slot of the open list
constexpr Box kTipBubble{180, 300, 900, 720};
constexpr Box kTitle{280, 180, 800, 260};
constexpr Box kHelp{170, 230, 310, 370};  // the "?"
constexpr Box kPhotoNote{330, 330, 840, 410};
constexpr const char* kWornMarkColour = "#3bb8a4";  // the teal ring and tick

TEST(VisibleStateJourney, SoundIconOpenTabWornSlotHintsTipsAndThePhotoNoteShowWhatTheyDo) {
  Journey j("29-visible-state");
  j.WriteSettings({{"ads", 1}});  // a first visit: the explanation shows
  GameRun run = j.Play("29-visible-state", {"--pictures-dir", (j.dataDir() / "Pictures").string()});
  EXPECT_NE(j.Settings().value("Muted", 0), 1) << "switched off and on again";
  const Picture menu = j.Shot("01-menu"), soundOff = j.Shot("02-sound-off"),
                explained = j.Shot("03-explained"), closed = j.Shot("04-hint-closed"),
                openTab = j.Shot("05-open-tab"), worn = j.Shot("06-worn-slot"),
                tips = j.Shot("08-tips"), tipsClosed = j.Shot("09-tips-closed"),
                photo = j.Shot("10-photo-note");
  // The whole-sound switch shows its state by its own icon.
  EXPECT_GT(ChangedPixels(menu, soundOff, kMusicButton), Area(kMusicButton) / 20);
  // A tap on the explanation closes it and puts on nothing of what lay under it.
  EXPECT_GT(ChangedPixels(explained, closed, kExplanation), Area(kExplanation) / 3);
  EXPECT_LT(ChangedPixels(explained, closed, kDollAtHome), Area(kDollAtHome) / 100);
  // The tab of the list opened is lit; the slot of the item put on shows its mark.
  EXPECT_GT(ChangedPixels(closed, openTab, kTopTab), Area(kTopTab) / 10);
  EXPECT_GT(PixelsNear(worn, kFirstItem, kWornMarkColour, 40), 800);
  EXPECT_LT(PixelsNear(openTab, kFirstItem, kWornMarkColour, 40), 100);
  // The tips open from their own button, and a tap on them closes them.
  EXPECT_GT(ChangedPixels(tipsClosed, tips, kTipBubble), Area(kTipBubble) / 3);
  // The photo's note stands clear of the title and the "?", and names the folder briefly.
  EXPECT_GT(ChangedPixels(tipsClosed, photo, kPhotoNote), Area(kPhotoNote) / 3);
  EXPECT_LT(ChangedPixels(tipsClosed, photo, kTitle), Area(kTitle) / 100);
  EXPECT_LT(ChangedPixels(tipsClosed, photo, kHelp), Area(kHelp) / 100);
  EXPECT_TRUE(run.Logged("Photo saved: " + (j.dataDir() / "Pictures").string())) << run.log;
}

TEST(VisibleStateJourney, CoupleShowsItsHelpAgainAndATapOnItClosesIt) {
  Journey j("29-couple-help");
  j.WriteSettings({{"ads", 1}});
  j.Play("29-couple-help");
  const Picture home = j.Shot("01-home"), help = j.Shot("02-help"),
                closed = j.Shot("03-help-closed");
  EXPECT_GT(ChangedPixels(home, help, kExplanation), Area(kExplanation) / 3);
  EXPECT_LT(ChangedPixels(home, closed, kExplanation), Area(kExplanation) / 100);
}
