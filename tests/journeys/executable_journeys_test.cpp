// A player's journeys through the real game, offscreen and scripted (seeded, steady frames),
// checked by the log, the stored settings, the outfit save file and the screenshots.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <sstream>

#include "Journey.h"
#include "peer/DotNetPeer.h"
#include "Scripts/save/OutfitFile.h"
#include "Scripts/save/OutfitStore.h"
#include "engine/DiskFileSystem.h"

namespace {

// The screens every journey plays on: 9:16, 9:19.5 and 3:4.
const Screen kScreens[] = {{1080, 1920}, {1080, 2340}, {1080, 1440}};

// Where the scenes put things on another screen. Boxes are given for 1080 x 1920; `Pin` says
// which edge the element keeps to (see the anchors of tools/scenegen/generate.py).
enum class Pin { Top, Middle, Bottom, Lists, World, Ring };

// -1 (compact, 1440) to 1 (tall, 2520): how far the screen's shape is from 1080 x 1920.
float ShapeOf(const Screen& s) {
  const float h = static_cast<float>(s.height);
  return h < 1920 ? -std::min(1.0f, (1920 - h) / 480) : std::min(1.0f, (h - 1920) / 600);
}

float Zoom(const Screen& s, float compact, float tall) {
  const float shape = ShapeOf(s);
  return shape < 0 ? 1 + (compact - 1) * -shape : 1 + (tall - 1) * shape;
}

Box On(const Screen& s, Box b, Pin pin) {
  const int grow = s.height - 1920;
  const float compact = std::max(0.0f, -ShapeOf(s));
  auto zoomed = [&](float z, float up) {
    auto x = [&](int v) { return static_cast<int>(540 + z * (static_cast<float>(v) - 540)); };
    auto y = [&](int v) {
      return static_cast<int>(static_cast<float>(s.height) / 2 + z * (static_cast<float>(v) - 960) -
                              up);
    };
    return Box{x(b.x0), y(b.y0), x(b.x1), y(b.y1)};
  };
  switch (pin) {
    case Pin::Top:
      return b;
    case Pin::Middle:
      return {b.x0, b.y0 + grow / 2, b.x1, b.y1 + grow / 2};
    case Pin::Bottom:
      return {b.x0, b.y0 + grow, b.x1, b.y1 + grow};
    case Pin::Lists: {  // the lists and tabs move down a little more on compact screens
      const int down = grow + static_cast<int>(100 * compact);
      return {b.x0, b.y0 + down, b.x1, b.y1 + down};
    }
    case Pin::World:  // the doll zooms about the centre
      return zoomed(Zoom(s, 0.63f, 1.3f), 0);
    case Pin::Ring:  // the card ring zooms and moves up on compact screens
      return zoomed(Zoom(s, 0.6f, 1.2f), 45 * compact);
  }
  return b;
}

// The planner's column of saved looks: below the top bar, as tall as the screen leaves.
Box OutfitColumn(const Screen& s) {
  const float shape = ShapeOf(s);
  const float compact = std::max(0.0f, -shape), tall = std::max(0.0f, shape);
  const float centre = 800 - 237 * compact + 200 * tall, height = 680 - 315 * compact + 400 * tall;
  return {895, static_cast<int>(centre - height / 2), 1065, static_cast<int>(centre + height / 2)};
}

Box SaveLook(const Screen& s, bool left) {
  const int up = static_cast<int>(70 * std::max(0.0f, -ShapeOf(s)));
  return left ? Box{40, 260 - up, 160, 380 - up} : Box{920, 260 - up, 1040, 380 - up};
}

// Screen regions, in top-left pixels of the 1080 x 1920 screen.
constexpr Box kDoll{330, 230, 750, 1150};          // the single doll at home (World)
constexpr Box kExplain{180, 1350, 900, 1610};      // the first visit's explanation (Lists)
constexpr Box kCoupleDolls{240, 230, 900, 1150};   // the girl and the boy at home (World)
constexpr Box kCrownText{260, 55, 390, 145};       // the crown counter of the top bar (Top)
constexpr Box kPopUp{200, 560, 880, 1360};         // the win pop-up (Middle)
constexpr Box kNotice{160, 550, 920, 970};         // the no-internet notice (Middle)
constexpr Box kCorner{0, 1640, 120, 1760};         // a corner the overlays darken (Bottom)
constexpr Box kBannerPill{830, 1800, 1030, 1890};  // the "Play" pill of an ad banner (Bottom)
constexpr Box kMusicButton{180, 40, 320, 180};     // (Top)
constexpr Box kFrontCard{340, 560, 740, 1300};     // (Ring)
constexpr Box kSubmit{790, 1160, 1030, 1225};      // Battle! of the Liora layout (Bottom)
constexpr Box kStageArea{0, 160, 1080, 1255};      // between the top bar and the tabs
// A saved look's button: its look below a band where its delete control sits on the corner.
constexpr int kOutfitStride = 302;  // the button's height and the column's spacing
constexpr int kOutfitBand = 128;    // above the look, where its delete control's target lies
constexpr Box kFirstOutfit{920, 605, 1055, 735};
constexpr Box kFirstOutfitInside{940, 620, 1030, 725};  // within the column's frame
constexpr Box kSecondOutfit{920, 605 + kOutfitStride, 1055, 735 + kOutfitStride};
constexpr Box kPromFirstOutfit{25, 605, 160, 735};
constexpr Box kFailureNote{200, 1040, 880, 1140};  // the note about a save that failed
constexpr Box kToggles[] = {{660, 760, 860, 860}, {660, 910, 860, 1010}, {660, 1060, 860, 1160}};
constexpr int kArea(Box b) {
  return (b.x1 - b.x0) * (b.y1 - b.y0);
}

constexpr Box kBackButton{30, 50, 130, 150};    // the top bar's back button
constexpr Box kTryAgain{330, 1580, 750, 1720};  // the try-again button
constexpr const char* kBannerPillColour = "#ffe09a";
constexpr const char* kLioraHair2Colour = "#b59cff";  // the lilac of Liora's second hair
constexpr const char* kBackButtonColour = "#8f74dc";  // the purple of the round buttons
constexpr const char* kSaveLookColour = "#60c4b0";    // the teal of the save control

bool BannerShownIn(const Picture& p, Box pill) {
  return PixelsNear(p, pill, kBannerPillColour, 40) > 3000;
}

// On the 1080 x 1920 screen.
bool BannerShown(const Picture& p) {
  return BannerShownIn(p, kBannerPill);
}

class JourneyOn : public ::testing::TestWithParam<Screen> {
 protected:
  const Screen& screen() const { return GetParam(); }
  Box At(Box b, Pin pin) const { return On(screen(), b, pin); }
  Box Whole() const { return {0, 0, screen().width, screen().height}; }
  int WholeArea() const { return screen().width * screen().height; }
  bool BannerShown(const Picture& p) const {
    return BannerShownIn(p, At(kBannerPill, Pin::Bottom));
  }
};

}  // namespace

