// The real game executable, offscreen: scripted input, screenshots, log and stored settings.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "GameRun.h"
#include "Png.h"
#include "tests/support/Files.h"

namespace fs = std::filesystem;

namespace {
Picture Shot(const GameSandbox& box, const std::string& name) {
  auto p = ReadPng((box.shots() / (name + ".png")).string());
  EXPECT_TRUE(p) << "no screenshot " << name;
  return p ? *p : Picture{};
}

const Rgba kSplashBackground{0xf4, 0xd8, 0xe6, 255};
const Rgba kDollBackground{0xd0, 0xe8, 0xf0, 255};
}  // namespace

TEST(Splash, BarsFillByTimeAndLayerOverTheirFrame) {
  GameSandbox box;
  GameRun run = box.Run("splash", "1 screenshot early\n2.5 screenshot half\n2.6 quit\n");
  ASSERT_EQ(run.exitCode, 0) << run.log;
  EXPECT_TRUE(run.Logged("First frame drawn after"));
  Picture half = Shot(box, "half");
  ASSERT_EQ(half.width, 1080);
  ASSERT_EQ(half.height, 1920);
  // The filled image shows its left half over the 800 px frame, which shows on the right.
  EXPECT_NEAR(half.LongestRun(1560, "#ff3080"), 400, 6);
  EXPECT_NEAR(half.LongestRun(1560, "#402040"), 400, 6);
  EXPECT_TRUE(half.At(300, 1560).Near("#ff3080"));
  EXPECT_TRUE(half.At(780, 1560).Near("#402040"));
  // The animated bar grows over 5 s: a fifth at 1 s, half at 2.5 s.
  EXPECT_NEAR(half.LongestRun(1410, "#30a0ff"), 400, 8);
  EXPECT_NEAR(Shot(box, "early").LongestRun(1410, "#30a0ff"), 160, 8);
  // The title text is drawn.
  EXPECT_GT(half.CountDiffering(90, 460, 990, 660, kSplashBackground), 3000);
}

TEST(Doll, SpritesStackInSortingOrderAndAMissingSpriteIsLoggedOnce) {
  GameSandbox box;
  GameRun run = box.Run("doll", "0.5 screenshot doll\n1 quit\n");
  ASSERT_EQ(run.exitCode, 0) << run.log;
  Picture doll = Shot(box, "doll");
  ASSERT_EQ(doll.width, 1080);
  // 400 x 800 px of doll around the centre, mostly not background.
  EXPECT_GT(doll.CountDiffering(340, 560, 740, 1360, kDollBackground), 320000 / 4);
  EXPECT_LT(doll.CountDiffering(0, 1400, 1080, 1900, kDollBackground), 50);
  // The dress comes first in the hierarchy but sorts above the body; the hair above both.
  EXPECT_TRUE(doll.At(540, 995).Near("#2050d0"));
  EXPECT_TRUE(doll.At(540, 1260).Near("#f2c6a0"));
  EXPECT_TRUE(doll.At(460, 760).Near("#6a3a1a"));
  // The label of the canvas (sorted above the world) is drawn.
  EXPECT_GT(doll.CountDiffering(40, 130, 1040, 290, kDollBackground), 1500);
  EXPECT_EQ(run.Count("Missing sprite 'art/missing.svg'"), 1) << run.log;
}

// Played in real time, the doll's pictures (over a megabyte each) go up to the renderer in bands
// over several frames; once there they show exactly as in a run that waits for its art. How
// soon they are all there depends on the machine's load, so a run that shows them incomplete is
// played again with the screenshot later.
TEST(Doll, InRealTimeLargeSpritesArriveWhole) {
  GameSandbox box;
  auto script = [](double seconds) {
    return std::to_string(seconds) + " screenshot doll\n" + std::to_string(seconds + 0.1) +
           " quit\n";
  };
  ASSERT_EQ(box.Run("doll", script(3)).exitCode, 0);
  const Picture waited = Shot(box, "doll");
  box.PlayInRealTime();
  Picture doll;
  int differing = -1;
  double seconds = 3;
  for (; seconds <= 24 && differing != 0; seconds *= 2) {
    // Every frame drawn, as with the steady frames: a picture drawn once (a still scene whose
    // art was all there for its first frame) is tinted as it is drawn, which rounds a few
    // levels differently from the copy in its colour that steady frames use.
    GameRun run = box.Run("doll", script(seconds), {"--draw-every-frame"});
    ASSERT_EQ(run.exitCode, 0) << run.log;
    EXPECT_FALSE(run.Logged("could not be made")) << run.log;
    doll = Shot(box, "doll");
    ASSERT_EQ(doll.pixels.size(), waited.pixels.size());
    differing = 0;
    for (size_t i = 0; i < doll.pixels.size(); ++i)
      differing += doll.pixels[i].Distance(waited.pixels[i]) > 0;
  }
  EXPECT_EQ(differing, 0) << "pixels still differing after " << seconds / 2 << " s of real time";
  EXPECT_TRUE(doll.At(540, 995).Near("#2050d0")) << "the dress is there";
}

