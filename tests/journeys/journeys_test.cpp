// A player's journeys through the real game, offscreen and scripted (seeded, steady frames),
// checked by the log, the stored settings, the outfit save file and the screenshots.

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "Journey.h"
#include "peer/DotNetPeer.h"
#include "save/OutfitFile.h"
#include "save/OutfitStore.h"

namespace {

// Screen regions, in top-left pixels of the 1080 x 1920 screen.
constexpr Box kDoll{330, 230, 750, 1150};          // the single doll at home
constexpr Box kExplain{180, 1350, 900, 1610};      // the first visit's explanation
constexpr Box kCoupleDolls{240, 230, 900, 1150};   // the girl and the boy at home
constexpr Box kCrownText{260, 55, 390, 145};       // the crown counter of the top bar
constexpr Box kPopUp{200, 560, 880, 1360};         // the win pop-up
constexpr Box kNotice{160, 550, 920, 970};         // the no-internet notice
constexpr Box kCorner{0, 1640, 120, 1760};         // a corner the overlays darken
// The box holds 200 x 90 = 18,000 pixels, and BannerShown asks for more than 3,000 of them in the
// pill's colour, a sixth. Moving or resizing the box means weighing that number again.
constexpr Box kBannerPill{830, 1800, 1030, 1890};  // the "Play" pill of an ad banner
constexpr Box kOutfits{895, 460, 1065, 1140};      // the planner's outfit buttons
constexpr Box kThirdOutfit{905, 800, 1055, 950};
constexpr Box kFirstOutfit{920, 480, 1055, 610};
// Lies wholly inside kFirstOutfit and holds 90 x 100 = 9,000 pixels. Hair colour is counted here,
// so that the frame around the button adds nothing to the count.
constexpr Box kFirstOutfitInside{940, 500, 1030, 600};  // within the column's frame
constexpr Box kSecondOutfit{920, 645, 1055, 775};
constexpr Box kPromFirstOutfit{25, 480, 160, 610};
constexpr Box kFailureNote{200, 1040, 880, 1140};  // the note about a save that failed
constexpr Box kMusicButton{180, 40, 320, 180};
constexpr Box kFrontCard{340, 560, 740, 1300};
constexpr Box kSubmit{790, 1225, 1030, 1290};    // Battle! of the Liora layout
constexpr Box kStageArea{0, 160, 1080, 1280};    // everything between the top bar and the tabs
// The two save boxes mirror each other across the 1080-pixel width: 1080 - 1040 = 40 and 1080 -
// 920 = 160. A change to one needs the same change to the other.
constexpr Box kSaveLookLeft{40, 260, 160, 380};  // the save control of the mirrored layout
constexpr Box kSaveLookRight{920, 260, 1040, 380};
// The order matters: the test that kills the game takes index 0 as the music switch and index 1 as
// a switch its script leaves alone.
constexpr Box kToggles[] = {{660, 760, 860, 860}, {660, 910, 860, 1010}, {660, 1060, 860, 1160}};
// Pixels in a box, the base of nearly every threshold below. kDoll is 420 x 920 = 386,400 pixels,
// so "a fifth of the doll" is 77,280. A divided area keeps a threshold in step when its box is
// resized, while thresholds written as plain numbers must be adjusted by hand.
constexpr int kArea(Box b) {
  return (b.x1 - b.x0) * (b.y1 - b.y0);
}

constexpr Box kBackButton{30, 50, 130, 150};    // the top bar's back button
constexpr Box kTryAgain{330, 1580, 750, 1720};  // the try-again button
constexpr const char* kBannerPillColour = "#ffe09a";
constexpr const char* kLioraHair2Colour = "#b59cff";  // the lilac of Liora's second hair
constexpr const char* kBackButtonColour = "#8f74dc";  // the purple of the round buttons
constexpr const char* kSaveLookColour = "#60c4b0";    // the teal of the save control

// Counts the pill's colour within a tolerance of 40 instead of comparing two shots, so a single
// picture is enough to tell whether a banner is up.
bool BannerShown(const Picture& p) {
  return PixelsNear(p, kBannerPill, kBannerPillColour, 40) > 3000;
}

}  // namespace