TEST_P(JourneyOn, FirstLaunchFromTheSplashThroughTheConsentAndTheMenuIntoLiora) {
  Journey j("01-first-launch", screen());
  GameRun run = j.Play("01-first-launch");
  EXPECT_TRUE(
      LoggedInOrder(run, {"Scene: Splash", "Consent dialog shown", "Scene: Menu",
                          "Consent accepted", "Adapter: HouseAds is initialized.", "Scene: Liora"}))
      << run.log;
  EXPECT_EQ(run.Count("Scene: Liora"), 1);
  auto settings = j.Settings();
  EXPECT_EQ(settings.value("AdConsentChoice", -1), 1);
  EXPECT_EQ(settings.value("crowns", 0), 1);
  EXPECT_TRUE(settings.contains("ExplainPopUp"));  // the first visit's explanation was shown

  Picture splash = j.Shot("01-splash"), consent = j.Shot("02-consent"), menu = j.Shot("03-menu"),
          liora = j.Shot("04-liora"), settled = j.Shot("05-liora-settled");
  // The dialog comes with the first frames and its backdrop darkens the screen under it; the
  // menu after the answer is bright.
  EXPECT_LT(MeanBrightness(splash, At(kCorner, Pin::Bottom)),
            MeanBrightness(menu, At(kCorner, Pin::Bottom)) / 2);
  EXPECT_LT(MeanBrightness(consent, At(kCorner, Pin::Bottom)),
            MeanBrightness(menu, At(kCorner, Pin::Bottom)) / 2);
  EXPECT_GT(ChangedPixels(menu, liora, Whole()), WholeArea() / 4);
  // The explanation covers the item lists first and is gone 3.2 s later.
  EXPECT_GT(ChangedPixels(liora, settled, At(kExplain, Pin::Lists)),
            kArea(At(kExplain, Pin::Lists)) / 5);
  EXPECT_TRUE(BannerShown(menu));
  EXPECT_TRUE(BannerShown(settled));
}

TEST_P(JourneyOn, EightCategoriesWinTheBattleTheCrownsAreStoredAndShownAndOkCountsARating) {
  Journey j("02-dress-and-win", screen());
  GameRun run = j.Play("02-dress-and-win");
  EXPECT_TRUE(LoggedInOrder(run, {"Scene: Liora", "internet connection!", "StartAnalayzer"}));
  auto settings = j.Settings();
  // One crown to start with, one for the win.
  EXPECT_EQ(settings.value("crowns", 0), 2);
  EXPECT_EQ(settings.value("RateCount", 0), 1);

  Picture home = j.Shot("01-home"), dressed = j.Shot("02-dressed"), winner = j.Shot("05-winner"),
          popUp = j.Shot("06-win-popup"), afterOk = j.Shot("07-after-ok"),
          interstitial = j.Shot("08-interstitial"), again = j.Shot("09-crowns-shown");
  EXPECT_GT(ChangedPixels(home, dressed, At(kDoll, Pin::World)), kArea(At(kDoll, Pin::World)) / 5);
  EXPECT_GT(ChangedPixels(winner, popUp, At(kPopUp, Pin::Middle)),
            kArea(At(kPopUp, Pin::Middle)) / 2);
  EXPECT_GT(ChangedPixels(popUp, afterOk, At(kPopUp, Pin::Middle)),
            kArea(At(kPopUp, Pin::Middle)) / 2);  // OK closed it
  EXPECT_LT(MeanBrightness(interstitial, At(kCorner, Pin::Bottom)),
            MeanBrightness(home, At(kCorner, Pin::Bottom)) / 2);
  // Back at the wardrobe the counter reads 2 instead of 1; the doll is undressed again.
  EXPECT_GT(ChangedPixels(home, again, At(kCrownText, Pin::Top)), 200);
  EXPECT_LT(ChangedPixels(home, again, At(kDoll, Pin::World)), kArea(At(kDoll, Pin::World)) / 50);
}

TEST_P(JourneyOn, APoorLookLosesAndTryAgainUndressesTheDollAndShowsAnInterstitial) {
  Journey j("03-lose-and-try-again", screen());
  GameRun run = j.Play("03-lose-and-try-again");
  EXPECT_TRUE(LoggedInOrder(run, {"StartAnalayzer", "Liora", "Primary ads: ShowInterstitial",
                                  "Interstitial shown (primary)", "Interstitial closed (primary)",
                                  "Primary ads: LoadInterstitial", "Scene: Menu"}))
      << run.log;
  auto settings = j.Settings();
  EXPECT_EQ(settings.value("crowns", 0), 1);  // no crown for a loss
  EXPECT_FALSE(settings.contains("RateCount"));

  Picture home = j.Shot("01-home"), oneItem = j.Shot("02-one-item"), lost = j.Shot("03-lost"),
          interstitial = j.Shot("04-interstitial"), reset = j.Shot("05-reset");
  EXPECT_GT(ChangedPixels(home, oneItem, At(kDoll, Pin::World)), 2000);
  EXPECT_GT(ChangedPixels(home, lost, Whole()), WholeArea() / 2);  // the face-off
  EXPECT_LT(MeanBrightness(interstitial, At(kCorner, Pin::Bottom)),
            MeanBrightness(home, At(kCorner, Pin::Bottom)) / 2);
  EXPECT_LT(ChangedPixels(home, reset, At(kDoll, Pin::World)), kArea(At(kDoll, Pin::World)) / 50);
  // The back button shows with the result, above the face-off.
  const Box back = At(kBackButton, Pin::Top);
  EXPECT_GT(PixelsNear(lost, back, kBackButtonColour, 40), kArea(back) / 4);
}

TEST_P(JourneyOn, AnOfflineSubmitShowsTheNoticeAndItsOkClosesIt) {
  Journey j("04-offline-submit", screen());
  GameRun run = j.Play("04-offline-submit", {"--offline"});
  EXPECT_TRUE(run.Logged("Network: not reachable"));
  EXPECT_FALSE(run.Logged("internet connection!"));
  EXPECT_FALSE(run.Logged("StartAnalayzer"));
  Picture home = j.Shot("01-home"), notice = j.Shot("02-notice"), closed = j.Shot("03-closed");
  EXPECT_GT(ChangedPixels(home, notice, At(kNotice, Pin::Middle)),
            kArea(At(kNotice, Pin::Middle)) / 2);
  EXPECT_LT(ChangedPixels(home, closed, At(kNotice, Pin::Middle)),
            kArea(At(kNotice, Pin::Middle)) / 100);
}

