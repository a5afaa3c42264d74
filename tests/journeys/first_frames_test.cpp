// Every scene's first frame shows all its pictures: played in real time (art arrives when the
// workers have made it) with the game's own counter of pictures a first frame left out, on a
// fresh data folder (nothing rasterised yet) at three screen shapes.

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "GameRun.h"

namespace {

// Each visit's name and the pictures its first frame lacked, from the --stats report.
struct Visit {
  std::string scene;
  int missing = -1;
};

std::vector<Visit> Visits(const std::string& log) {
  std::vector<Visit> visits;
  std::istringstream lines(log);
  for (std::string line; std::getline(lines, line);) {
    char name[64] = {};
    int frames = 0, over16 = 0, over33 = 0, missing = -1;
    double median = 0, worst = 0, first = 0;
    if (std::sscanf(line.c_str(), "Stats: %63[^,], %d, %lf, %lf, %d, %d, %lf, %d", name, &frames,
                    &median, &worst, &over16, &over33, &first, &missing) == 8)
      visits.push_back({name, missing});
  }
  return visits;
}

// The splash, the menu and every dress-up scene, each opened from the menu's ring; `slower`
// stretches every wait (a scene waits for its pictures, which a busy machine makes slowly).
std::string Tour(double slower) {
  const struct {
    double at;
    const char* command;
  } steps[] = {{4.5, "tap @Deck"},
               {9, "tap @Canvas/TopBar/Back"},
               {12, "drag @Deck:-160,0 @Deck:240,0 0.4"},
               {13.5, "tap @Deck"},
               {18, "tap @Canvas/TopBar/Back"},
               // The menu rests on Couple, played last: Prom is the next card that way.
               {21, "drag @Deck:-160,0 @Deck:240,0 0.4"},
               {22.5, "tap @Deck"},
               {27, "quit"}};
  std::ostringstream script;
  for (const auto& step : steps) script << step.at * slower << ' ' << step.command << '\n';
  return script.str();
}

class FirstFrames : public testing::TestWithParam<const char*> {};

TEST_P(FirstFrames, EveryScenesFirstFrameShowsAllItsPictures) {
  const std::vector<std::string> tour{"Splash", "Menu", "Liora", "Menu", "Couple", "Menu", "Prom"};
  std::vector<std::string> scenes;
  // A tap that came before its scene was there leaves the tour short: played again slower.
  for (double slower = 1; slower <= 4 && scenes != tour; slower *= 2) {
    GameSandbox box;
    box.PlayInRealTime();
    // Consent answered and ads off: nothing covers a scene change or takes a tap.
    std::ofstream(box.dataDir() / "settings.json") << R"({"ads":1,"AdConsentChoice":1})";
    // However long the machine takes to make the art: the test is about what the frame shows.
    const GameRun run = box.Run("", Tour(slower),
                                {"--stats", "--draw-every-frame", "--screen", GetParam(), "--set",
                                 "video.mostSecondsWaitedForArt=600"});
    ASSERT_EQ(run.exitCode, 0) << run.log;
    scenes.clear();
    for (const Visit& v : Visits(run.log)) {
      scenes.push_back(v.scene);
      EXPECT_EQ(v.missing, 0) << v.scene << "'s first frame lacked pictures:\n" << run.log;
    }
  }
  EXPECT_EQ(scenes, tour);
}

INSTANTIATE_TEST_SUITE_P(Shapes, FirstFrames, testing::Values("1080x1920", "720x1280", "1440x3120"),
                         [](const testing::TestParamInfo<const char*>& info) {
                           std::string name = info.param;
                           return "At" + name;
                         });

}  // namespace