// Starts with no stored settings, so the consent dialog has to come up. The log gives the order of
// events, the settings show what was kept, and the shots show what the player saw.
TEST(Journey, FirstLaunchFromTheSplashThroughTheConsentAndTheMenuIntoLiora) {
  Journey j("01-first-launch");
  GameRun run = j.Play("01-first-launch");
  EXPECT_TRUE(
      LoggedInOrder(run, {"Scene: Splash", "Consent dialog shown", "Scene: Menu",
                          "Consent accepted", "Adapter: HouseAds is initialized.", "Scene: Liora"}))
      << run.log;
  // Counted apart from the order above, so that opening the scene a second time also fails the
  // test.
  EXPECT_EQ(run.Count("Scene: Liora"), 1);
  auto settings = j.Settings();
  // The fallback -1 differs from the expected 1, so a key that was never written fails here. The
  // other settings checks pick their fallbacks in the same way.
  EXPECT_EQ(settings.value("AdConsentChoice", -1), 1);
  EXPECT_EQ(settings.value("crowns", 0), 1);
  EXPECT_TRUE(settings.contains("ExplainPopUp"));  // the first visit's explanation was shown

  Picture splash = j.Shot("01-splash"), consent = j.Shot("02-consent"), menu = j.Shot("03-menu"),
          liora = j.Shot("04-liora"), settled = j.Shot("05-liora-settled");
  // The dialog comes with the first frames and its backdrop darkens the screen under it; the
  // menu after the answer is bright.
  EXPECT_LT(MeanBrightness(splash, kCorner), MeanBrightness(menu, kCorner) / 2);
  EXPECT_LT(MeanBrightness(consent, kCorner), MeanBrightness(menu, kCorner) / 2);
  // A quarter of the 2,073,600 screen pixels, 518,400, has to differ, which a small change such as
  // the banner alone cannot reach.
  EXPECT_GT(ChangedPixels(menu, liora, {0, 0, 1080, 1920}), 1080 * 1920 / 4);
  // The explanation covers the item lists first and is gone 3.2 s later.
  EXPECT_GT(ChangedPixels(liora, settled, kExplain), kArea(kExplain) / 5);
  EXPECT_TRUE(BannerShown(menu));
  EXPECT_TRUE(BannerShown(settled));
}

TEST(Journey, EightCategoriesWinTheBattleTheCrownsAreStoredAndShownAndOkCountsARating) {
  Journey j("02-dress-and-win");
  GameRun run = j.Play("02-dress-and-win");
  EXPECT_TRUE(LoggedInOrder(run, {"Scene: Liora", "internet connection!", "StartAnalayzer"}));
  auto settings = j.Settings();
  // One crown to start with, one for the win.
  EXPECT_EQ(settings.value("crowns", 0), 2);
  EXPECT_EQ(settings.value("RateCount", 0), 1);

  Picture home = j.Shot("01-home"), dressed = j.Shot("02-dressed"), winner = j.Shot("05-winner"),
          popUp = j.Shot("06-win-popup"), afterOk = j.Shot("07-after-ok"),
          interstitial = j.Shot("08-interstitial"), again = j.Shot("09-crowns-shown");
  // The first half of a pair: dressing changes over a fifth of the doll's box. The last check of
  // this test allows under a fiftieth, 7,728 pixels, between the first shot and the doll undressed
  // again.
  EXPECT_GT(ChangedPixels(home, dressed, kDoll), kArea(kDoll) / 5);
  EXPECT_GT(ChangedPixels(winner, popUp, kPopUp), kArea(kPopUp) / 2);
  EXPECT_GT(ChangedPixels(popUp, afterOk, kPopUp), kArea(kPopUp) / 2);  // OK closed it
  EXPECT_LT(MeanBrightness(interstitial, kCorner), MeanBrightness(home, kCorner) / 2);
  // Back at the wardrobe the counter reads 2 instead of 1; the doll is undressed again.
  EXPECT_GT(ChangedPixels(home, again, kCrownText), 200);
  EXPECT_LT(ChangedPixels(home, again, kDoll), kArea(kDoll) / 50);
}

TEST(Journey, APoorLookLosesAndTryAgainUndressesTheDollAndShowsAnInterstitial) {
  Journey j("03-lose-and-try-again");
  GameRun run = j.Play("03-lose-and-try-again");
  EXPECT_TRUE(LoggedInOrder(run, {"StartAnalayzer", "Liora", "Primary ads: ShowInterstitial",
                                  "Interstitial shown (primary)", "Interstitial closed (primary)",
                                  "Primary ads: LoadInterstitial", "Scene: Menu"}))
      << run.log;
  auto settings = j.Settings();
  EXPECT_EQ(settings.value("crowns", 0), 1);  // no crown for a loss
  // The key must be absent, not merely 0: it is stored when a win's pop-up is answered with OK,
  // and this journey has no win.
  EXPECT_FALSE(settings.contains("RateCount"));

  Picture home = j.Shot("01-home"), oneItem = j.Shot("02-one-item"), lost = j.Shot("03-lost"),
          interstitial = j.Shot("04-interstitial"), reset = j.Shot("05-reset");
  // A plain count and not a share of the box, since one item covers far less of the doll than a
  // full outfit.
  EXPECT_GT(ChangedPixels(home, oneItem, kDoll), 2000);
  EXPECT_GT(ChangedPixels(home, lost, {0, 0, 1080, 1920}), 1080 * 1920 / 2);  // the face-off
  EXPECT_LT(MeanBrightness(interstitial, kCorner), MeanBrightness(home, kCorner) / 2);
  // Compares with the shot from before the item was put on, so an item left on the doll after Try
  // again would show up as a difference.
  EXPECT_LT(ChangedPixels(home, reset, kDoll), kArea(kDoll) / 50);
  // The back button shows with the result, above the face-off.
  EXPECT_GT(PixelsNear(lost, kBackButton, kBackButtonColour, 40), kArea(kBackButton) / 4);
}

