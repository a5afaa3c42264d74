// The scene selector on the menu carousel: which tap opens which scene, and the burst.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "deck_scene.h"
#include "Scripts/main slide/ClickSlider.h"
#include "platform/Graphics.h"

namespace {

// Each test gets its own runtime, but within a test the settings, the log and persistent objects
// carry over from one OpenMenu to the next. The tests about returning to the menu depend on this.
class Selector : public ::testing::Test {
 protected:
  HeadlessRuntime rt{MenuTestOptions()};

  // Loads the menu; `configure` may change the deck before its first frame.
  void OpenMenu(const std::function<void(CardDeckInterface&)>& configure = {}) {
    // A failed assertion here leaves only this helper; the calling test goes on.
    ASSERT_TRUE(rt.LoadBuildScene("Menu"));
    if (configure) configure(deck());
  }
  // Looked up anew on each call because loading a scene replaces its objects. A reference taken
  // before another OpenMenu must not be used after it.
  CardDeckInterface& deck() { return *rt.engine().Find("Deck")->GetComponent<CardDeckInterface>(); }
  ClickSlider& slider() { return *rt.engine().Find("Selector")->GetComponent<ClickSlider>(); }
  bool StepUntilRest() {
    return rt.StepUntil(
        [this] {
          return !deck().introRunning && !deck().spawnedCards.empty() &&
                 deck().scrollPosition == static_cast<float>(deck().currentIndex);
        },
        10);
  }
  // Takes two frames, one for the press and one for the release, and returns when the release has
  // been handled. The waits for a scene load in the tests are counted from there.
  void TapShown(int displayIndex) {
    GameObject& card = deck().spawnedCards.at(static_cast<size_t>(displayIndex))->gameObject();
    const Vector3 p = rt.engine().MainCamera()->WorldToScreenPoint(card.position());
    rt.TouchBegin({p.x, p.y});
    rt.Step();
    rt.TouchEnd({p.x, p.y});
    rt.Step();
  }
  // Counts the bursts that survive scene changes, in whatever scene is active, so those of earlier
  // visits are included.
  int KeptBursts() {
    int count = 0;
    for (GameObject* o : rt.engine().AllObjects())
      if (o->persistent() && o->GetComponent<ParticleSystem>()) ++count;
    return count;
  }
};

TEST_F(Selector, TapOnTheRestingCardBurstsThenLoadsItsScene) {
  OpenMenu([](CardDeckInterface& d) { d.startingIndex = 1; });
  ASSERT_TRUE(StepUntilRest());
  EXPECT_EQ(slider().selectedIndex, 1);
  ParticleSystem& burst = *slider().burstParticles;
  EXPECT_FALSE(burst.isPlaying()) << "the burst waits for a selection";
  // Compared as a difference, so the test does not depend on how often the burst played while the
  // menu was loading.
  const int playsBefore = burst.playCount();

  TapShown(1);
  EXPECT_TRUE(burst.isPlaying());
  EXPECT_EQ(burst.playCount(), playsBefore + 1);
  EXPECT_EQ(slider().burstObject->position(), (Vector3{1, 2, 3}));

  // The tap's release was one frame ago; the load comes 1.5 s after it.
  rt.StepFor(1.4f);
  EXPECT_EQ(rt.engine().ActiveSceneName(), "Menu");
  rt.StepFor(0.1f);
  EXPECT_EQ(rt.engine().ActiveSceneName(), "Couple");
  EXPECT_EQ(KeptBursts(), 1) << "the burst outlives the menu";
}

// A tap opens a scene only if its card is the one already selected. The first tap on card 2 turns
// the deck and sets selectedIndex on arrival; the second finds the card selected and opens Prom.
TEST_F(Selector, TapOnAnotherCardOnlyTurnsTheDeck) {
  OpenMenu();
  ASSERT_TRUE(StepUntilRest());
  ASSERT_EQ(slider().selectedIndex, 0);
  TapShown(2);
  // Twice the 1.5 s loading delay, so a load wrongly started by the tap would have happened by
  // now.
  rt.StepFor(3);
  EXPECT_EQ(rt.engine().ActiveSceneName(), "Menu");
  EXPECT_EQ(deck().scrollPosition, 2.0f);
  EXPECT_EQ(slider().selectedIndex, 2) << "set on arrival";

  TapShown(2);
  rt.StepFor(1.5f);
  EXPECT_EQ(rt.engine().ActiveSceneName(), "Prom");
}

// The scene is chosen by display index, not by template. In ascending order the front copy comes
// from template 2, yet display 0 opens Liora just as in descending order. The tap falls in the
// intro, before any card has been reported as selected.
TEST_F(Selector, BeforeTheFirstRestTheFrontCardAlreadyOpens) {
  struct Case {
    int sortingMode;
    std::string frontTemplate;  // the template whose copy shows first
  };
  for (const Case& c : {Case{1, "LioraCard"}, Case{0, "PromCard"}}) {
    SCOPED_TRACE("sortingMode " + std::to_string(c.sortingMode));
    OpenMenu([&](CardDeckInterface& d) {
      // Set before the first frame, since the order decides which template is copied first.
      d.sortingMode = static_cast<CardDeckInterface::SortingMode>(c.sortingMode);
    });
    rt.Step();
    ASSERT_TRUE(deck().introRunning);
    EXPECT_EQ(deck().GetCurrentIndex(),
              c.sortingMode == 0 ? 2 : 0);  // the template shown at display 0
    TapShown(0);
    rt.StepFor(1.5f);
    EXPECT_EQ(rt.engine().ActiveSceneName(), "Liora");
  }
}

// The drag stops a little off the second card, so at the release the deck still has to ease onto
// it. selectedIndex must stay 0 until it gets there, and the arrival itself must not open a scene.
TEST_F(Selector, DragEndingOnACardSelectsOnlyOnArrival) {
  OpenMenu();
  ASSERT_TRUE(StepUntilRest());
  const Vector3 from = rt.engine().MainCamera()->WorldToScreenPoint({0, 0, -8});
  const Vector3 to = rt.engine().MainCamera()->WorldToScreenPoint({1.1f, 0, -8});
  rt.TouchBegin({from.x, from.y});
  rt.Step();
  rt.TouchMove({to.x, to.y});
  rt.Step();
  rt.TouchEnd({to.x, to.y});
  rt.Step();
  EXPECT_EQ(slider().selectedIndex, 0);
  ASSERT_TRUE(StepUntilRest());
  EXPECT_EQ(slider().selectedIndex, 1);
  rt.StepFor(3);
  EXPECT_EQ(rt.engine().ActiveSceneName(), "Menu");
}

// Once a scene is on its way, the deck ignores input until the load. Otherwise the ring could show
// one card while the scene of another opens.
TEST_F(Selector, OnceTheRestingCardOpensNeitherDragsNorTapsTurnTheRing) {
  OpenMenu();
  ASSERT_TRUE(StepUntilRest());
  TapShown(0);
  // A swipe and a tap on another card while the burst plays.
  const Camera& camera = *rt.engine().MainCamera();
  const Vector3 from = camera.WorldToScreenPoint(deck().spawnedCards[0]->gameObject().position());
  rt.TouchBegin({from.x, from.y});
  rt.Step();
  // Ten moves of 40 px make a swipe of 400 px, which would turn the ring if input were still
  // accepted.
  for (int i = 1; i <= 10; ++i) {
    rt.TouchMove({from.x - 40.0f * static_cast<float>(i), from.y});
    rt.Step();
  }
  rt.TouchEnd({from.x - 400, from.y});
  rt.Step();
  TapShown(2);
  EXPECT_EQ(deck().currentIndex, 0);
  EXPECT_EQ(deck().scrollPosition, 0.0f);
  EXPECT_FALSE(deck().isDragging);
  // The earlier choice stands: the tap on card 2 does not replace Liora with Prom.
  rt.StepFor(1.5f);
  EXPECT_EQ(rt.engine().ActiveSceneName(), "Liora");
}

// 3 and -1 are the nearest values outside the table of three. No tap can produce them, so the
// handlers are called directly, first as an arrival and then as a tap on the same card, which is
// the sequence that opens a scene.
TEST_F(Selector, IndexOutsideTheTableAsksForNoSceneWithoutCrashing) {
  for (int index : {3, -1}) {
    SCOPED_TRACE(index);
    OpenMenu();
    EXPECT_EQ(slider().SceneForIndex(index), "");
    // Cleared on each turn so that the message has to come from this index and not from the one
    // before.
    rt.log().Clear();
    slider().OnCardSelected(index);
    slider().OnCardClicked(index);
    rt.StepFor(2);
    EXPECT_EQ(rt.engine().ActiveSceneName(), "Menu");
    EXPECT_TRUE(rt.log().Contains("Cannot load scene '': no scene of that name"))
        << "the engine names the empty scene it cannot find";
  }
  EXPECT_EQ(slider().SceneForIndex(0), "Liora");
  EXPECT_EQ(slider().SceneForIndex(1), "Couple");
  EXPECT_EQ(slider().SceneForIndex(2), "Prom");
}

// A menu whose selector names no scenes still opens the game's three, in card order.
TEST_F(Selector, ASelectorWithoutItsSceneListOpensTheThreeScenes) {
  std::ifstream in(std::string(GAME_SOURCE_DIR) + "/tests/menu/fixtures/menu.json");
  std::string json{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  // Has to match the fixture character for character, line break and indentation included. The
  // leading comma is part of it so that the text stays valid JSON once it is cut out.
  const std::string field = R"(,
      "cardScenes": ["Liora", "Couple", "Prom"])";
  const size_t at = json.find(field);
  // Fails when the fixture's layout has changed, instead of quietly testing a selector that still
  // has its list.
  ASSERT_NE(at, std::string::npos);
  json.erase(at, field.size());
  ASSERT_TRUE(rt.LoadScene(json, "Menu"));
  deck().startingIndex = 2;
  ASSERT_TRUE(StepUntilRest());

  EXPECT_EQ(slider().SceneForIndex(0), "Liora");
  EXPECT_EQ(slider().SceneForIndex(1), "Couple");
  EXPECT_EQ(slider().SceneForIndex(3), "");
  TapShown(2);
  rt.StepFor(2);
  EXPECT_EQ(rt.engine().ActiveSceneName(), "Prom");
}

// Opening a scene stores its card index in the settings, and the next menu reads it back. The deck
// still plays its whole intro and only then heads for the stored card instead of the first.
TEST_F(Selector, TheMenuComesToRestOnTheCardOpenedLastAfterItsIntro) {
  OpenMenu();
  ASSERT_TRUE(StepUntilRest());
  TapShown(2);  // turns the ring to the third card
  rt.StepFor(3);
  TapShown(2);
  rt.StepFor(1.5f);
  ASSERT_EQ(rt.engine().ActiveSceneName(), "Prom");
  // The fallback of -1 tells a key that was never written from a stored index.
  EXPECT_EQ(rt.settings().GetInt(ClickSlider::kLastSceneKey, -1), 2);

  OpenMenu();
  rt.Step();
  EXPECT_TRUE(deck().introRunning) << "the intro plays as before";
  ASSERT_TRUE(StepUntilRest());
  EXPECT_EQ(deck().currentIndex, 2);
  EXPECT_EQ(slider().selectedIndex, 2);
  TapShown(2);
  rt.StepFor(1.5f);
  EXPECT_EQ(rt.engine().ActiveSceneName(), "Prom");
}

// Values just below, just above and far above the range 0..2 are all refused: the deck rests on
// its starting card and the log says why.
TEST_F(Selector, AStoredSceneThatIsNoCardLeavesTheMenuWhereItRestsAndIsTold) {
  for (int stored : {-1, 3, 99}) {
    SCOPED_TRACE(stored);
    rt.settings().SetInt(ClickSlider::kLastSceneKey, stored);
    rt.log().Clear();
    OpenMenu();
    ASSERT_TRUE(StepUntilRest());
    EXPECT_EQ(deck().currentIndex, 0);
    EXPECT_TRUE(rt.log().Contains("is no card"));
  }
}

// The burst is persistent, so leaving the menu does not remove it, and each new menu makes its
// own. The count grows by one per visit.
TEST_F(Selector, EachVisitToTheMenuKeepsOneMoreBurst) {
  OpenMenu();
  rt.Step();
  EXPECT_EQ(KeptBursts(), 1);
  ParticleSystem* first = slider().burstParticles.get();
  rt.engine().LoadScene("Liora");
  rt.Step();
  OpenMenu();
  rt.Step();
  EXPECT_EQ(KeptBursts(), 2);
  // The first burst still exists, as the count of 2 shows, so a different address proves that the
  // selector uses a new one.
  EXPECT_NE(slider().burstParticles.get(), first);
}

// The click is raised on the button itself, without a pointer; the headless device records the
// address instead of opening it.
TEST_F(Selector, LinkButtonOpensItsAddress) {
  OpenMenu();
  rt.Step();
  rt.engine().Find("MoreGames")->GetComponent<Button>()->Click();
  EXPECT_EQ(rt.device().openedUrls, std::vector<std::string>{"https://example.com/more"});
}

}  // namespace

namespace {

TEST_F(Selector, MenuAndBurstTemplateLoadCleanly) {
  OpenMenu();
  rt.Step();
  // The burst's sprite comes with the art; without it the burst still works, only undrawn.
  const bool artPresent = std::filesystem::exists(std::string(GAME_SOURCE_DIR) +
                                                  "/assets/art/ui/particles/sparkle.svg");
  // Reports each line as a failure of its own and carries on, so one run shows every problem.
  // Errors about a missing sprite are passed over only when the art file is absent; warnings
  // always count.
  for (const std::string& line : rt.log().Texts(LogLevel::Error))
    if (artPresent || line.find("Missing sprite") == std::string::npos) ADD_FAILURE() << line;
  for (const std::string& line : rt.log().Texts(LogLevel::Warning)) ADD_FAILURE() << line;
  EXPECT_TRUE(slider().burstParticles);
}

}  // namespace