TEST_P(JourneyOn, ThreeSavedLooksLessTheDeletedOneComeBackAfterARelaunch) {
  Journey j("05-planner", screen());
  j.Play("05-planner-save");
  auto hairs = [&] {
    std::vector<int> out;
    for (const save::OutfitData& o : j.Outfits()) out.push_back(o.hairIndex);
    return out;
  };
  EXPECT_EQ(hairs(), (std::vector<int>{2, 4}));
  Picture three = j.Shot("01-three-looks"), two = j.Shot("02-second-deleted");
  // The third look, brought into view at the column's end when it was saved, moves up into the
  // second's place: where the column showed it, it is gone (the looks look alike, the buttons
  // differ only by their place).
  const Box column = OutfitColumn(screen());
  const int threeLooks = 24 + 3 * kOutfitStride - 12;  // the padding at both ends, no spacing
  const int scrolled = std::max(0, threeLooks - (column.y1 - column.y0));
  const int thirdLook = column.y0 + 12 + 2 * kOutfitStride + kOutfitBand - scrolled;
  const Box third{column.x0, thirdLook, column.x1, thirdLook + 140};
  EXPECT_GT(ChangedPixels(three, two, third), kArea(third) / 4);

  GameRun second = j.Play("05-planner-relaunch");
  EXPECT_FALSE(second.Logged("Consent dialog shown"));
  EXPECT_FALSE(second.Logged("Outfits not loaded"));
  EXPECT_EQ(hairs(), (std::vector<int>{2, 4}));  // loading and wearing change nothing stored
  Picture relaunched = j.Shot("03-relaunched"), worn = j.Shot("04-first-look-worn");
  // The relaunched column starts unscrolled, with the first look where it was before.
  const Box firstLook{column.x0, column.y0, column.x1, column.y0 + kOutfitStride};
  EXPECT_LT(ChangedPixels(two, relaunched, firstLook), kArea(firstLook) / 100);
  EXPECT_GT(ChangedPixels(relaunched, worn, At(kDoll, Pin::World)), 2000);
}

TEST_P(JourneyOn, TheCoupleDressedInEveryCategoryWins) {
  Journey j("06-couple", screen());
  GameRun run = j.Play("06-couple-wins");
  EXPECT_TRUE(LoggedInOrder(run, {"Scene: Couple", "StartAnalayzer"})) << run.log;
  EXPECT_FALSE(run.Logged("Scene: Liora"));
  auto settings = j.Settings();
  EXPECT_EQ(settings.value("crowns", 0), 2);
  EXPECT_EQ(settings.value("RateCount", 0), 1);
  Picture home = j.Shot("02-home"), dressed = j.Shot("03-dressed"), popUp = j.Shot("05-win-popup");
  EXPECT_GT(ChangedPixels(home, dressed, At(kCoupleDolls, Pin::World)),
            kArea(At(kCoupleDolls, Pin::World)) / 5);
  EXPECT_GT(ChangedPixels(j.Shot("04-face-off"), popUp, At(kPopUp, Pin::Middle)),
            kArea(At(kPopUp, Pin::Middle)) / 2);
}

TEST_P(JourneyOn, ASwipeTurnsTheRingToPromAndItsFrontCardOpensIt) {
  Journey j("07-prom", screen());
  GameRun run = j.Play("07-prom-by-swipe");
  EXPECT_TRUE(LoggedInOrder(run, {"Scene: Menu", "Scene: Prom"})) << run.log;
  EXPECT_FALSE(run.Logged("Scene: Liora"));
  Picture menu = j.Shot("01-menu"), turned = j.Shot("02-prom-in-front"), prom = j.Shot("03-prom");
  EXPECT_GT(ChangedPixels(menu, turned, At(kFrontCard, Pin::Ring)),
            kArea(At(kFrontCard, Pin::Ring)) / 2);
  // The mirrored layout has its save control on the left, where Liora has her tools.
  const Box left = SaveLook(screen(), true), right = SaveLook(screen(), false);
  EXPECT_GT(PixelsNear(prom, left, kSaveLookColour, 40), kArea(left) / 3);
  EXPECT_LT(PixelsNear(prom, right, kSaveLookColour, 40), kArea(right) / 20);
}

TEST_P(JourneyOn, SettingsSwitchesPersistAcrossARelaunch) {
  Journey j("08-settings", screen());
  j.Play("08-settings-switch");
  auto expectOff = [&] {
    auto settings = j.Settings();
    EXPECT_EQ(settings.value("MusicMuted", 0), 1);
    EXPECT_EQ(settings.value("EffectsMuted", 0), 1);
    EXPECT_EQ(settings.value("VibrationEnabled", 1), 0);
  };
  expectOff();
  j.Play("08-settings-relaunch");
  expectOff();
  Picture on = j.Shot("01-settings-on"), off = j.Shot("02-settings-off"),
          relaunched = j.Shot("04-settings-relaunched");
  for (const Box& designed : kToggles) {
    const Box toggle = At(designed, Pin::Middle);
    EXPECT_GT(ChangedPixels(on, off, toggle), kArea(toggle) / 8);
    EXPECT_LT(ChangedPixels(off, relaunched, toggle), kArea(toggle) / 100);
  }
}

TEST_P(JourneyOn, TheMusicButtonSilencesTheGameAndStaysOffAfterARelaunch) {
  Journey j("09-music-button", screen());
  j.Play("09-music-button");
  EXPECT_EQ(j.Settings().value("Muted", 0), 1);
  j.Play("09-music-relaunch");
  EXPECT_EQ(j.Settings().value("Muted", 0), 1);
  Picture menu = j.Shot("01-menu"), muted = j.Shot("02-muted"),
          relaunched = j.Shot("03-relaunched");
  EXPECT_GT(ChangedPixels(menu, muted, At(kMusicButton, Pin::Top)), 300);
  EXPECT_LT(ChangedPixels(muted, relaunched, At(kMusicButton, Pin::Top)), 20);
}

TEST_P(JourneyOn, ARussianDeviceUsesTheRegionalNetworkOnly) {
  Journey j("10-regional-ads", screen());
  GameRun run = j.Play("10-regional-ads", {"--lang", "ru"});
  EXPECT_TRUE(run.Logged("System language: Russian")) << run.log;
  EXPECT_FALSE(run.Logged("Consent dialog shown"));
  EXPECT_EQ(run.Count("Primary ads:"), 0) << run.log;
  EXPECT_EQ(run.Count("Consent SDK:"), 0) << run.log;
  EXPECT_TRUE(LoggedInOrder(
      run, {"Regional ads: CreateBanner", "Regional ads: LoadBanner", "Regional ads: ShowBanner"}))
      << run.log;
  EXPECT_TRUE(LoggedInOrder(
      run, {"Regional ads: LoadInterstitial", "StartAnalayzer", "Regional ads: ShowInterstitial",
            "Interstitial shown (regional)", "Interstitial closed (regional)"}))
      << run.log;
  EXPECT_FALSE(j.Settings().contains("AdConsentChoice"));
  Picture menu = j.Shot("01-menu"), home = j.Shot("02-home");
  EXPECT_TRUE(BannerShown(menu));
  EXPECT_TRUE(BannerShown(home));
  EXPECT_LT(MeanBrightness(j.Shot("03-interstitial"), At(kCorner, Pin::Bottom)),
            MeanBrightness(home, At(kCorner, Pin::Bottom)) / 2);
}