TEST(Journey, AnOfflineSubmitShowsTheNoticeAndItsOkClosesIt) {
  Journey j("04-offline-submit");
  GameRun run = j.Play("04-offline-submit", {"--offline"});
  EXPECT_TRUE(run.Logged("Network: not reachable"));
  // In an online battle this line is logged before "StartAnalayzer". With neither of them in the
  // log, the submit stopped at the connection check and no judging began.
  EXPECT_FALSE(run.Logged("internet connection!"));
  EXPECT_FALSE(run.Logged("StartAnalayzer"));
  Picture home = j.Shot("01-home"), notice = j.Shot("02-notice"), closed = j.Shot("03-closed");
  EXPECT_GT(ChangedPixels(home, notice, kNotice), kArea(kNotice) / 2);
  // Held against the shot from before the notice, so the check asks for the same screen back and
  // not only for the notice to be gone. The limit is 760 x 420 / 100 = 3,192 pixels.
  EXPECT_LT(ChangedPixels(home, closed, kNotice), kArea(kNotice) / 100);
}

TEST(Journey, ThreeSavedLooksLessTheDeletedOneComeBackAfterARelaunch) {
  Journey j("05-planner");
  j.Play("05-planner-save");
  // Reads the stored outfits again at each call, so the same lambda serves before and after the
  // relaunch. The hair index tells the looks apart, and the list keeps the stored order.
  auto hairs = [&] {
    std::vector<int> out;
    for (const save::OutfitData& o : j.Outfits()) out.push_back(o.hairIndex);
    return out;
  };
  // Three looks were saved and the second deleted, so the first and the third remain, in that
  // order. A wrong look deleted or a changed order gives a different list.
  EXPECT_EQ(hairs(), (std::vector<int>{2, 4}));
  Picture three = j.Shot("01-three-looks"), two = j.Shot("02-second-deleted");
  // With two looks left the third slot loses its button, which shows that the column closed up and
  // that the deletion reached the screen as well as the file.
  EXPECT_GT(ChangedPixels(three, two, kThirdOutfit), kArea(kThirdOutfit) / 4);

  GameRun second = j.Play("05-planner-relaunch");
  // Both runs share the journey's data folder. The consent given in the first run therefore still
  // counts, and the outfits it saved are the ones loaded here.
  EXPECT_FALSE(second.Logged("Consent dialog shown"));
  EXPECT_FALSE(second.Logged("Outfits not loaded"));
  EXPECT_EQ(hairs(), (std::vector<int>{2, 4}));  // loading and wearing change nothing stored
  Picture relaunched = j.Shot("03-relaunched"), worn = j.Shot("04-first-look-worn");
  // The column after the relaunch is held against the one left by the deletion, not against the
  // one with three looks. The limit is a hundredth of 170 x 680, or 1,156 pixels.
  EXPECT_LT(ChangedPixels(two, relaunched, kOutfits), kArea(kOutfits) / 100);
  EXPECT_GT(ChangedPixels(relaunched, worn, kDoll), 2000);
}

TEST(Journey, TheCoupleDressedInEveryCategoryWins) {
  Journey j("06-couple");
  GameRun run = j.Play("06-couple-wins");
  EXPECT_TRUE(LoggedInOrder(run, {"Scene: Couple", "StartAnalayzer"})) << run.log;
  EXPECT_FALSE(run.Logged("Scene: Liora"));
  auto settings = j.Settings();
  // One crown to start with and one for the win, the same sum as in the Liora battle.
  EXPECT_EQ(settings.value("crowns", 0), 2);
  EXPECT_EQ(settings.value("RateCount", 0), 1);
  Picture home = j.Shot("02-home"), dressed = j.Shot("03-dressed"), popUp = j.Shot("05-win-popup");
  EXPECT_GT(ChangedPixels(home, dressed, kCoupleDolls), kArea(kCoupleDolls) / 5);
  EXPECT_GT(ChangedPixels(j.Shot("04-face-off"), popUp, kPopUp), kArea(kPopUp) / 2);
}

