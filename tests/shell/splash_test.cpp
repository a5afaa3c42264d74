// The splash screen: the timed loading bar and the background load of the menu.

#include <gtest/gtest.h>

#include "Scripts/SplashScene.h"
#include "shell_scenes.h"

namespace {

class Splash : public ::testing::Test {
 protected:
  HeadlessRuntime rt{ShellTestOptions()};

  void SetUp() override {
    LoadCounter::created = 0;
    rt.engine().LoadScene("Splash");
    rt.Step(0.001f);  // the switch; the splash's first frame is the next one
    ASSERT_EQ(rt.engine().ActiveSceneName(), "Splash");
    startTime = rt.engine().time();
  }
  SplashScene& splash() { return *rt.engine().Find("Splash")->GetComponent<SplashScene>(); }
  float fill() {
    return rt.engine().Find("Canvas/LoadingBarFill")->GetComponent<Image>()->fillAmount;
  }
  double sinceStart() { return rt.engine().time() - startTime; }

  double startTime = 0;
};

TEST_F(Splash, BarFillsByTimeAndStopsCountingAtSeven) {
  rt.engine().SetMinimumLoadTime("Menu", 100);  // keep the splash up throughout
  struct Frame {
    float dt;
    float elapsed;
    float fill;
  };
  const Frame frames[] = {
      {3.0f, 3.0f, 0.6f},                      // a long first frame puts the bar straight at 60 %
      {3.0f, 6.0f, 1.2f}, {1.5f, 7.5f, 1.5f},  // crosses 7: still counted and shown (full)
      {1.0f, 7.5f, 1.5f},                      // from then on nothing changes
      {0.5f, 7.5f, 1.5f},
  };
  for (const Frame& f : frames) {
    rt.Step(f.dt);
    EXPECT_FLOAT_EQ(splash().elapsedTime, f.elapsed);
    EXPECT_FLOAT_EQ(splash().fillDuration, 5.0f);
    EXPECT_FLOAT_EQ(fill(), f.fill);
  }
}

TEST_F(Splash, MenuReplacesTheSplashWhenItsLoadCompletes) {
  struct Case {
    float loadSeconds;
    double earliest, latest;  // when the menu shows, from the splash's first frame
  };
  for (const Case& c : {Case{0, 2.5, 2.6}, Case{10, 12.5, 12.6}}) {
    SCOPED_TRACE(c.loadSeconds);
    SetUp();
    rt.engine().SetMinimumLoadTime("Menu", c.loadSeconds);
    float lastFill = 0;
    double fullAt = -1;
    ASSERT_TRUE(rt.StepUntil(
        [&] {
          if (rt.engine().ActiveSceneName() == "Menu") return true;
          lastFill = fill();
          if (fullAt < 0 && lastFill >= 1) fullAt = sinceStart();
          return false;
        },
        20));
    EXPECT_GE(sinceStart(), c.earliest);
    EXPECT_LE(sinceStart(), c.latest);
    EXPECT_EQ(LoadCounter::created, 1);
    if (c.loadSeconds == 0) {
      EXPECT_NEAR(lastFill, 0.5f, 0.02f) << "the bar stood about half full";
    } else {
      EXPECT_NEAR(fullAt, 5.0, 0.02) << "full at 5 s while the load went on";
    }
    rt.StepFor(5);
    EXPECT_EQ(rt.engine().ActiveSceneName(), "Menu");
    EXPECT_EQ(LoadCounter::created, 1) << "the menu is loaded exactly once";
  }
}

}  // namespace
