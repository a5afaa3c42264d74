// A tap on the front card soon after a swipe opens it: once the ring stands within a finger's
// wobble of rest, and at the latest 0.35 s after the swipe let go; not while the ring still
// visibly turns. On the real menu, whose ring takes about 0.6 s to come within a pixel of rest.

#include <gtest/gtest.h>

#include <string>

#include "GameRuntime.h"
#include "Scripts/main slide/CardDeckInterface.h"

namespace {

struct Menu {
  GameRuntime game;
  CardDeckInterface* deck = nullptr;

  Menu() {
    game.rt.settings().SetInt("ads", 1);
    game.rt.engine().LoadScene("Menu");
    game.rt.StepFor(3.0f);  // the intro has ended, Liora rests in front
    deck = game.rt.engine().Find("Deck")->GetComponent<CardDeckInterface>();
  }
  // A leftward swipe across the middle of the screen, `pixels` long, in 0.4 s.
  void Swipe(float pixels) {
    const float y = 960;
    game.rt.TouchBegin({700, y});
    game.rt.Step();
    for (int i = 1; i <= 24; ++i) {
      game.rt.TouchMove({700 - pixels * static_cast<float>(i) / 24, y});
      game.rt.Step();
    }
    game.rt.TouchEnd({700 - pixels, y});
    game.rt.Step();  // the release
  }
  // A tap on the middle of the screen whose release comes `seconds` after the swipe's.
  void TapAfter(double seconds) {
    const double releasedAt = game.rt.engine().time();
    game.rt.StepUntil([&] { return game.rt.engine().time() + 1.0 / 60 >= releasedAt + seconds; },
                      2);
    game.rt.TouchBegin({540, 960});
    game.rt.Step();
    game.rt.TouchEnd({540, 960});
    game.rt.Step();
  }
  bool Opens(const std::string& scene) {
    return game.rt.StepUntil([&] { return game.rt.engine().ActiveSceneName() == scene; }, 3);
  }
  std::string FrontScene() {
    const char* names[] = {"Liora", "Couple", "Prom"};
    return names[deck->GetCurrentIndex()];
  }
};

}  // namespace

TEST(TapAfterSwipe, AtTheLatestThreeAndAHalfTenthsOfASecondAfterTheReleaseTheFrontCardOpens) {
  // Swipes that leave the ring a third of a card, a sixth and a quarter beyond from rest.
  for (float pixels : {300.0f, 400.0f, 650.0f}) {
    SCOPED_TRACE(std::to_string(pixels) + " px");
    Menu menu;
    menu.Swipe(pixels);
    const std::string front = menu.FrontScene();
    ASSERT_NE(front, "Liora") << "the swipe turned the ring";
    menu.TapAfter(0.35);
    EXPECT_TRUE(menu.Opens(front));
  }
}

TEST(TapAfterSwipe, ATapOpensOnceTheCardStandsWithinAFingersWobbleAndNotWhileItVisiblyTurns) {
  Menu menu;
  menu.Swipe(400);
  const std::string front = menu.FrontScene();
  // 0.1 s after the release the front card is still about 150 pixels from its place.
  menu.TapAfter(0.1);
  menu.game.rt.StepFor(2.0f);
  EXPECT_EQ(menu.game.rt.engine().ActiveSceneName(), "Menu");

  Menu again;
  again.Swipe(400);
  // About 20 pixels from rest 0.3 s after the release: that is at rest for a finger.
  again.TapAfter(0.3);
  EXPECT_TRUE(again.Opens(front));
}