TEST(Journey, ASwipeTurnsTheRingToPromAndItsFrontCardOpensIt) {
  Journey j("07-prom");
  GameRun run = j.Play("07-prom-by-swipe");
  EXPECT_TRUE(LoggedInOrder(run, {"Scene: Menu", "Scene: Prom"})) << run.log;
  EXPECT_FALSE(run.Logged("Scene: Liora"));
  Picture menu = j.Shot("01-menu"), turned = j.Shot("02-prom-in-front"), prom = j.Shot("03-prom");
  // Proof that the swipe itself turned the ring: the front card's box changes by more than half
  // while the menu is still on screen, before the tap that opens the scene.
  EXPECT_GT(ChangedPixels(menu, turned, kFrontCard), kArea(kFrontCard) / 2);
  // The mirrored layout has its save control on the left, where Liora has her tools.
  EXPECT_GT(PixelsNear(prom, kSaveLookLeft, kSaveLookColour, 40), kArea(kSaveLookLeft) / 3);
  // The counterpart of the check above. Each box has 14,400 pixels: the left one needs over 4,800
  // in the control's colour and the right one must stay under 720, so a layout that is not
  // mirrored fails both.
  EXPECT_LT(PixelsNear(prom, kSaveLookRight, kSaveLookColour, 40), kArea(kSaveLookRight) / 20);
}

TEST(Journey, SettingsSwitchesPersistAcrossARelaunch) {
  Journey j("08-settings");
  j.Play("08-settings-switch");
  // Each fallback is the opposite of the value expected, so a switch that was never stored fails.
  // The two mute keys read 1 when off, while the vibration key reads 0 when off.
  auto expectOff = [&] {
    auto settings = j.Settings();
    EXPECT_EQ(settings.value("MusicMuted", 0), 1);
    EXPECT_EQ(settings.value("EffectsMuted", 0), 1);
    EXPECT_EQ(settings.value("VibrationEnabled", 1), 0);
  };
  // Called before and after the relaunch: the first call shows that the switches were stored, the
  // second that starting the game again did not put the defaults back.
  expectOff();
  j.Play("08-settings-relaunch");
  expectOff();
  Picture on = j.Shot("01-settings-on"), off = j.Shot("02-settings-off"),
          relaunched = j.Shot("04-settings-relaunched");
  // Each box is 200 x 100 = 20,000 pixels. Flipping a switch must change over 2,500 of them, and
  // the relaunched screen may differ from the switched-off one by fewer than 200.
  for (const Box& toggle : kToggles) {
    EXPECT_GT(ChangedPixels(on, off, toggle), kArea(toggle) / 8);
    EXPECT_LT(ChangedPixels(off, relaunched, toggle), kArea(toggle) / 100);
  }
}

TEST(Journey, TheMusicButtonSilencesTheGameAndStaysOffAfterARelaunch) {
  Journey j("09-music-button");
  j.Play("09-music-button");
  // This button has its own key, "Muted", apart from the "MusicMuted" and "EffectsMuted" of the
  // settings switches.
  EXPECT_EQ(j.Settings().value("Muted", 0), 1);
  j.Play("09-music-relaunch");
  EXPECT_EQ(j.Settings().value("Muted", 0), 1);
  Picture menu = j.Shot("01-menu"), muted = j.Shot("02-muted"),
          relaunched = j.Shot("03-relaunched");
  EXPECT_GT(ChangedPixels(menu, muted, kMusicButton), 300);
  EXPECT_LT(ChangedPixels(muted, relaunched, kMusicButton), 20);
}

TEST(Journey, ARussianDeviceUsesTheRegionalNetworkOnly) {
  Journey j("10-regional-ads");
  GameRun run = j.Play("10-regional-ads", {"--lang", "ru"});
  EXPECT_TRUE(run.Logged("System language: Russian")) << run.log;
  EXPECT_FALSE(run.Logged("Consent dialog shown"));
  // Counting a line's prefix covers whatever follows it, so a single call of any kind to the
  // primary network fails the test.
  EXPECT_EQ(run.Count("Primary ads:"), 0) << run.log;
  EXPECT_EQ(run.Count("Consent SDK:"), 0) << run.log;
  EXPECT_TRUE(LoggedInOrder(
      run, {"Regional ads: CreateBanner", "Regional ads: LoadBanner", "Regional ads: ShowBanner"}))
      << run.log;
  EXPECT_TRUE(LoggedInOrder(
      run, {"Regional ads: LoadInterstitial", "StartAnalayzer", "Regional ads: ShowInterstitial",
            "Interstitial shown (regional)", "Interstitial closed (regional)"}))
      << run.log;
  // No dialog was shown, so no answer may be stored either. A stored choice would mean that
  // consent was recorded without being asked for.
  EXPECT_FALSE(j.Settings().contains("AdConsentChoice"));
  Picture menu = j.Shot("01-menu"), home = j.Shot("02-home");
  EXPECT_TRUE(BannerShown(menu));
  EXPECT_TRUE(BannerShown(home));
  EXPECT_LT(MeanBrightness(j.Shot("03-interstitial"), kCorner), MeanBrightness(home, kCorner) / 2);
}

