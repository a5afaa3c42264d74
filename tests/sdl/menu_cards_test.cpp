// The menu's card ring drawn by the real renderer: a card's name belongs to its card, so a card
// turning behind the front one never draws its name over the front card.

#include <gtest/gtest.h>

#include "Scripts/main slide/CardDeckInterface.h"
#include "Scripts/main slide/ClickSlider.h"
#include "tests/sdl/SoftwareScreen.h"

namespace {
constexpr int W = SoftwareScreen::W;

// On 9:16, and on 3:4 and 9:21, where the ring zooms and moves and the cards tilt more.
class MenuCards : public ::testing::TestWithParam<int> {
 protected:
  const int H = GetParam();
  SoftwareScreen screen{GAME_SOURCE_DIR "/assets", H};
  HeadlessRuntime& rt = screen.runtime();

  void SetUp() override {
    rt.engine().LoadScene("Menu");
    rt.StepFor(3);
    ASSERT_EQ(rt.engine().ActiveSceneName(), "Menu");
    // One card a dress-up scene.
    cards =
        static_cast<int>(rt.engine().Find("Deck")->GetComponent<ClickSlider>()->cardScenes.size());
    ASSERT_EQ(static_cast<int>(deck().spawnedCards.size()), cards);
  }
  int cards = 0;
  CardDeckInterface& deck() { return *rt.engine().Find("Deck")->GetComponent<CardDeckInterface>(); }
  // The ring held at a scroll position, as in the middle of a turn.
  void HoldAt(float scroll) {
    deck().isDragging = true;
    deck().scrollPosition = scroll;
    rt.Step();
  }
  Text& Name(int displayIndex) {
    GameObject& card = deck().spawnedCards[static_cast<size_t>(displayIndex)]->gameObject();
    return *card.Find("Art/Name")->GetComponent<Text>();
  }
  std::vector<Uint32> Draw() {
    screen.Draw();
    std::vector<Uint32> pixels;
    for (int y = 0; y < H; ++y) pixels.insert(pixels.end(), screen.Row(y), screen.Row(y) + W);
    return pixels;
  }
  // Pixels that differ when only the names of the cards behind the front one are drawn.
  int ChangedByBackNames(int front) {
    for (int k = 0; k < cards; ++k) Name(k).enabled = k == front;
    const std::vector<Uint32> without = Draw();
    for (int k = 0; k < cards; ++k) Name(k).enabled = true;
    const std::vector<Uint32> with = Draw();
    // Only inside the front card's rectangle on screen, less a margin for the art's rounded,
    // see-through rim.
    const Camera& camera = *rt.engine().MainCamera();
    GameObject& card = deck().spawnedCards[static_cast<size_t>(front)]->gameObject();
    const BoxCollider& box = *card.GetComponent<BoxCollider>();
    float x0 = W, x1 = 0, y0 = H, y1 = 0;
    for (float dx : {-0.5f, 0.5f})
      for (float dy : {-0.5f, 0.5f}) {
        const Vector3 p =
            camera.WorldToScreenPoint(card.TransformPoint({dx * box.size.x, dy * box.size.y, 0}));
        x0 = std::min(x0, p.x), x1 = std::max(x1, p.x);
        y0 = std::min(y0, H - p.y), y1 = std::max(y1, H - p.y);
      }
    constexpr int kRim = 16;
    int changed = 0;
    for (int y = std::max(0, static_cast<int>(y0) + kRim);
         y < std::min(H, static_cast<int>(y1) - kRim); ++y)
      for (int x = std::max(0, static_cast<int>(x0) + kRim);
           x < std::min(W, static_cast<int>(x1) - kRim); ++x)
        changed += with[static_cast<size_t>(y * W + x)] != without[static_cast<size_t>(y * W + x)];
    return changed;
  }
};

TEST_P(MenuCards, NamesOfCardsBehindTheFrontOneNeverDrawOverIt) {
  for (float scroll : {0.0f, 0.15f, 0.3f, -0.15f, -0.3f}) {
    SCOPED_TRACE(scroll);
    HoldAt(scroll);
    const int front = 0;  // within a third of a turn of card 0
    EXPECT_EQ(ChangedByBackNames(front), 0);
  }
}

// The front card's name is drawn over its art, not hidden behind it, also while the ring turns.
TEST_P(MenuCards, TheFrontCardsNameShowsOverItsArt) {
  for (float scroll : {0.0f, 0.15f, -0.15f}) {
    SCOPED_TRACE(scroll);
    HoldAt(scroll);
    Name(0).enabled = false;
    const std::vector<Uint32> without = Draw();
    Name(0).enabled = true;
    const std::vector<Uint32> with = Draw();
    int changed = 0;
    for (size_t i = 0; i < with.size(); ++i) changed += with[i] != without[i];
    EXPECT_GT(changed, 400) << "the name \"" << Name(0).text << "\" is hidden";
  }
}

// The check above can fail: names drawn above every card art do cover the front card.
TEST_P(MenuCards, NamesSortedAboveTheArtWouldCoverTheFrontCard) {
  int covered = 0;
  for (float scroll : {0.0f, 0.15f, 0.3f, -0.15f, -0.3f}) {
    HoldAt(scroll);
    for (int k = 0; k < cards; ++k) Name(k).sortingOrder = 1;
    covered += ChangedByBackNames(0);
  }
  EXPECT_GT(covered, 500);
}

INSTANTIATE_TEST_SUITE_P(Screens, MenuCards, ::testing::Values(1920, 1440, 2520),
                         [](const auto& info) { return "1080x" + std::to_string(info.param); });

}  // namespace
