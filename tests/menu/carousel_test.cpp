// The card carousel: intro, easing to the starting card, drags, taps, speed and accessors.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "deck_scene.h"
#include "Scripts/main slide/RingCardDeck.h"

namespace {

// Display order when sortingMode is 0: the last template comes first, so display index d shows
// template 2 - d in a deck of three. The tests below rely on that formula being its own inverse,
// which lets one number serve as template index and display index.
constexpr int kAscending = 0;
constexpr int kDescending = 1;

// The tap test reuses this type with expectedIds left empty and reads restingTemplateIndex as the
// display index of template 2. Both readings hold because 2 - 0 = 2 and 2 - 2 = 0 when ascending,
// and the index is unchanged when descending.
struct IntroCase {
  int sortingMode;
  std::vector<int> expectedIds;  // template index of each copy, in display order
  int restingTemplateIndex;      // GetCurrentIndex() with currentIndex 0
};

// The intro time is shared among the cards, so 0.3 s over three cards spawns one every 0.1 s.
// currentIndex follows the newest copy while the intro runs and goes back to the starting index
// afterwards, which is why it reads 1 in the middle of the intro and 0 at rest.
TEST(CarouselIntro, CopiesAppearOneByOneInSortingOrder) {
  for (const IntroCase& c :
       {IntroCase{kAscending, {2, 1, 0}, 2}, IntroCase{kDescending, {0, 1, 2}, 0}}) {
    SCOPED_TRACE("sortingMode " + std::to_string(c.sortingMode));
    DeckSetup setup;
    setup.sortingMode = c.sortingMode;
    setup.introDuration = 0.3f;  // 0.1 s per card
    DeckScene scene(setup);
    CardDeckInterface& deck = scene.deck();

    scene.runtime.Step();
    EXPECT_TRUE(deck.introRunning);
    ASSERT_EQ(deck.spawnedCards.size(), 1u) << "the first copy exists from the first frame";
    EXPECT_EQ(deck.currentIndex, 0);
    EXPECT_EQ(deck.GetCard(0), nullptr) << "no cards are handed out during the intro";

    scene.runtime.StepFor(0.1f);
    EXPECT_EQ(deck.spawnedCards.size(), 2u);
    EXPECT_EQ(deck.currentIndex, 1) << "the deck heads for each new card";

    // The ids are read only after the intro, when spawnedCards holds its full count; an earlier
    // look would compare a partial list.
    ASSERT_TRUE(scene.StepUntilRest());
    std::vector<int> ids;
    for (const Ref<Card>& copy : deck.spawnedCards) {
      ASSERT_TRUE(copy);
      EXPECT_EQ(copy->gameObject().parent(), &deck.gameObject());
      ids.push_back(copy->id);
    }
    // The templates carry ids 10, 11 and 12 in the scene, so a copy that merely kept its
    // template's id would fail here. Ascending order gives 2, 1, 0 for displays 0, 1, 2.
    EXPECT_EQ(ids, c.expectedIds);
    EXPECT_EQ(deck.currentIndex, 0);
    EXPECT_EQ(deck.GetCurrentIndex(), c.restingTemplateIndex);
    // Compares addresses: the current card handed out is the template's component, not the spawned
    // copy on display.
    EXPECT_EQ(deck.GetCurrentCard(),
              scene.cardTemplate(c.restingTemplateIndex).GetComponent<Card>());
  }
}

TEST(CarouselIntro, RingPlacesCopiesAroundTheCurrentCard) {
  DeckScene scene;
  ASSERT_TRUE(scene.StepUntilRest());
  // This frame starts with the deck already at rest, so the positions below belong to a
  // scrollPosition of exactly 0.
  scene.runtime.Step();
  const float r = 5;
  // Three cards sit 120 degrees apart on a circle of radius 5. sin 120 is about 0.866 and cos 120
  // is -0.5, so s is 4.33 and co is -2.5. Card 0 is nearest the camera at z -5, and cards 1 and 2
  // lie behind at x -4.33 and 4.33, both at z 2.5.
  const float s = r * std::sin(6.2831855f / 3);
  const float co = r * std::cos(6.2831855f / 3);
  const Vector3 expected[] = {{0, 0, -r}, {-s, 0, -co}, {s, 0, -co}};
  for (int k = 0; k < 3; ++k) {
    const Vector3 p = scene.shown(k).localPosition();
    EXPECT_NEAR(p.x, expected[k].x, 1e-4f) << "card " << k;
    EXPECT_NEAR(p.y, expected[k].y, 1e-4f) << "card " << k;
    EXPECT_NEAR(p.z, expected[k].z, 1e-4f) << "card " << k;
    // Each copy faces the camera.
    const Vector3 toCamera =
        (scene.runtime.engine().MainCamera()->gameObject().position() - scene.shown(k).position())
            .Normalized();
    const Vector3 forward = scene.shown(k).forward();
    // The dot product of two unit vectors is 1 only when they point the same way; a card showing
    // its back would give -1. The target is the camera's position rather than plain -z: with the
    // deck at the origin, card 1 at (-4.33, 0, 2.5) has to look along (4.33, 0, -12.5).
    EXPECT_NEAR(Vector3::Dot(forward, toCamera), 1.0f, 1e-4f) << "card " << k;
  }
}

// Runs both the ring and the straight deck, so the base class and the ring's own scrolling have to
// agree on how a deck arrives.
TEST(CarouselIntro, StartingIndexIsReachedAndReportedOnce) {
  for (const std::string deckType : {"RingCardDeck", "LineDeck"}) {
    for (int mode : {kAscending, kDescending}) {
      SCOPED_TRACE(deckType + " sortingMode " + std::to_string(mode));
      DeckSetup setup;
      setup.deckType = deckType;
      setup.sortingMode = mode;
      setup.startingIndex = 1;
      setup.introDuration = 1;
      DeckScene scene(setup);
      // Recording starts before the first frame, so a selection raised during the intro, while the
      // deck heads for each new card, would show up as an extra entry in the list checked below.
      scene.Record();
      ASSERT_TRUE(scene.StepUntilRest());
      EXPECT_EQ(scene.deck().currentIndex, 1);
      // Exact equality is intended: easing has to end by landing on the index, not merely close to
      // it, since rest is detected by the same comparison.
      EXPECT_EQ(scene.deck().scrollPosition, 1.0f);
      EXPECT_EQ(scene.deck().GetCurrentIndex(), 1);  // the middle card in either order
      // Another second at rest gives a deck that reports on each resting frame the chance to add
      // duplicates.
      scene.runtime.StepFor(1);
      EXPECT_EQ(scene.selected, std::vector<int>{1}) << "raised on arrival, not while resting";
    }
  }
}

// With cardSpacing 1, a drag of one world unit scrolls by one card, so units and scroll values can
// be compared directly. The line clamps its scroll to 0..2, while the ring lets it run past either
// end until the finger lifts.
struct DragCase {
  std::string deckType;
  float units;  // pointer movement in world x
  float scrollWhileDragging;
  int indexWhileDragging;  // after rounding and wrapping
  float scrollAtRest;
};

// Halves round to the even card: 0.5 gives 0, while 1.5 and 2.5 both give 2. Rounding halves
// upwards would give 1, 2 and 3 instead. On the ring -0.6 rounds to -1, which wraps to card 2; on
// the line it is clamped to 0 before rounding.
TEST(CarouselDrag, TouchDragScrollsRoundsToEvenAndSnaps) {
  const DragCase cases[] = {
      {"LineDeck", 0.5f, 0.5f, 0, 0},
      {"LineDeck", 1.5f, 1.5f, 2, 2},
      {"LineDeck", 2.5f, 2.0f, 2, 2},
      {"LineDeck", -0.6f, 0, 0, 0},
      {"RingCardDeck", 0.5f, 0.5f, 0, 0},
      {"RingCardDeck", 1.5f, 1.5f, 2, 2},
      {"RingCardDeck", 2.5f, 2.5f, 2, 2},
      {"RingCardDeck", -0.6f, -0.6f, 2, 2},
      // Seven cards' worth on a ring of three: 7 wraps to 4, then the modulo makes it 1.
      {"RingCardDeck", 7.0f, 7.0f, 1, 1},
  };
  for (const DragCase& c : cases) {
    for (int mode : {kAscending, kDescending}) {
      SCOPED_TRACE(c.deckType + " drag " + std::to_string(c.units) + " mode " +
                   std::to_string(mode));
      DeckSetup setup;
      setup.deckType = c.deckType;
      setup.sortingMode = mode;
      DeckScene scene(setup);
      ASSERT_TRUE(scene.StepUntilRest());
      // Recording starts after the deck has come to rest, so the arrival that ends the intro is
      // not counted as a result of the drag.
      scene.Record();
      CardDeckInterface& deck = scene.deck();

      // The drag is centred on x 0 because the view spans only -4 to 4. The longest one, 7 units,
      // then runs from -3.5 to 3.5 and stays on the screen.
      const Vector2 start = scene.ScreenAtX(-c.units / 2);
      const Vector2 end = scene.ScreenAtX(c.units / 2);
      scene.runtime.TouchBegin(start);
      // Press and movement get a frame each, so the deck has a starting point to measure the
      // movement from.
      scene.runtime.Step();
      scene.runtime.TouchMove(end);
      scene.runtime.Step();
      EXPECT_TRUE(deck.isDragging);
      EXPECT_FLOAT_EQ(deck.scrollPosition, c.scrollWhileDragging);
      EXPECT_EQ(deck.currentIndex, c.indexWhileDragging);
      scene.runtime.Step();  // a still finger keeps the drag where it is
      EXPECT_FLOAT_EQ(deck.scrollPosition, c.scrollWhileDragging);
      EXPECT_TRUE(scene.selected.empty()) << "nothing is selected while dragging";

      scene.runtime.TouchEnd(end);
      std::vector<float> path;
      // The scroll is kept for every frame rather than just the last, because the seam check below
      // is about the way taken as well as the end.
      for (int frame = 0; frame < 180; ++frame) {
        scene.runtime.Step();
        path.push_back(deck.scrollPosition);
      }
      EXPECT_FALSE(deck.isDragging);
      EXPECT_TRUE(scene.changed.empty()) << "a drag is not a tap";
      EXPECT_EQ(deck.scrollPosition, c.scrollAtRest);
      // A drag clamped onto a card is already there: no arrival to report.
      const bool moved = c.scrollWhileDragging != c.scrollAtRest;
      // A ring drag of 2.5 eases back to 2 and reports 2. The same drag on the line is clamped to
      // 2.0, where it already rests, so the list stays empty.
      EXPECT_EQ(scene.selected,
                moved ? std::vector<int>{c.indexWhileDragging} : std::vector<int>{});
      const int expectedTemplate =
          mode == kAscending ? 2 - c.indexWhileDragging : c.indexWhileDragging;
      EXPECT_EQ(deck.GetCurrentIndex(), expectedTemplate);
      if (c.deckType == "RingCardDeck" && c.units < 0) {
        // Across the seam: from -0.6 down to -1 (which is card 2), never up through 0 and 1.
        for (float p : path)
          if (p != 2.0f) {
            // The value 2 is left out above because it names the same place as -1: on arrival the
            // scroll is renumbered into 0..2. Until then each frame has to lie between the release
            // point and -1.
            EXPECT_LE(p, -0.6f);
            EXPECT_GE(p, -1.0f);
          }
      }
    }
  }
}

// Movement is given in world units for both devices, though the touch limit is a pixel count; the
// multiplication by 128 happens in ScreenAtX.
struct PointerCase {
  std::string name;
  bool mouse;
  float units;  // movement between press and release
  bool isTap;
};

TEST(CarouselPointer, MouseNeedsATenthOfAUnitAndATouchMustLeaveItsSlopToDrag) {
  // 128 px per unit: the touch slop of 24 px is 0.1875 units.
  const PointerCase cases[] = {
      {"mouse still", true, 0, true},
      {"mouse under threshold", true, 0.05f, true},
      {"mouse over threshold", true, 0.2f, false},
      {"touch still", false, 0, true},
      {"touch wobbling 6 px", false, 0.05f, true},
      {"touch wobbling 19 px", false, 0.15f, true},
      {"touch moving 26 px", false, 0.2f, false},
  };
  for (const PointerCase& c : cases) {
    SCOPED_TRACE(c.name);
    DeckSetup setup;
    setup.sortingMode = kDescending;
    DeckScene scene(setup);
    ASSERT_TRUE(scene.StepUntilRest());
    scene.Record();
    CardDeckInterface& deck = scene.deck();
    const Vector2 start = scene.ScreenAtX(0);
    const Vector2 end = scene.ScreenAtX(c.units);
    HeadlessRuntime& rt = scene.runtime;
    c.mouse ? rt.MouseDown(start) : rt.TouchBegin(start);
    rt.Step();
    // A still pointer gets no move event at all, so press and release fall in neighbouring frames.
    if (c.units != 0) {
      c.mouse ? rt.MouseMove(end) : rt.TouchMove(end);
      rt.Step();
    }
    c.mouse ? rt.MouseUp(end) : rt.TouchEnd(end);
    rt.Step();
    if (c.isTap) {
      EXPECT_EQ(scene.changed, std::vector<int>{0}) << "the tapped front card is selected";
      // Movement below the limit is dropped altogether; it must not leave the deck slightly off
      // its card.
      EXPECT_EQ(deck.scrollPosition, 0.0f);
    } else {
      EXPECT_TRUE(scene.changed.empty());
      // A drag of 0.2 rounds back to card 0, but at cardMoveSpeed 1 a frame covers only a tenth of
      // the distance, so right after the release the deck is still off 0.
      EXPECT_NE(deck.scrollPosition, 0.0f) << "the deck followed the pointer";
    }
    EXPECT_FALSE(deck.isDragging);
  }
}

// The events carry display indexes while GetCurrentIndex() gives a template index. In ascending
// order a tap on template 2's copy reports 0 yet ends with GetCurrentIndex() at 2.
TEST(CarouselTap, TappingACopySelectsItsDisplayIndex) {
  // Template 2's copy sits at display 0 when ascending and at display 2 when descending.
  for (const IntroCase& c : {IntroCase{kAscending, {}, 0}, IntroCase{kDescending, {}, 2}}) {
    SCOPED_TRACE("sortingMode " + std::to_string(c.sortingMode));
    DeckSetup setup;
    setup.sortingMode = c.sortingMode;
    setup.startingIndex = 1;  // rest on the middle card so the tapped one is off centre
    DeckScene scene(setup);
    ASSERT_TRUE(scene.StepUntilRest());
    scene.Record();
    GameObject& target = scene.shown(c.restingTemplateIndex);
    // Makes sure the copy about to be tapped really stems from template 2; otherwise the checks
    // below would be about another card.
    ASSERT_EQ(target.GetComponent<Card>()->id, 2);

    const Vector2 p = scene.ScreenAtX(target.position().x);
    scene.runtime.TouchBegin(p);
    scene.runtime.Step();
    scene.runtime.TouchEnd(p);
    scene.runtime.Step();
    // A tap is reported in two stages: OnIndexChanged and currentIndex change in the frame of the
    // release, while OnCardSelected waits until the deck has turned to the card.
    EXPECT_EQ(scene.changed, std::vector<int>{c.restingTemplateIndex});
    EXPECT_EQ(scene.deck().currentIndex, c.restingTemplateIndex);
    ASSERT_TRUE(scene.StepUntilRest());
    EXPECT_EQ(scene.deck().GetCurrentIndex(), 2);
    EXPECT_EQ(scene.selected, std::vector<int>{c.restingTemplateIndex});
  }
}

// The argument is a template index and is turned into a display index before it is wrapped. On an
// ascending ring -1 becomes 2 - (-1) = 3 and wraps to 0, and 3 becomes -1 and wraps to 2. On the
// line the out-of-range values 5 and -1 leave the deck on display 1.
TEST(CarouselSelect, SetCurrentIndexConvertsWrapsAndAlwaysReports) {
  struct Case {
    std::string deckType;
    int sortingMode;
    int templateIndex;
    int expectedCurrent;
  };
  // From rest on display 1.
  const Case cases[] = {
      {"LineDeck", kDescending, 2, 2},     {"LineDeck", kAscending, 2, 0},
      {"LineDeck", kDescending, 5, 1},     {"LineDeck", kDescending, -1, 1},
      {"RingCardDeck", kDescending, 3, 0}, {"RingCardDeck", kDescending, -1, 2},
      {"RingCardDeck", kAscending, -1, 0}, {"RingCardDeck", kAscending, 3, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.deckType + " mode " + std::to_string(c.sortingMode) + " index " +
                 std::to_string(c.templateIndex));
    DeckSetup setup;
    setup.deckType = c.deckType;
    setup.sortingMode = c.sortingMode;
    setup.startingIndex = 1;
    DeckScene scene(setup);
    ASSERT_TRUE(scene.StepUntilRest());
    scene.Record();
    scene.deck().SetCurrentIndex(c.templateIndex);
    // No frame is stepped after the call: both the new index and the event have to be there when
    // SetCurrentIndex returns.
    EXPECT_EQ(scene.deck().currentIndex, c.expectedCurrent);
    EXPECT_EQ(scene.changed, std::vector<int>{c.expectedCurrent}) << "raised even when unchanged";
  }
}

// Each frame covers min(1, speed / 10) of the remaining distance. Speed 5 moves the deck from 0 to
// 0.5 and speed 1 to 0.1. Without the cap, speed 25 would give a factor of 2.5 and throw the deck
// past card 1 to 2.5.
TEST(CarouselSpeed, EasingFactorIsTenthOfSpeedCappedAtOne) {
  struct Case {
    std::string deckType;
    float speed;
    bool arrivesInOneFrame;
  };
  for (const Case& c :
       {Case{"RingCardDeck", 10, true}, Case{"LineDeck", 10, true}, Case{"RingCardDeck", 25, true},
        Case{"LineDeck", 1, false}, Case{"RingCardDeck", 5, false}}) {
    SCOPED_TRACE(c.deckType + " speed " + std::to_string(c.speed));
    DeckSetup setup;
    setup.deckType = c.deckType;
    setup.cardMoveSpeed = c.speed;
    DeckScene scene(setup);
    ASSERT_TRUE(scene.StepUntilRest());
    scene.Record();
    // Writing the field directly gives the deck a new target one card away without going through
    // SetCurrentIndex, so only the easing is under test.
    scene.deck().currentIndex = 1;
    scene.runtime.Step();
    if (c.arrivesInOneFrame) {
      EXPECT_EQ(scene.deck().scrollPosition, 1.0f);
      EXPECT_EQ(scene.selected, std::vector<int>{1});
    } else {
      EXPECT_NEAR(scene.deck().scrollPosition, c.speed * 0.1f, 1e-5f);
      EXPECT_TRUE(scene.selected.empty());
    }
  }
}

// GetCard takes a template index, not a display index: this deck is ascending and shows template 2
// first, yet GetCard(0) gives template 0. Until the intro is over both getters return null, and
// afterwards an index outside 0..2 does too.
TEST(CarouselAccess, GetCardHandsOutTemplatesWithinBounds) {
  DeckScene scene;
  scene.runtime.Step();
  EXPECT_EQ(scene.deck().GetCard(0), nullptr);
  EXPECT_EQ(scene.deck().GetCurrentCard(), nullptr);
  ASSERT_TRUE(scene.StepUntilRest());
  struct Case {
    int index;
    int expectedTemplate;  // -1: none
  };
  for (const Case& c : {Case{0, 0}, Case{2, 2}, Case{-1, -1}, Case{3, -1}}) {
    Card* expected = c.expectedTemplate < 0
                         ? nullptr
                         : scene.cardTemplate(c.expectedTemplate).GetComponent<Card>();
    EXPECT_EQ(scene.deck().GetCard(c.index), expected) << "index " << c.index;
  }
  EXPECT_EQ(scene.deck().Size(), 3);
}

TEST(CarouselEdges, EmptyDeckAndMissingTemplatesDoNoHarm) {
  {
    SCOPED_TRACE("empty _cards");
    DeckSetup setup;
    setup.cards = {};
    DeckScene scene(setup);
    scene.Record();
    // Steps for a fixed time because StepUntilRest requires at least one card and would run into
    // its time limit on an empty deck.
    scene.runtime.StepFor(0.5f);
    const Vector2 centre = scene.ScreenAtX(0);
    scene.runtime.TouchBegin(centre);
    scene.runtime.Step();
    scene.runtime.TouchMove(scene.ScreenAtX(0.7f));
    scene.runtime.Step();
    scene.runtime.TouchEnd(scene.ScreenAtX(0.7f));
    scene.runtime.StepFor(0.5f);
    EXPECT_TRUE(scene.deck().spawnedCards.empty());
    // With no card to point at, currentIndex is -1, and a whole drag with its release must not
    // change that.
    EXPECT_EQ(scene.deck().currentIndex, -1);
    EXPECT_TRUE(scene.selected.empty());
    EXPECT_EQ(scene.deck().GetCurrentCard(), nullptr);
  }
  {
    SCOPED_TRACE("a missing template");
    DeckSetup setup;
    setup.sortingMode = kDescending;
    setup.cards = {"Templates/Card0", "null", "Templates/Card2"};
    DeckScene scene(setup);
    ASSERT_TRUE(scene.StepUntilRest());
    ASSERT_EQ(scene.deck().spawnedCards.size(), 3u);
    // A missing template keeps its slot as an empty reference, so the cards after it keep their
    // display indexes. Code that walks spawnedCards has to test each entry before using it.
    EXPECT_FALSE(scene.deck().spawnedCards[1]);
    EXPECT_EQ(scene.shown(2).GetComponent<Card>()->id, 2);
  }
  {
    SCOPED_TRACE("cardSpacing 0");
    DeckSetup setup;
    setup.cardSpacing = 0;
    DeckScene scene(setup);
    scene.runtime.Step();
    EXPECT_TRUE(scene.runtime.log().Contains("cardSpacing is 0"));
    ASSERT_TRUE(scene.StepUntilRest());
    scene.runtime.TouchBegin(scene.ScreenAtX(0));
    scene.runtime.Step();
    scene.runtime.TouchMove(scene.ScreenAtX(1));
    scene.runtime.Step();
    scene.runtime.TouchEnd(scene.ScreenAtX(1));
    scene.runtime.StepFor(0.5f);
    // Which card a drag reaches without any spacing is left open; the index only has to remain one
    // of the three.
    EXPECT_GE(scene.deck().currentIndex, 0);
    EXPECT_LE(scene.deck().currentIndex, 2);
  }
}

}  // namespace