TEST_P(JourneyOn, TheStoredKeyAdsTurnsEveryAdOff) {
  Journey j("11-ads-turned-off", screen());
  j.WriteSettings({{"ads", 1}});
  GameRun run = j.Play("11-ads-turned-off");
  for (const char* network : {"Primary ads:", "Regional ads:", "Consent SDK:", "Interstitial",
                              "Consent dialog", "Adapter:"})
    EXPECT_EQ(run.Count(network), 0) << network << "\n" << run.log;
  EXPECT_TRUE(run.Logged("StartAnalayzer"));  // the battle itself was played
  EXPECT_EQ(j.Settings().value("ads", 0), 1);
  Picture menu = j.Shot("01-menu"), home = j.Shot("02-home"), after = j.Shot("03-after-try-again");
  for (const Picture* p : {&menu, &home, &after}) EXPECT_FALSE(BannerShown(*p));
  EXPECT_GT(MeanBrightness(after, At(kCorner, Pin::Bottom)),
            300);  // no overlay darkens the wardrobe
}

INSTANTIATE_TEST_SUITE_P(Screens, JourneyOn, ::testing::ValuesIn(kScreens),
                         [](const ::testing::TestParamInfo<Screen>& info) {
                           return info.param.Name();
                         });

namespace {

// Pixels near black along the screen's four edges (8 pixels deep).
int BlackAtTheEdges(const Picture& p) {
  const int d = 8;
  return PixelsNear(p, {0, 0, p.width, d}, "#000000", 30) +
         PixelsNear(p, {0, p.height - d, p.width, p.height}, "#000000", 30) +
         PixelsNear(p, {0, 0, d, p.height}, "#000000", 30) +
         PixelsNear(p, {p.width - d, 0, p.width, p.height}, "#000000", 30);
}

}  // namespace

// The gallery of every screen shape: the consent dialog, the menu and its settings, Liora and
// her battle, Couple and Prom, each written at the window's size and filled to its edges.
class JourneyGallery : public ::testing::TestWithParam<Screen> {};

TEST_P(JourneyGallery, EveryScreenIsFilledToItsEdges) {
  const Screen& shape = GetParam();
  Journey j("20-gallery", shape);
  GameRun first = j.Play("20-gallery-liora");
  EXPECT_TRUE(LoggedInOrder(
      first, {"Consent dialog shown", "Scene: Menu", "Scene: Liora", "StartAnalayzer"}))
      << first.log;
  j.WriteSettings({{"ads", 1}});
  GameRun second = j.Play("20-gallery-couple-prom");
  EXPECT_TRUE(LoggedInOrder(second, {"Scene: Menu", "Scene: Couple", "Scene: Menu", "Scene: Prom"}))
      << second.log;
  for (const char* name : {"consent", "menu", "settings", "liora", "battle", "couple", "prom"})
    EXPECT_LT(BlackAtTheEdges(j.Shot(name)), 50) << name;
}

INSTANTIATE_TEST_SUITE_P(Shapes, JourneyGallery,
                         ::testing::Values(Screen{1080, 1440}, Screen{1080, 1920},
                                           Screen{1080, 2340}, Screen{1080, 2520},
                                           Screen{1920, 1080}),
                         [](const ::testing::TestParamInfo<Screen>& info) {
                           return info.param.Name();
                         });

// The texts follow the system language: the script's expect-text lines check what the menu and
// the dress-up scenes show (a text other than the expected one fails the journey).
TEST(JourneyInLanguage, ARussianDeviceShowsTheMenuAndLioraInRussian) {
  Journey j("25-russian-texts");
  GameRun run = j.Play("25-russian-texts", {"--lang", "ru"});
  EXPECT_TRUE(run.Logged("Texts: ru")) << run.log;
  EXPECT_EQ(run.Count("shows the expected text"), 12) << run.log;
  EXPECT_TRUE(LoggedInOrder(run, {"Scene: Menu", "Scene: Liora", "StartAnalayzer"})) << run.log;
  for (const char* name : {"menu", "settings", "explanation", "liora", "battle"})
    EXPECT_LT(BlackAtTheEdges(j.Shot(name)), 50) << name;
}

// German has the longest texts: every screen of the gallery in German.
TEST(JourneyInLanguage, AGermanDeviceShowsEveryScreenInGerman) {
  Journey j("25-german-texts");
  GameRun first = j.Play("25-german-texts", {"--lang", "de-DE"});
  EXPECT_TRUE(first.Logged("Texts: de")) << first.log;
  EXPECT_EQ(first.Count("shows the expected text"), 8) << first.log;
  EXPECT_TRUE(LoggedInOrder(first, {"Consent dialog shown", "Scene: Menu", "Scene: Liora"}))
      << first.log;
  j.WriteSettings({{"ads", 1}});
  GameRun second = j.Play("25-german-couple-prom", {"--lang", "de-DE"});
  EXPECT_EQ(second.Count("shows the expected text"), 7) << second.log;
  EXPECT_TRUE(LoggedInOrder(second, {"Scene: Menu", "Scene: Couple", "Scene: Menu", "Scene: Prom"}))
      << second.log;
  for (const char* name :
       {"consent", "menu", "settings", "explanation", "liora", "battle", "couple", "prom"})
    EXPECT_LT(BlackAtTheEdges(j.Shot(name)), 50) << name;
}

// The window changes shape while Liora is dressed: the layout and the taps follow at once.
TEST(JourneyResize, TheLayoutAndTheInputFollowTheWindowWhileItChangesShape) {
  Journey j("21-resize");
  GameRun run = j.Play("21-resize");
  EXPECT_TRUE(LoggedInOrder(run, {"Scene: Liora", "Screen: 1080x2340", "Screen: 1080x1440"}))
      << run.log;
  auto size = [&](const char* name) {
    auto p = ReadPng((j.gallery() / (std::string(name) + ".png")).string());
    return p ? Screen{p->width, p->height} : Screen{0, 0};
  };
  EXPECT_EQ(size("01-liora").Name(), "1080x1920");
  EXPECT_EQ(size("02-taller").Name(), "1080x2340");
  EXPECT_EQ(size("04-compact").Name(), "1200x1600");
  auto picture = [&](const char* name) { return *ReadPng((j.gallery() / name).string()); };
  // The taps after each change reached the tabs and items where the new layout drew them.
  const Screen tall{1080, 2340}, compact{1080, 1440};
  const Box tallDoll = On(tall, kDoll, Pin::World);
  EXPECT_GT(ChangedPixels(picture("02-taller.png"), picture("03-top-on.png"), tallDoll),
            kArea(tallDoll) / 50);
  // The compact screenshot is the 1080 x 1440 screen drawn at 1200 x 1600.
  Box compactDoll = On(compact, kDoll, Pin::World);
  const float k = 1200.0f / 1080;
  compactDoll = {static_cast<int>(compactDoll.x0 * k), static_cast<int>(compactDoll.y0 * k),
                 static_cast<int>(compactDoll.x1 * k), static_cast<int>(compactDoll.y1 * k)};
  EXPECT_GT(ChangedPixels(picture("04-compact.png"), picture("05-hair-on.png"), compactDoll),
            kArea(compactDoll) / 50);
}