TEST(Journey, TheStoredKeyAdsTurnsEveryAdOff) {
  Journey j("11-ads-turned-off");
  // Written before the game starts, so the very first launch already finds it. The value 1 turns
  // ads off.
  j.WriteSettings({{"ads", 1}});
  GameRun run = j.Play("11-ads-turned-off");
  // "Interstitial" alone matches the shown, closed and skipped lines alike, so even an
  // interstitial that was considered and then held back counts as a failure.
  for (const char* network : {"Primary ads:", "Regional ads:", "Consent SDK:", "Interstitial",
                              "Consent dialog", "Adapter:"})
    EXPECT_EQ(run.Count(network), 0) << network << "\n" << run.log;
  EXPECT_TRUE(run.Logged("StartAnalayzer"));  // the battle itself was played
  EXPECT_EQ(j.Settings().value("ads", 0), 1);
  Picture menu = j.Shot("01-menu"), home = j.Shot("02-home"), after = j.Shot("03-after-try-again");
  // One shot each from the menu, the wardrobe and the wardrobe after Try again, the points where
  // the other journeys show a banner or an interstitial.
  for (const Picture* p : {&menu, &home, &after}) EXPECT_FALSE(BannerShown(*p));
  EXPECT_GT(MeanBrightness(after, kCorner), 300);  // no overlay darkens the wardrobe
}

TEST(Journey, ASwitchFlippedOneFrameBeforeTheProcessIsKilledIsThereAtRelaunch) {
  Journey j("12-killed-after-a-switch");
  // The expected exit status is 128 + 9 = 137, the usual shell form for a process ended by signal
  // 9, SIGKILL. Such a process gets no chance to write anything on its way out.
  GameRun killed = j.Play("12-killed-after-a-switch", {}, 128 + 9);
  EXPECT_TRUE(LoggedInOrder(killed, {"Consent accepted", "Killed by script"})) << killed.log;
  EXPECT_FALSE(killed.Logged("Frames:"));  // no clean quit ran
  // Read before the relaunch, so the values can only come from what the killed process had already
  // put on disk.
  auto settings = j.Settings();
  EXPECT_EQ(settings.value("MusicMuted", 0), 1);
  EXPECT_EQ(settings.value("AdConsentChoice", -1), 1);

  GameRun relaunched = j.Play("12-relaunch-after-the-kill");
  EXPECT_FALSE(relaunched.Logged("Consent dialog shown"));
  // The relaunched screen shows the switch as it was killed: one tap turns the music back on.
  Picture off = j.Shot("01-settings-relaunched"), on = j.Shot("02-music-on-again");
  EXPECT_GT(ChangedPixels(off, on, kToggles[0]), kArea(kToggles[0]) / 8);
  // The switch that was not tapped serves as a control: it shows that the change above belongs to
  // the music switch and not to the whole screen.
  EXPECT_LT(ChangedPixels(off, on, kToggles[1]), kArea(kToggles[1]) / 100);
  EXPECT_EQ(j.Settings().value("MusicMuted", 1), 0);
}