TEST(Input, TapsAndClicksPressButtonsAndDragsScrollAClippedList) {
  struct Case {
    const char* press;
  } cases[] = {{"tap 540 460"}, {"click 540 460"}, {"tap @Canvas/Toggle"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.press);
    GameSandbox box;
    GameRun run =
        box.Run("ui", std::string("0.5 screenshot before\n1 ") + c.press +
                          "\n1.5 drag 900 1460 300 1460 0.5\n2.5 screenshot after\n2.6 quit\n");
    ASSERT_EQ(run.exitCode, 0) << run.log;
    Picture before = Shot(box, "before"), after = Shot(box, "after");
    EXPECT_TRUE(before.At(540, 760).Near("#ffffff"));  // the marker starts transparent
    EXPECT_TRUE(after.At(540, 760).Near("#20b040"));
    EXPECT_TRUE(before.At(230, 1460).Near("#ff8000"));  // first item at the list's left edge
    EXPECT_FALSE(after.At(230, 1460).Near("#ff8000"));  // scrolled away by the drag
    // Items beyond the list's rectangle are clipped.
    for (const Picture* p : {&before, &after}) {
      EXPECT_TRUE(p->At(1030, 1460).Near("#ffffff"));
      EXPECT_TRUE(p->At(50, 1460).Near("#ffffff"));
    }
  }
}

TEST(Runs, SameSeedAndScriptGiveTheSameFrames) {
  GameSandbox a, b;
  const char* script = "0.7 tap 540 460\n1.2 screenshot s\n1.3 quit\n";
  ASSERT_EQ(a.Run("ui", script).exitCode, 0);
  ASSERT_EQ(b.Run("ui", script).exitCode, 0);
  Picture pa = Shot(a, "s"), pb = Shot(b, "s");
  ASSERT_EQ(pa.pixels.size(), pb.pixels.size());
  int differing = 0;
  for (size_t i = 0; i < pa.pixels.size(); ++i)
    differing += pa.pixels[i].Distance(pb.pixels[i]) > 0;
  EXPECT_EQ(differing, 0);
}

TEST(StoredSettings, KeptAcrossARunAndACorruptFileIsMovedAsideNotLost) {
  GameSandbox box;
  std::ofstream(box.dataDir() / "settings.json") << R"({"crowns": 3, "Muted": 1})";
  GameRun run = box.Run("splash", "0.2 quit\n");
  ASSERT_EQ(run.exitCode, 0) << run.log;
  auto saved = nlohmann::json::parse(ReadFile(box.dataDir() / "settings.json"));
  EXPECT_EQ(saved.value("#writes", 0), 1);  // what tells a newer copy of the file from an older
  saved.erase("#writes");
  EXPECT_EQ(saved, nlohmann::json::parse(R"({"crowns": 3, "Muted": 1})"));

  const std::string corrupt = "{\"crowns\": 3,";  // cut short
  std::ofstream(box.dataDir() / "settings.json") << corrupt;
  run = box.Run("splash", "0.2 quit\n");
  ASSERT_EQ(run.exitCode, 0) << run.log;
  EXPECT_TRUE(run.Logged("ERROR")) << run.log;
  int keptAside = 0;
  for (auto& entry : fs::directory_iterator(box.dataDir()))
    if (entry.path().filename() != "settings.json" && ReadFile(entry.path()) == corrupt)
      ++keptAside;
  EXPECT_EQ(keptAside, 1);
  EXPECT_TRUE(nlohmann::json::parse(ReadFile(box.dataDir() / "settings.json")).is_object());
}