TEST(Journey, ASwitchFlippedOneFrameBeforeTheProcessIsKilledIsThereAtRelaunch) {
  Journey j("12-killed-after-a-switch");
  GameRun killed = j.Play("12-killed-after-a-switch", {}, 128 + 9);
  EXPECT_TRUE(LoggedInOrder(killed, {"Consent accepted", "Killed by script"})) << killed.log;
  EXPECT_FALSE(killed.Logged("Frames:"));  // no clean quit ran

  // (The changes may still be staged beside settings.json: the relaunch takes them up.)
  GameRun relaunched = j.Play("12-relaunch-after-the-kill");
  EXPECT_FALSE(relaunched.Logged("Consent dialog shown"));
  EXPECT_EQ(j.Settings().value("AdConsentChoice", -1), 1);
  // The relaunched screen shows the switch as it was killed: one tap turns the music back on.
  Picture off = j.Shot("01-settings-relaunched"), on = j.Shot("02-music-on-again");
  EXPECT_GT(ChangedPixels(off, on, kToggles[0]), kArea(kToggles[0]) / 8);
  EXPECT_LT(ChangedPixels(off, on, kToggles[1]), kArea(kToggles[1]) / 100);
  EXPECT_EQ(j.Settings().value("MusicMuted", 1), 0);
}

TEST(Journey, ASwitchFlippedWhileTheDiskStallsIsThereAfterAKill) {
  Journey j("12-killed-while-the-disk-stalls");
  // Syncing the stored settings to the disk never ends: the frames must go on all the same, and
  // the switch must be there after the kill.
  j.sandbox().SetEnvironment("LD_PRELOAD", STALLED_SYNC);
  j.sandbox().SetEnvironment("STALLED_SYNC_NAMES", "settings.json");
  j.sandbox().SetEnvironment("ASAN_OPTIONS", "verify_asan_link_order=0:detect_leaks=0");
  GameRun killed = j.Play("12-killed-after-a-switch", {}, 128 + 9);
  EXPECT_TRUE(LoggedInOrder(killed, {"Consent accepted", "Killed by script"})) << killed.log;

  j.sandbox().ClearEnvironment();
  GameRun relaunched = j.Play("12-relaunch-after-the-kill");
  EXPECT_TRUE(relaunched.Logged("Stored settings: completed the last run's unfinished write"))
      << relaunched.log;
  EXPECT_FALSE(relaunched.Logged("Consent dialog shown"));
  auto settings = j.Settings();
  EXPECT_EQ(settings.value("AdConsentChoice", -1), 1);
  EXPECT_EQ(settings.value("MusicMuted", 1), 0) << "turned on again after the relaunch";
}

TEST(Journey, OneStoredKeyWithoutAnIntegerLosesOnlyThatKey) {
  Journey j("13-one-bad-key");
  j.WriteSettings({{"crowns", 7}, {"HasRated", 1}, {"AdConsentChoice", 1}, {"ads", true}});
  GameRun run = j.Play("13-one-bad-key");
  EXPECT_TRUE(run.Logged("key 'ads' does not hold an integer")) << run.log;
  EXPECT_FALSE(run.Logged("Consent dialog shown"));
  auto settings = j.Settings();
  EXPECT_EQ(settings.value("crowns", 0), 7);
  EXPECT_EQ(settings.value("HasRated", 0), 1);
  EXPECT_EQ(settings.value("AdConsentChoice", -1), 1);
  EXPECT_FALSE(settings.contains("ads"));
  Picture seven = j.Shot("01-home");

  // The same launch with one crown: the counter reads differently.
  j.WriteSettings({{"crowns", 1}, {"AdConsentChoice", 1}});
  j.Play("13-one-bad-key");
  EXPECT_GT(ChangedPixels(seven, j.Shot("01-home"), kCrownText), 200);
}