// Easing slows down as it nears the card, so the picture stands still before the scroll has truly
// arrived. The selection comes only on arrival, so this gap must stay short for a player who taps
// as soon as the card seems to rest.
TEST(CarouselSettle, ACardThatLooksSettledTakesATapAtEveryFrameRate) {
  for (float fps : {60.0f, 30.0f, 20.0f}) {
    SCOPED_TRACE(std::to_string(fps) + " fps");
    DeckSetup setup;
    setup.sortingMode = kDescending;
    setup.cardMoveSpeed = 1.5f;
    DeckScene scene(setup);
    ASSERT_TRUE(scene.StepUntilRest());
    scene.Record();
    scene.deck().currentIndex = 1;
    // Frames until the card moves less than half a pixel in a frame: it looks settled.
    const Camera& camera = *scene.runtime.engine().MainCamera();
    auto screenX = [&] { return camera.WorldToScreenPoint(scene.shown(1).position()).x; };
    float last = screenX();
    // A negative time means that the card has not settled yet; it ends the loop below once set and
    // fails the assertion if it never is.
    double settledAt = -1;
    for (int frame = 0; frame < 10 * static_cast<int>(fps) && settledAt < 0; ++frame) {
      scene.runtime.Step(1 / fps);
      const float x = screenX();
      // Half a pixel is 1/256 of a world unit at 128 px per unit, a movement too small to notice
      // within one frame.
      if (std::fabs(x - last) < 0.5f) settledAt = scene.runtime.engine().time();
      last = x;
    }
    ASSERT_GE(settledAt, 0);
    scene.runtime.StepFor(0.3f, 1 / fps);
    EXPECT_EQ(scene.selected, std::vector<int>{1}) << "not arrived 0.3 s after it looked settled";
    EXPECT_EQ(scene.deck().scrollPosition, 1.0f);
  }
}