TEST(Options, LanguageNetworkKeysAndBadInput) {
  GameSandbox box;
  GameRun ru = box.Run("splash", "0.1 quit\n", {"--lang", "ru-RU", "--offline"});
  EXPECT_EQ(ru.exitCode, 0) << ru.log;
  EXPECT_TRUE(ru.Logged("System language: Russian")) << ru.log;
  EXPECT_TRUE(ru.Logged("Network: not reachable")) << ru.log;
  EXPECT_TRUE(box.Run("splash", "0.1 quit\n").Logged("System language: English"));

  GameRun key = box.Run("splash", "0.3 key Escape\n");  // no quit line: only the key ends it
  EXPECT_EQ(key.exitCode, 0);
  EXPECT_TRUE(key.Logged("Quit by key")) << key.log;

  GameRun badScript = box.Run("splash", "1 tap 10\n");
  EXPECT_EQ(badScript.exitCode, 2);
  EXPECT_TRUE(badScript.Logged("line 1")) << badScript.log;
  EXPECT_EQ(box.Run("splash", "0.1 quit\n", {"--frames", "zero"}).exitCode, 2);
  // --set takes only keys the configuration holds, with values of their type; an empty app.id
  // is of the right type but names no data folder.
  for (const char* set : {"app.titel=X", "app.id=", "ads=1"}) {
    GameRun bad = box.Run("", "0.1 quit\n", {"--set", set});
    EXPECT_EQ(bad.exitCode, set == std::string("app.id=") ? 1 : 2) << set << "\n" << bad.log;
  }
  GameRun badType = box.Run("", "0.1 quit\n", {"--set", "ads.interstitialMinSeconds=soon"});
  EXPECT_EQ(badType.exitCode, 2);
  EXPECT_TRUE(badType.Logged("ads.interstitialMinSeconds takes a whole number")) << badType.log;
  EXPECT_FALSE(badType.Logged("Scene:"));
  GameRun unknown = box.Run("", "0.1 quit\n", {"--set", "ads.fake.failEverything=true"});
  EXPECT_TRUE(unknown.Logged("has no value ads.fake.failEverything")) << unknown.log;
  GameRun overridden = box.Run("", "0.1 quit\n", {"--set", "app.title=Test build"});
  EXPECT_EQ(overridden.exitCode, 0) << overridden.log;

  GameRun noScenes = box.Run("../", "0.1 quit\n");
  EXPECT_EQ(noScenes.exitCode, 1);
  EXPECT_TRUE(noScenes.Logged("No scenes to play")) << noScenes.log;
}

TEST(Game, SplashLeadsToTheMenuAndATapOnTheFrontCardOpensItsScene) {
  GameSandbox box;
  GameRun run = box.Run("",
                        "2 tap @ConsentDialog/Panel/Accept\n"
                        "7 screenshot menu\n7.5 tap 540 960\n10 screenshot liora\n10.5 quit\n");
  ASSERT_EQ(run.exitCode, 0) << run.log;
  EXPECT_TRUE(run.Logged("Scene: Splash"));
  EXPECT_TRUE(run.Logged("Scene: Menu")) << run.log;
  EXPECT_TRUE(run.Logged("Scene: Liora")) << run.log;
  Picture menu = Shot(box, "menu"), liora = Shot(box, "liora");
  ASSERT_EQ(menu.pixels.size(), liora.pixels.size());
  int changed = 0;
  for (size_t i = 0; i < menu.pixels.size(); ++i)
    changed += menu.pixels[i].Distance(liora.pixels[i]) > 48;
  EXPECT_GT(changed, static_cast<int>(menu.pixels.size() / 4));
  EXPECT_TRUE(fs::exists(box.dataDir() / "settings.json"));
}

TEST(Game, StatsAtExitAndASecondLaunchTakesItsArtFromTheDiskCache) {
  GameSandbox box;
  GameRun first = box.Run("doll", "0.5 quit\n", {"--stats"});
  ASSERT_EQ(first.exitCode, 0) << first.log;
  EXPECT_TRUE(first.Logged("Stats: scene, frames drawn, median ms")) << first.log;
  EXPECT_TRUE(first.Logged("Stats: peak memory ")) << first.log;
  EXPECT_FALSE(first.Logged("Art: 0 rasterised")) << first.log;
  EXPECT_TRUE(fs::exists(box.dataDir() / "cache" / "art" / "sizes.txt"));

  GameRun second = box.Run("doll", "0.5 quit\n");
  ASSERT_EQ(second.exitCode, 0) << second.log;
  EXPECT_TRUE(second.Logged("Art: 0 rasterised")) << second.log;
  EXPECT_FALSE(second.Logged("Stats:")) << "only asked for";
}