namespace {
// Bytes of the raw output written by SDL's disk audio driver, and the offset of the first one
// that is not silence (npos when all are).
struct DiskAudio {
  size_t bytes = 0;
  size_t firstSound = std::string::npos;
};
DiskAudio PlayWithDiskAudio(Journey& j, const std::string& script, const std::string& text) {
  static int runs = 0;
  const std::filesystem::path file = j.gallery() / ("audio-" + std::to_string(++runs) + ".raw");
  j.sandbox().SetEnvironment("SDL_AUDIODRIVER", "disk");
  j.sandbox().SetEnvironment("SDL_DISKAUDIOFILE", file.string());
  j.PlayText(script, text);
  std::ifstream in(file, std::ios::binary);
  const std::string samples((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  DiskAudio out;
  out.bytes = samples.size();
  out.firstSound = samples.find_first_not_of('\0');
  return out;
}
// The driver records in real time while the game steps its clock as fast as it can, so how much
// a launch records depends on the machine's load: the launch (the splash, then the menu) is
// played again for longer until `enough` holds for what it recorded. `each` sees every run.
DiskAudio RecordLaunch(Journey& j, const std::string& name,
                       const std::function<bool(const DiskAudio&)>& enough,
                       const std::function<void(const DiskAudio&, double)>& each = {}) {
  DiskAudio recorded;
  for (double seconds = 4.5; seconds <= 72; seconds *= 2) {
    recorded = PlayWithDiskAudio(j, name,
                                 "3 screenshot 01-splash\n" + std::to_string(seconds) + " quit\n");
    if (each) each(recorded, seconds);
    if (enough(recorded)) break;
  }
  return recorded;
}
}  // namespace

TEST(Journey, AMutedLaunchIsSilentFromTheFirstSample) {
  Journey j("14-muted-launch");
  // The same launch unmuted is heard, so the driver does record the game.
  const DiskAudio heard = RecordLaunch(
      j, "14-heard", [](const DiskAudio& a) { return a.firstSound != std::string::npos; });
  ASSERT_NE(heard.firstSound, std::string::npos)
      << "waited for the unmuted launch to be heard; " << heard.bytes << " bytes, all silent";

  // Silence proves something only past where the unmuted launch was first heard, by a tenth of
  // a second (22,050 stereo 16-bit frames a second).
  j.WriteSettings({{"Muted", 1}, {"AdConsentChoice", 1}});
  const size_t enough = heard.firstSound + 8820;
  const DiskAudio muted = RecordLaunch(
      j, "14-muted", [&](const DiskAudio& a) { return a.bytes > enough; },
      [](const DiskAudio& a, double seconds) {
        EXPECT_EQ(a.firstSound, std::string::npos)
            << "sound at byte " << a.firstSound << " of " << a.bytes << " in a launch of "
            << seconds << " s";
      });
  EXPECT_GT(muted.bytes, enough) << "waited for the muted launches to record past byte " << enough
                                 << " (sound began at byte " << heard.firstSound << ")";
}

TEST(Journey, AWinClosedAtOnceStillBringsTryAgainAndBackOpensTheMenu) {
  Journey j("20-win-ok-at-once");
  GameRun run = j.Play("20-win-ok-at-once");
  EXPECT_TRUE(LoggedInOrder(run, {"Scene: Liora", "StartAnalayzer", "Scene: Menu"})) << run.log;
  auto settings = j.Settings();
  EXPECT_EQ(settings.value("crowns", 0), 2);  // one crown for one win
  EXPECT_EQ(settings.value("RateCount", 0), 1);
  Picture home = j.Shot("01-home"), closed = j.Shot("02-pop-up-closed"),
          wayOut = j.Shot("03-way-out"), menu = j.Shot("04-menu");
  EXPECT_LT(PixelsNear(closed, kTryAgain, kSaveLookColour, 40), kArea(kTryAgain) / 20);
  EXPECT_GT(PixelsNear(wayOut, kTryAgain, kSaveLookColour, 40), kArea(kTryAgain) / 4);
  EXPECT_GT(PixelsNear(wayOut, kBackButton, kBackButtonColour, 40), kArea(kBackButton) / 4);
  EXPECT_GT(ChangedPixels(home, wayOut, kCrownText), 200);  // the counter reads 2 in the battle
  EXPECT_GT(ChangedPixels(wayOut, menu, {0, 0, 1080, 1920}), 1080 * 1920 / 2);
}

TEST(Journey, TheBannersPlayOpensTheAdvertisedGamesStorePage) {
  Journey j("25-house-ad-play");
  j.sandbox().SetEnvironment("BROWSER", "true");  // no browser of the machine's own
  GameRun run = j.Play("25-house-ad-play");
  const std::string link = "Opening link: market://details?id=com.kestrelbay.bramblegate";
  EXPECT_TRUE(LoggedInOrder(run, {"House ad tapped: Bramble Gate", link.c_str()})) << run.log;
  EXPECT_EQ(run.Count(link), 2) << run.log;  // once from the banner, once from the menu's icon
  EXPECT_FALSE(run.Logged("Scene: Liora"));
  EXPECT_TRUE(BannerShown(j.Shot("01-menu")));
  EXPECT_TRUE(BannerShown(j.Shot("02-after")));
}

TEST(Journey, BattleTappedFiveTimesFightsOneBattle) {
  Journey j("21-battle-tapped-five-times");
  GameRun run = j.Play("21-battle-tapped-five-times");
  EXPECT_EQ(run.Count("internet connection!"), 1) << run.log;
  EXPECT_EQ(run.Count("StartAnalayzer"), 1) << run.log;
  EXPECT_EQ(j.Settings().value("crowns", 0), 2);
  Picture home = j.Shot("01-home"), resting = j.Shot("02-resting-submit"),
          again = j.Shot("04-dressing-again");
  // The resting Battle! button is dimmed while judging.
  EXPECT_GT(ChangedPixels(home, resting, kSubmit), kArea(kSubmit) / 4);
  // After the new try no second competitor stands anywhere on the dressing screen.
  EXPECT_LT(ChangedPixels(home, again, kStageArea), kArea(kStageArea) / 100);
  EXPECT_LT(ChangedPixels(home, again, kSubmit), kArea(kSubmit) / 50);
}

TEST(Journey, EscapeInADressUpSceneGoesBackAndInTheMenuQuitsOnTheSecondPress) {
  Journey j("22-escape-goes-back");
  j.WriteSettings({{"ExplainPopUp", 0}});  // seen: back has nothing to close first
  GameRun run = j.Play("22-escape-goes-back");
  EXPECT_TRUE(LoggedInOrder(
      run, {"Scene: Liora", "Scene: Menu", "Back key: press again to leave", "Quit by key"}))
      << run.log;
  EXPECT_FALSE(run.Logged("Quit by script"));
  EXPECT_EQ(run.Count("Quit by key"), 1);
  EXPECT_GT(ChangedPixels(j.Shot("01-liora"), j.Shot("02-menu"), {0, 0, 1080, 1920}),
            1080 * 1920 / 4);
}

TEST(Journey, TwoWaysBackWithinAMinuteShowOneInterstitialUnlessTheCapIsSetToZero) {
  Journey j("15-interstitial-cap");
  GameRun capped = j.Play("15-two-trips-to-the-menu");
  EXPECT_EQ(capped.Count("Interstitial shown (primary)"), 1) << capped.log;
  EXPECT_TRUE(LoggedInOrder(capped, {"Interstitial closed (primary)", "Scene: Liora",
                                     "Interstitial skipped: the last one ended"}))
      << capped.log;
  Picture first = j.Shot("01-first-way-back"), second = j.Shot("02-second-way-back");
  EXPECT_LT(MeanBrightness(first, kCorner), MeanBrightness(second, kCorner) / 2);

  Journey zero("15-interstitial-cap-zero");
  GameRun uncapped =
      zero.Play("15-two-trips-to-the-menu", {"--set", "ads.interstitialMinSeconds=0"});
  EXPECT_EQ(uncapped.Count("Interstitial shown (primary)"), 2) << uncapped.log;
  EXPECT_FALSE(uncapped.Logged("Interstitial skipped"));
  EXPECT_LT(MeanBrightness(zero.Shot("02-second-way-back"), kCorner),
            MeanBrightness(second, kCorner) / 2);
}

TEST(Journey, TheStoredKeyAdsTurnsAdsOffOnARussianDeviceToo) {
  Journey j("16-ads-off-in-russian");
  j.WriteSettings({{"ads", 1}});
  GameRun run = j.Play("16-ads-off-trips-to-the-menu", {"--lang", "ru"});
  EXPECT_TRUE(run.Logged("System language: Russian"));
  EXPECT_EQ(run.Count("Scene: Menu"), 3) << run.log;
  for (const char* network : {"Primary ads:", "Regional ads:", "Consent SDK:", "Interstitial"})
    EXPECT_EQ(run.Count(network), 0) << network << "\n" << run.log;
  for (const char* shot : {"01-first-way-back", "02-second-way-back", "03-menu"}) {
    Picture p = j.Shot(shot);
    EXPECT_FALSE(BannerShown(p)) << shot;
    EXPECT_GT(MeanBrightness(p, kCorner), 300) << shot;
  }
}

TEST(Journey, AFingerWobbling10PixelsStillTapsTheFrontCardOpen) {
  Journey j("17-wobbly-tap");
  GameRun run = j.Play("17-wobbly-tap");
  EXPECT_TRUE(LoggedInOrder(run, {"Scene: Menu", "Scene: Liora"})) << run.log;
  EXPECT_FALSE(run.Logged("Scene: Prom")) << run.log;
  EXPECT_GT(ChangedPixels(j.Shot("01-menu"), j.Shot("02-liora"), {0, 0, 1080, 1920}),
            1080 * 1920 / 4);
}

TEST(Journey, ATapThreeTenthsOfASecondAfterTheRingLooksStillOpensTheFrontCard) {
  Journey j("18-tap-after-the-swipe-settles");
  GameRun run = j.Play("18-tap-after-the-swipe-settles");
  // The front card no longer moves at 5.55 s; the tap comes at 5.85 s.
  EXPECT_LT(ChangedPixels(j.Shot("01-still"), j.Shot("02-still-a-moment-later"), kFrontCard),
            kArea(kFrontCard) / 200);
  EXPECT_TRUE(LoggedInOrder(run, {"Scene: Menu", "Scene: Prom"})) << run.log;
  EXPECT_FALSE(run.Logged("Scene: Liora"));
}

TEST(Journey, TheRatePromptTakesEveryTapUntilItIsAnswered) {
  Journey j("19-rate-prompt-is-modal");
  j.WriteSettings({{"RateCount", 2}, {"AdConsentChoice", 1}, {"ads", 1}});
  GameRun run = j.Play("19-rate-prompt-is-modal");
  EXPECT_TRUE(run.Logged("StartAnalayzer")) << run.log;
  Picture home = j.Shot("01-home"), prompt = j.Shot("02-rate-prompt"),
          under = j.Shot("03-try-again-under-the-prompt"), declined = j.Shot("04-declined"),
          again = j.Shot("05-tried-again");
  // The prompt shows; the tap on Try again under it changed nothing on screen.
  EXPECT_GT(ChangedPixels(home, prompt, kPopUp), kArea(kPopUp) / 2);
  EXPECT_LT(ChangedPixels(prompt, under, {0, 0, 1080, 1920}), 1080 * 1920 / 100);
  // Declined, the prompt is gone and Try again undresses the doll.
  EXPECT_GT(ChangedPixels(under, declined, kPopUp), kArea(kPopUp) / 2);
  EXPECT_LT(ChangedPixels(home, again, kDoll), kArea(kDoll) / 50);
  auto settings = j.Settings();
  EXPECT_EQ(settings.value("RateCount", -1), 0);
  EXPECT_FALSE(settings.contains("HasRated"));
}

TEST(Journey, LooksSavedInLioraAndPromStayInTheirSceneAndEachButtonShowsItsLook) {
  Journey j("23-looks-per-scene");
  j.WriteSettings({{"ads", 1}});
  GameRun run = j.Play("23-looks-per-scene");
  EXPECT_TRUE(LoggedInOrder(run, {"Scene: Liora", "Scene: Menu", "Scene: Prom"})) << run.log;
  DiskFileSystem files(j.sandbox().dataDir().string());
  const auto liora = save::LoadOutfits(files, files.PersistentDataPath() + "/outfits_planner.save");
  const auto prom =
      save::LoadOutfits(files, files.PersistentDataPath() + "/outfits_planner_Prom.save");
  ASSERT_EQ(liora.status, save::LoadStatus::Loaded) << liora.error;
  ASSERT_EQ(prom.status, save::LoadStatus::Loaded) << prom.error;
  ASSERT_EQ(liora.outfits.size(), 1u);
  ASSERT_EQ(prom.outfits.size(), 1u);
  EXPECT_EQ(liora.outfits[0].hairIndex, 2);
  EXPECT_EQ(prom.outfits[0].hairIndex, 3);

  Picture lioraEmpty = j.Shot("01-liora-empty"), lioraSaved = j.Shot("02-liora-saved"),
          promEmpty = j.Shot("03-prom-empty"), promSaved = j.Shot("04-prom-saved");
  // Prom's column starts empty and gets its own button; Liora's button shows her hair.
  EXPECT_GT(ChangedPixels(promEmpty, promSaved, kPromFirstOutfit), kArea(kPromFirstOutfit) / 4);
  EXPECT_GT(ChangedPixels(lioraEmpty, lioraSaved, kFirstOutfit), kArea(kFirstOutfit) / 4);
  EXPECT_GT(PixelsNear(lioraSaved, kFirstOutfitInside, kLioraHair2Colour, 24), 300);
  EXPECT_LT(PixelsNear(lioraEmpty, kFirstOutfitInside, kLioraHair2Colour, 24), 10);

  // The file Liora wrote is still the one a .NET program reads.
  if (auto why = save_test::DotNetPeer::Unavailable()) GTEST_SKIP() << "no .NET peer: " << *why;
  save_test::DotNetPeer peer{std::string(save::kGameLibraryName)};
  std::string output;
  ASSERT_EQ(peer.Run({"read", (j.sandbox().dataDir() / "outfits_planner.save").string()}, output),
            0)
      << peer.Error();
  std::istringstream lines(output);
  int size = 0, capacity = 0, version = 0;
  lines >> size >> capacity >> version;
  ASSERT_EQ(size, 1) << output;
  save::OutfitData read;
  for (auto field : save::kOutfitFields) lines >> read.*field;
  EXPECT_EQ(read, liora.outfits[0]);
}

constexpr Box kPhotoNote{305, 315, 865, 425};  // the note under the title (Top)

std::vector<std::filesystem::path> FilesIn(const std::filesystem::path& folder) {
  std::vector<std::filesystem::path> out;
  std::error_code ec;
  for (const auto& e : std::filesystem::directory_iterator(folder, ec)) out.push_back(e.path());
  return out;
}

TEST(Journey, TheCameraKeepsAPhotoOfTheLookWithoutTheControlsAndTheQuestionMarkExplains) {
  Journey j("25-photo");
  j.WriteSettings({{"ads", 1}, {"ExplainPopUp", 0}});
  const std::filesystem::path pictures = j.sandbox().dataDir().parent_path() / "Pictures";
  GameRun run = j.Play("25-photo", {"--pictures-dir", pictures.string()});
  const std::vector<std::filesystem::path> photos = FilesIn(pictures);
  ASSERT_EQ(photos.size(), 1u) << run.log;
  const std::string name = photos[0].filename().string();
  EXPECT_TRUE(name.starts_with("look-") && name.ends_with(".png")) << name;
  EXPECT_TRUE(run.Logged("Photo saved: " + photos[0].string())) << run.log;
  std::filesystem::copy_file(photos[0], j.gallery() / "photo.png",
                             std::filesystem::copy_options::overwrite_existing);
  std::optional<Picture> photo = ReadPng(photos[0].string());
  ASSERT_TRUE(photo);
  EXPECT_EQ(photo->width, 1080);
  EXPECT_EQ(photo->height, 1920);

  Picture dressed = j.Shot("01-dressed");
  // The look as the screen shows it, without the round buttons, the save control or the lists.
  EXPECT_LT(ChangedPixels(dressed, *photo, kDoll), kArea(kDoll) / 20);
  EXPECT_GT(PixelsNear(dressed, kBackButton, kBackButtonColour, 30), kArea(kBackButton) / 4);
  EXPECT_EQ(PixelsNear(*photo, kBackButton, kBackButtonColour, 30), 0);
  EXPECT_GT(PixelsNear(dressed, SaveLook(Screen{}, false), kSaveLookColour, 30), 1000);
  EXPECT_EQ(PixelsNear(*photo, SaveLook(Screen{}, false), kSaveLookColour, 30), 0);
  const Box lists{0, 1270, 1080, 1640};
  EXPECT_GT(ChangedPixels(dressed, *photo, lists), kArea(lists) / 4);

  EXPECT_GT(MeanBrightness(j.Shot("02-flash"), {0, 0, 1080, 1700}),
            MeanBrightness(dressed, {0, 0, 1080, 1700}) + 60);
  Picture note = j.Shot("03-note"), noteGone = j.Shot("04-note-gone");
  EXPECT_GT(ChangedPixels(dressed, note, kPhotoNote), kArea(kPhotoNote) / 3);
  EXPECT_LT(ChangedPixels(dressed, noteGone, kPhotoNote), kArea(kPhotoNote) / 20);
  EXPECT_GT(ChangedPixels(noteGone, j.Shot("05-explained"), kExplain), kArea(kExplain) / 5);
  EXPECT_LT(ChangedPixels(noteGone, j.Shot("06-explanation-gone"), kExplain), kArea(kExplain) / 20);
}

TEST(Journey, APhotoThatCannotBeWrittenIsToldAndTheGameGoesOn) {
  Journey j("25-photo-fails");
  j.WriteSettings({{"ads", 1}, {"ExplainPopUp", 0}});
  // A file where the folder would be: no folder can be made there, whoever runs the game.
  const std::filesystem::path blocked = j.sandbox().dataDir().parent_path() / "not-a-folder";
  std::ofstream(blocked) << "a file";
  j.AllowErrorsWith("Photo not saved");
  GameRun run = j.Play("25-photo-fails", {"--pictures-dir", (blocked / "Pictures").string()});
  EXPECT_TRUE(
      run.Logged("Photo not saved: cannot make the folder " + (blocked / "Pictures").string()))
      << run.log;
  Picture home = j.Shot("01-home"), note = j.Shot("02-note"), gone = j.Shot("03-note-gone");
  EXPECT_GT(ChangedPixels(home, note, kPhotoNote), kArea(kPhotoNote) / 3);
  EXPECT_LT(ChangedPixels(home, gone, kPhotoNote), kArea(kPhotoNote) / 20);
}

TEST(Journey, ALookThatCouldNotBeSavedIsToldAndDoesNotComeBackWithTheNextSave) {
  Journey j("24-save-fails");
  j.WriteSettings({{"ads", 1}});
  // The disk is full for the save file's temporary file only.
  j.sandbox().SetEnvironment("LD_PRELOAD", FULL_DISK);
  j.sandbox().SetEnvironment("FULL_DISK_NAMES", "outfits_planner.save.tmp");
  // The sanitizer runtime otherwise insists on being loaded first.
  j.sandbox().SetEnvironment("ASAN_OPTIONS", "verify_asan_link_order=0:detect_leaks=0");
  j.AllowErrorsWith("Outfits not saved");
  GameRun failed = j.Play("24-save-fails");
  EXPECT_TRUE(failed.Logged("Outfits not saved")) << failed.log;
  EXPECT_TRUE(failed.Logged("No space left on device")) << failed.log;
  Picture home = j.Shot("01-home"), note = j.Shot("02-note"), gone = j.Shot("03-note-gone");
  EXPECT_GT(ChangedPixels(home, note, kFailureNote), kArea(kFailureNote) / 3);
  EXPECT_GT(ChangedPixels(note, gone, kFailureNote), kArea(kFailureNote) / 3);
  EXPECT_LT(ChangedPixels(home, note, kFirstOutfit), kArea(kFirstOutfit) / 10) << "no button";

  j.sandbox().ClearEnvironment();
  GameRun saved = j.Play("24-save-again");
  ASSERT_EQ(j.Outfits().size(), 1u);
  EXPECT_EQ(j.Outfits()[0].hairIndex, 3);
  Picture after = j.Shot("04-saved");
  EXPECT_GT(ChangedPixels(home, after, kFirstOutfit), kArea(kFirstOutfit) / 4);
  EXPECT_LT(ChangedPixels(home, after, kSecondOutfit), kArea(kSecondOutfit) / 10);
}

TEST(Journey, AHundredThousandSavedLooksScrollTapAndDeleteLikeAFew) {
  Journey j("25-many-looks");
  j.WriteSettings({{"ads", 1}});
  // Look n differs from its neighbours in hair and dress, and its outfitIndex is n.
  std::vector<save::OutfitData> looks(100000);
  for (int n = 0; n < static_cast<int>(looks.size()); ++n) {
    looks[n].hairIndex = n % 7;
    looks[n].dressIndex = 1 + n % 6;
    looks[n].skinIndex = n % 2;
    looks[n].outfitIndex = n;
  }
  std::string error;
  DiskFileSystem files(j.dataDir().string());
  ASSERT_TRUE(
      save::SaveOutfits(files, files.PersistentDataPath() + "/outfits_planner.save", looks, error))
      << error;

  GameRun run = j.Play("25-many-looks");
  EXPECT_TRUE(run.Logged("Scene: Liora")) << run.log;
  const std::vector<save::OutfitData> left = j.Outfits();
  ASSERT_EQ(left.size(), looks.size() - 1);
  EXPECT_EQ(left[5000], looks[5000]);
  EXPECT_EQ(left[5001], looks[5002]) << "look 5001 is the one deleted";
  EXPECT_EQ(left.back(), looks.back());

  Picture first = j.Shot("01-first-looks"), far = j.Shot("02-far-down"),
          worn = j.Shot("03-look-5000-worn"), deleted = j.Shot("04-look-5001-deleted");
  const Box column = OutfitColumn({1080, 1920});
  EXPECT_GT(ChangedPixels(first, far, column), kArea(column) / 20) << "other looks came into view";
  EXPECT_GT(ChangedPixels(far, worn, kDoll), 2000) << "look 5000 is on the doll";
  const Box below{column.x0, column.y0 + 12 + kOutfitStride, column.x1, column.y1};
  EXPECT_GT(ChangedPixels(worn, deleted, below), kArea(below) / 40)
      << "the looks below moved up a place";
}
