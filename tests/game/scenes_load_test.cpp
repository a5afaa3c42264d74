#include <gtest/gtest.h>

#include "GameRuntime.h"

// Every scene of the build loads without a single error line and runs for a while.
TEST(GameScenes, EverySceneLoadsCleanlyAndRuns) {
  for (const char* scene : {"Splash", "Menu", "Liora", "Couple", "Prom"}) {
    GameRuntime game;
    game.rt.engine().LoadScene(scene);
    game.rt.StepFor(3.0f);
    std::vector<std::string> errors = game.rt.log().Texts(LogLevel::Error);
    EXPECT_TRUE(errors.empty()) << scene << ": " << (errors.empty() ? "" : errors.front())
                                << " (" << errors.size() << " errors)";
  }
}