// A fixed share of the distance per frame would need about 2.5 times as long at 24 fps as at 60,
// so the easing has to take the frame length into account.
TEST(CarouselSettle, TheTurnTakesTheSameTimeAtEveryFrameRate) {
  std::vector<double> arrivals;
  for (float fps : {60.0f, 30.0f, 24.0f}) {
    DeckSetup setup;
    setup.cardMoveSpeed = 1.5f;
    DeckScene scene(setup);
    ASSERT_TRUE(scene.StepUntilRest());
    scene.Record();
    scene.deck().currentIndex = 2;
    const double start = scene.runtime.engine().time();
    ASSERT_TRUE(scene.runtime.StepUntil([&] { return !scene.selected.empty(); }, 5, 1 / fps));
    arrivals.push_back(scene.runtime.engine().time() - start);
  }
  // An arrival is noticed only at the end of a frame, so two rates can differ by up to the longest
  // frame, 1/24 s or about 42 ms; the extra millisecond absorbs rounding.
  EXPECT_NEAR(arrivals[1], arrivals[0], 1.0 / 24 + 1e-3);
  EXPECT_NEAR(arrivals[2], arrivals[0], 1.0 / 24 + 1e-3);
  // An absolute limit as well, since arrivals that are equally slow at all rates would pass the
  // two comparisons above.
  EXPECT_LT(arrivals[0], 1.0);
}