TEST(Journey, OneStoredKeyWithoutAnIntegerLosesOnlyThatKey) {
  Journey j("13-one-bad-key");
  // Three good integers and one boolean. JSON keeps true apart from 1, so only "ads" has the wrong
  // type, and the three others must come through unchanged.
  j.WriteSettings({{"crowns", 7}, {"HasRated", 1}, {"AdConsentChoice", 1}, {"ads", true}});
  GameRun run = j.Play("13-one-bad-key");
  EXPECT_TRUE(run.Logged("key 'ads' does not hold an integer")) << run.log;
  // Follows from the consent key being kept. If one bad key threw the whole file away, the dialog
  // would be back and the seven crowns gone.
  EXPECT_FALSE(run.Logged("Consent dialog shown"));
  auto settings = j.Settings();
  EXPECT_EQ(settings.value("crowns", 0), 7);
  EXPECT_EQ(settings.value("HasRated", 0), 1);
  EXPECT_EQ(settings.value("AdConsentChoice", -1), 1);
  EXPECT_FALSE(settings.contains("ads"));
  // Has to be loaded before the second run, which plays the same script and so writes its own
  // 01-home.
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
  // Starts as npos, the value that also means "nothing but silence". An empty recording therefore
  // looks silent, and callers have to check bytes before they trust this field.
  size_t firstSound = std::string::npos;
};
// Plays a script with SDL's disk driver in place of a sound card and reads back what was written.
// The environment must be set before Play, because the game picks its audio driver when it starts.
DiskAudio PlayWithDiskAudio(Journey& j, const std::string& script) {
  // Static, so the number goes on rising from call to call. The muted and the unmuted run get
  // separate files, and neither can be read in place of the other.
  static int runs = 0;
  const std::filesystem::path file = j.gallery() / ("audio-" + std::to_string(++runs) + ".raw");
  j.sandbox().SetEnvironment("SDL_AUDIODRIVER", "disk");
  j.sandbox().SetEnvironment("SDL_DISKAUDIOFILE", file.string());
  j.Play(script);
  // A file that is missing or cannot be opened raises no error here: the string stays empty and
  // bytes is 0, which the callers' size checks catch.
  std::ifstream in(file, std::ios::binary);
  const std::string samples((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  DiskAudio out;
  out.bytes = samples.size();
  // Silence is taken to be zero bytes, so a single non-zero byte counts as sound, and its offset
  // tells how early it came.
  out.firstSound = samples.find_first_not_of('\0');
  return out;
}
}  // namespace

TEST(Journey, AMutedLaunchIsSilentFromTheFirstSample) {
  Journey j("14-muted-launch");
  // The same launch unmuted is heard, so the driver does record the game.
  const DiskAudio heard = PlayWithDiskAudio(j, "14-muted-launch");
  // By its own message 44,100 bytes are a quarter second, which makes 176,400 bytes a second. An
  // ASSERT, since the search for sound means nothing on a recording that is too short.
  ASSERT_GT(heard.bytes, 44100u) << "less than a quarter second of audio was written";
  EXPECT_NE(heard.firstSound, std::string::npos);

  j.WriteSettings({{"Muted", 1}, {"AdConsentChoice", 1}});
  const DiskAudio muted = PlayWithDiskAudio(j, "14-muted-launch");
  ASSERT_GT(muted.bytes, 44100u);
  // Even a brief sound before the mute takes hold would fail, and the offset printed below shows
  // how far into the recording it came.
  EXPECT_EQ(muted.firstSound, std::string::npos)
      << "sound at byte " << muted.firstSound << " of " << muted.bytes;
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
  // Try again has the same teal as the save control, hence the shared colour. Of the box's 58,800
  // pixels fewer than 2,940 may match just after the pop-up closes, and more than 14,700 must
  // match later: the button is not there yet and then arrives.
  EXPECT_LT(PixelsNear(closed, kTryAgain, kSaveLookColour, 40), kArea(kTryAgain) / 20);
  EXPECT_GT(PixelsNear(wayOut, kTryAgain, kSaveLookColour, 40), kArea(kTryAgain) / 4);
  EXPECT_GT(PixelsNear(wayOut, kBackButton, kBackButtonColour, 40), kArea(kBackButton) / 4);
  EXPECT_GT(ChangedPixels(home, wayOut, kCrownText), 200);  // the counter reads 2 in the battle
  EXPECT_GT(ChangedPixels(wayOut, menu, {0, 0, 1080, 1920}), 1080 * 1920 / 2);
}

TEST(Journey, BattleTappedFiveTimesFightsOneBattle) {
  Journey j("21-battle-tapped-five-times");
  GameRun run = j.Play("21-battle-tapped-five-times");
  // Both lines are counted because either could repeat alone: one marks the connection check, the
  // other the start of judging. Five taps must yield one of each.
  EXPECT_EQ(run.Count("internet connection!"), 1) << run.log;
  EXPECT_EQ(run.Count("StartAnalayzer"), 1) << run.log;
  // One to start with plus one for the win. A second battle won by the extra taps would make it 3.
  EXPECT_EQ(j.Settings().value("crowns", 0), 2);
  Picture home = j.Shot("01-home"), resting = j.Shot("02-resting-submit"),
          again = j.Shot("04-dressing-again");
  // The resting Battle! button is dimmed while judging.
  EXPECT_GT(ChangedPixels(home, resting, kSubmit), kArea(kSubmit) / 4);
  // After the new try no second competitor stands anywhere on the dressing screen.
  EXPECT_LT(ChangedPixels(home, again, kStageArea), kArea(kStageArea) / 100);
  EXPECT_LT(ChangedPixels(home, again, kSubmit), kArea(kSubmit) / 50);
}

TEST(Journey, EscapeInADressUpSceneGoesBackAndInTheMenuQuits) {
  Journey j("22-escape-goes-back");
  GameRun run = j.Play("22-escape-goes-back");
  EXPECT_TRUE(LoggedInOrder(run, {"Scene: Liora", "Scene: Menu", "Quit by key"})) << run.log;
  // If Escape had failed to quit from the menu, the script would have had to end the run, so this
  // line must be missing.
  EXPECT_FALSE(run.Logged("Quit by script"));
  // Exactly one quit: the Escape pressed in Liora went back to the menu and was not taken as a
  // quit as well.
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
  // Both shots are taken at the same point of the two trips, so the bright second one is the
  // measure for the first, which an interstitial darkens.
  EXPECT_LT(MeanBrightness(first, kCorner), MeanBrightness(second, kCorner) / 2);

  // A separate journey with its own name, so the second run starts without the first one's stored
  // data, and its shots, which have the same names, do not replace those still needed for
  // comparison.
  Journey zero("15-interstitial-cap-zero");
  GameRun uncapped =
      zero.Play("15-two-trips-to-the-menu", {"--set", "ads.interstitialMinSeconds=0"});
  EXPECT_EQ(uncapped.Count("Interstitial shown (primary)"), 2) << uncapped.log;
  EXPECT_FALSE(uncapped.Logged("Interstitial skipped"));
  // The bright measure comes from the capped run. Both runs play the same script, so the only
  // difference at this point should be the second interstitial.
  EXPECT_LT(MeanBrightness(zero.Shot("02-second-way-back"), kCorner),
            MeanBrightness(second, kCorner) / 2);
}

TEST(Journey, TheStoredKeyAdsTurnsAdsOffOnARussianDeviceToo) {
  Journey j("16-ads-off-in-russian");
  j.WriteSettings({{"ads", 1}});
  GameRun run = j.Play("16-ads-off-trips-to-the-menu", {"--lang", "ru"});
  EXPECT_TRUE(run.Logged("System language: Russian"));
  // Once at the start and once for each of the two ways back. This proves that the trips took
  // place, without which the zero counts below would say nothing.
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
  // A wobble taken for a swipe would turn the ring and open another card, so Prom in the log means
  // the tap was misread.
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
  // The count starts at 2, so the one win in this script is enough to bring up the prompt. Ads are
  // off and consent is answered, which leaves the prompt as the only thing lying over the screen.
  j.WriteSettings({{"RateCount", 2}, {"AdConsentChoice", 1}, {"ads", 1}});
  GameRun run = j.Play("19-rate-prompt-is-modal");
  EXPECT_TRUE(run.Logged("StartAnalayzer")) << run.log;
  Picture home = j.Shot("01-home"), prompt = j.Shot("02-rate-prompt"),
          under = j.Shot("03-try-again-under-the-prompt"), declined = j.Shot("04-declined"),
          again = j.Shot("05-tried-again");
  // The prompt shows; the tap on Try again under it changed nothing on screen.
  EXPECT_GT(ChangedPixels(home, prompt, kPopUp), kArea(kPopUp) / 2);
  // Compared over the whole screen, not just the prompt's box, since a tap that got through would
  // undress the doll or move the scene outside it. The limit is 20,736 pixels.
  EXPECT_LT(ChangedPixels(prompt, under, {0, 0, 1080, 1920}), 1080 * 1920 / 100);
  // Declined, the prompt is gone and Try again undresses the doll.
  EXPECT_GT(ChangedPixels(under, declined, kPopUp), kArea(kPopUp) / 2);
  EXPECT_LT(ChangedPixels(home, again, kDoll), kArea(kDoll) / 50);
  auto settings = j.Settings();
  // Declining sets the count back to 0. With -1 as the fallback, a key that was removed instead
  // does not pass for a 0.
  EXPECT_EQ(settings.value("RateCount", -1), 0);
  EXPECT_FALSE(settings.contains("HasRated"));
}

TEST(Journey, LooksSavedInLioraAndPromStayInTheirSceneAndEachButtonShowsItsLook) {
  Journey j("23-looks-per-scene");
  j.WriteSettings({{"ads", 1}});
  GameRun run = j.Play("23-looks-per-scene");
  EXPECT_TRUE(LoggedInOrder(run, {"Scene: Liora", "Scene: Menu", "Scene: Prom"})) << run.log;
  // Each scene has its own file, and Liora's is the one without a scene name in it. Both are read
  // directly from the data folder, so a look stored under the wrong scene shows up as a wrong
  // count or hair index.
  const auto liora = save::LoadOutfitsFromFile(j.sandbox().dataDir() / "outfits_planner.save");
  const auto prom = save::LoadOutfitsFromFile(j.sandbox().dataDir() / "outfits_planner_Prom.save");
  ASSERT_EQ(liora.status, save::LoadStatus::Loaded) << liora.error;
  ASSERT_EQ(prom.status, save::LoadStatus::Loaded) << prom.error;
  // The sizes are asserted, not just expected, because the lines below read element 0 of each
  // list.
  ASSERT_EQ(liora.outfits.size(), 1u);
  ASSERT_EQ(prom.outfits.size(), 1u);
  EXPECT_EQ(liora.outfits[0].hairIndex, 2);
  EXPECT_EQ(prom.outfits[0].hairIndex, 3);

  Picture lioraEmpty = j.Shot("01-liora-empty"), lioraSaved = j.Shot("02-liora-saved"),
          promEmpty = j.Shot("03-prom-empty"), promSaved = j.Shot("04-prom-saved");
  // Prom's column starts empty and gets its own button; Liora's button shows her hair.
  EXPECT_GT(ChangedPixels(promEmpty, promSaved, kPromFirstOutfit), kArea(kPromFirstOutfit) / 4);
  EXPECT_GT(ChangedPixels(lioraEmpty, lioraSaved, kFirstOutfit), kArea(kFirstOutfit) / 4);
  // The tolerance is 24 here and not the usual 40, which keeps other shades on the button out of
  // the count. The empty column is held to fewer than 10 such pixels by the next check.
  EXPECT_GT(PixelsNear(lioraSaved, kFirstOutfitInside, kLioraHair2Colour, 24), 300);
  EXPECT_LT(PixelsNear(lioraEmpty, kFirstOutfitInside, kLioraHair2Colour, 24), 10);

  // The file Liora wrote is still the one a .NET program reads.
  if (auto why = save_test::DotNetPeer::Unavailable()) GTEST_SKIP() << "no .NET peer: " << *why;
  // The skip above leaves the test at once, so everything that needs .NET has to stay at the end,
  // after the checks that run on every machine.
  save_test::DotNetPeer peer{std::string(save::kGameLibraryName)};
  std::string output;
  ASSERT_EQ(peer.Run({"read", (j.sandbox().dataDir() / "outfits_planner.save").string()}, output),
            0)
      << peer.Error();
  std::istringstream lines(output);
  int size = 0, capacity = 0, version = 0;
  // The peer prints three numbers ahead of the outfit's fields. They must be read first, or every
  // field after them would be shifted.
  lines >> size >> capacity >> version;
  ASSERT_EQ(size, 1) << output;
  save::OutfitData read;
  // Walks the same list of member pointers that names the outfit's fields, so a field added to
  // that list is read here too. The peer has to print the fields in this order.
  for (auto field : save::kOutfitFields) lines >> read.*field;
  EXPECT_EQ(read, liora.outfits[0]);
}

TEST(Journey, ALookThatCouldNotBeSavedIsToldAndDoesNotComeBackWithTheNextSave) {
  Journey j("24-save-fails");
  j.WriteSettings({{"ads", 1}});
  // A directory with a file in it takes the path of the temporary file, so the game cannot write
  // there and the save fails.
  const auto obstacle = j.sandbox().dataDir() / "outfits_planner.save.tmp";
  std::filesystem::create_directories(obstacle);
  std::ofstream(obstacle / "keep") << "in the way";
  // Announced before the run, because this journey logs the error on purpose.
  j.AllowErrorsWith("Outfits not saved");
  GameRun failed = j.Play("24-save-fails");
  EXPECT_TRUE(failed.Logged("Outfits not saved")) << failed.log;
  Picture home = j.Shot("01-home"), note = j.Shot("02-note"), gone = j.Shot("03-note-gone");
  EXPECT_GT(ChangedPixels(home, note, kFailureNote), kArea(kFailureNote) / 3);
  // The note also has to leave by itself: the third shot must differ from the second as clearly as
  // the second did from the first.
  EXPECT_GT(ChangedPixels(note, gone, kFailureNote), kArea(kFailureNote) / 3);
  EXPECT_LT(ChangedPixels(home, note, kFirstOutfit), kArea(kFirstOutfit) / 10) << "no button";

  // With the way clear again, the next run can save normally in the same data folder.
  std::filesystem::remove_all(obstacle);
  GameRun saved = j.Play("24-save-again");
  // One look and not two: the look from the failed run was neither written later nor taken along
  // with this save. The second slot staying empty says the same on screen.
  ASSERT_EQ(j.Outfits().size(), 1u);
  EXPECT_EQ(j.Outfits()[0].hairIndex, 3);
  Picture after = j.Shot("04-saved");
  EXPECT_GT(ChangedPixels(home, after, kFirstOutfit), kArea(kFirstOutfit) / 4);
  EXPECT_LT(ChangedPixels(home, after, kSecondOutfit), kArea(kSecondOutfit) / 10);
}
