// A player who taps anywhere, fast and at random: the same spot again and again, drags, several
// fingers at once, the wheel, the window changing shape. Whatever the taps reach (the consent
// step, pop-ups, battles, saved looks, photos, store links), the game must not crash, hang, log
// an error or a warning, or leave a stored file that the next launch cannot read.

#include <gtest/gtest.h>

#include <filesystem>
#include <random>
#include <sstream>
#include <string>

#include "Journey.h"
#include "Scripts/save/OutfitStore.h"
#include "engine/DiskFileSystem.h"

namespace {
namespace fs = std::filesystem;

// A script of `seconds` of random input after the splash, then a quit. Points may fall outside
// a window made smaller: a finger at the screen's edge.
std::string ClumsyInput(unsigned seed, double seconds) {
  std::mt19937 random(seed);
  auto between = [&](int low, int high) {
    return std::uniform_int_distribution<int>(low, high)(random);
  };
  auto pick = [&](std::initializer_list<double> values) {
    return values.begin()[between(0, static_cast<int>(values.size()) - 1)];
  };
  auto point = [&] {
    return std::to_string(between(0, 1079)) + " " + std::to_string(between(0, 1919));
  };
  std::ostringstream script;
  script.precision(3);
  script << std::fixed;
  double t = 3;
  while (t < 3 + seconds) {
    t += pick({0.02, 0.05, 0.1, 0.2, 0.4, 0.8, 1.5});
    const int kind = between(0, 99);
    if (kind < 55) {
      script << t << " tap " << point() << "\n";
    } else if (kind < 70) {
      script << t << " drag " << point() << " " << point() << " " << pick({0.05, 0.2, 0.5}) << "\n";
    } else if (kind < 76) {
      script << t << " wheel " << pick({-3, -1, 1, 3}) << " " << point() << "\n";
    } else if (kind < 84) {
      const int finger = between(1, 3);
      script << t << " press " << point() << " " << finger << "\n";
      script << t + 0.03 << " move " << point() << " " << finger << "\n";
      script << t + 0.06 << " release " << point() << " " << finger << "\n";
      t += 0.06;
    } else if (kind < 87) {
      static const char* const kShapes[] = {"1080 1920", "1080 2340", "720 1280",
                                            "1920 1080", "600 1300",  "1440 2560"};
      script << t << " resize " << kShapes[between(0, 5)] << "\n";
    } else {
      const std::string spot = point();  // an impatient finger on one spot
      for (int i = between(2, 6); i > 0; --i, t += 0.03) script << t << " tap " << spot << "\n";
    }
  }
  script << t + 1 << " screenshot end\n" << t + 1.5 << " quit\n";
  return script.str();
}
}  // namespace

TEST(Journey, RandomTapsNeverCrashTheGameOrSpoilWhatItStored) {
  for (unsigned seed = 1; seed <= 6; ++seed) {
    SCOPED_TRACE("input of seed " + std::to_string(seed));
    Journey j("30-clumsy-" + std::to_string(seed));
    j.sandbox().SetEnvironment("BROWSER", "true");  // store links open no browser of the machine
    const std::string pictures = (j.dataDir() / "Pictures").string();
    GameRun run =
        j.PlayText("clumsy", ClumsyInput(seed, 90),
                   {"--offline", "--pictures-dir", pictures, "--seed", std::to_string(seed)});
    EXPECT_TRUE(run.Logged("Quit by script")) << run.log;  // played to the end
    EXPECT_TRUE(LinesWith(run, "WARN").empty()) << run.log;

    GameRun next = j.PlayText("relaunch", "5 screenshot menu\n5.5 quit\n", {"--offline"});
    EXPECT_TRUE(LoggedInOrder(next, {"Scene: Splash", "Scene: Menu"})) << next.log;
    EXPECT_TRUE(LinesWith(next, "WARN").empty()) << next.log;
    if (fs::exists(j.dataDir() / "settings.json")) j.Settings();  // a whole JSON object
    DiskFileSystem files(j.dataDir().string());
    const save::LoadedOutfits looks =
        save::LoadOutfits(files, (j.dataDir() / "outfits_planner.save").string());
    EXPECT_NE(looks.status, save::LoadStatus::Unreadable) << looks.error;
  }
}
