// The couple's wardrobe: independent categories, random changes, reset, lists and flights.

#include <algorithm>
#include <cctype>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "FlightProbe.h"
#include "Scripts/Couple.h"
#include "WardrobeTest.h"

namespace {

using Part = Couple::Part;

// Loads the couple's scene from its fixture before each test. GoogleTest builds a new fixture
// object per test, so choices and feedback counts do not carry over from one test to the next.
class CoupleScene : public WardrobeTest {
 protected:
  void SetUp() override { Load("couple.json", "Couple"); }
  Couple& couple() { return Get<Couple>(); }
  // Returns a signed count so it can be compared with choices and indexes. On an empty set, Size -
  // 1 is then -1 instead of wrapping round to a huge unsigned number.
  static int Size(const wardrobe::CategoryState& category) {
    return static_cast<int>(category.sprites.size());
  }
  // Moves each category with two or more sprites off index 0, so that a later change to 0 or a
  // reset has something visible to undo. Empty sets are skipped because they have no last index.
  void WearLastOfEach() {
    for (const CategoryEntry& c : AllCategories(couple()))
      if (Size(c.state) > 0) Call(couple(), c.row.change, Size(c.state) - 1);
  }
};

TEST_F(CoupleScene, EachCategoryChangesAloneWithClickBurstAtItsSpotAndVibration) {
  WearLastOfEach();
  ParticleSystem& particle = *couple().ParticleClick;
  const std::vector<CategoryEntry> all = AllCategories(couple());
  for (const CategoryEntry& changed : all) {
    if (Size(changed.state) == 0) continue;
    SCOPED_TRACE(std::string(changed.row.change));
    // Taken afresh for each changed category, because earlier rounds have already moved their own
    // categories to 0.
    std::vector<int> before;
    for (const CategoryEntry& c : all) before.push_back(c.state.choice);
    // Parks the particle away from the categories' spots. A burst then has to move it, and the
    // background, which has no burst, has to leave it at -1, -1, -1.
    particle.gameObject().SetLocalPosition({-1, -1, -1});
    const int clicks = Clicks(), bursts = particle.playCount(), pulses = Pulses();

    Call(couple(), changed.row.change, 0);

    // The entries refer to live state, so they show the choices after the call. With three
    // sprites, the changed category goes from 2 to 0 while each other one still equals its entry
    // in before. Comparing addresses picks out the changed one.
    for (size_t i = 0; i < all.size(); ++i)
      EXPECT_EQ(all[i].state.choice, &all[i].state == &changed.state ? 0 : before[i])
          << all[i].row.field;
    EXPECT_EQ(changed.state.renderer->sprite, changed.state.sprites[0]);
    EXPECT_EQ(Clicks(), clicks + 1);
    EXPECT_EQ(Pulses(), pulses + 1);
    // Every category but the background plays its burst, at its own spot.
    const bool burst = changed.row.field != "bg";
    EXPECT_EQ(particle.playCount(), bursts + (burst ? 1 : 0));
    const Vector3 spot = burst ? changed.state.spot : Vector3{-1, -1, -1};
    EXPECT_EQ(particle.gameObject().localPosition(), spot);
  }
}

TEST_F(CoupleScene, IndexesOutsideTheSetChangeNothing) {
  for (const CategoryEntry& c : AllCategories(couple())) {
    SCOPED_TRACE(std::string(c.row.change));
    // Probes both sides of the valid range. For a set of three these are -1 and 3; for an empty
    // set the upper probe is 0, so even index 0 must be refused there.
    for (int index : {-1, Size(c.state)}) Call(couple(), c.row.change, index);
    EXPECT_EQ(c.state.choice, 0);
    // A choice of 0 alone would not tell a refused index from an accepted 0. The sprite path does,
    // since the renderer must still show what the scene gave it.
    EXPECT_EQ(c.state.renderer->sprite.path(), "art/worn.svg");
  }
  EXPECT_EQ(Clicks(), 0);
  EXPECT_EQ(Pulses(), 0);
}

TEST_F(CoupleScene, RandomChangesDrawTheirWholeRange) {
  struct Case {
    const char* operation;
    std::string_view category;
    int lowest;  // ear and crown may take the item off; the other nine never do
  };
  const std::vector<Case> cases = {
      {"ChangeHairRandom", "hair", 1},     {"ChangeEarRandom", "ear", 0},
      {"ChangeNecRandom", "nec", 1},       {"ChangeCrownRandom", "crown", 0},
      {"ChangeShoesRandom", "shoes", 1},   {"ChangeDressRandom", "dress", 1},
      {"ChangeHairMRandom", "hairM", 1},   {"ChangeJacketMRandom", "jacketM", 1},
      {"ChangeShoesMRandom", "shoesM", 1}, {"ChangePantsMRandom", "pantsM", 1},
      {"ChangeTopMRandom", "topM", 1},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.operation);
    // Held by reference, so choice can be read again after each draw.
    const wardrobe::CategoryState& category = CategoryNamed(couple(), test.category);
    std::set<int> drawn;
    // Enough draws that a missed index is practically impossible: with four equally likely values,
    // one of them stays out of 120 draws about once in 10^15 runs.
    for (int i = 0; i < 120; ++i) {
      Call(couple(), test.operation);
      drawn.insert(category.choice);
    }
    std::set<int> expected;
    // A set of three expects {1, 2} when lowest is 1 and {0, 1, 2} when it is 0. Comparing whole
    // sets fails on a missing index as well as on one outside the range.
    for (int i = test.lowest; i < Size(category); ++i) expected.insert(i);
    EXPECT_EQ(drawn, expected);
  }
}

// Hers and His: a whole random look for one doll, each of its categories drawn over the range
// its random change draws from (his three without one from 1 up), the other doll left alone.
TEST_F(CoupleScene, HersAndHisDressTheirWholeDollAtRandom) {
  const std::set<std::string_view> hers = {"hair", "ear", "nec", "crown", "shoes", "dress"};
  const std::set<std::string_view> fromZero = {"ear", "crown"};
  for (const char* operation : {"ChangeHersRandom", "ChangeHisRandom"}) {
    SCOPED_TRACE(operation);
    const bool boy = std::string_view(operation) == "ChangeHisRandom";
    std::map<std::string_view, std::set<int>> drawn;
    for (int round = 0; round < 60; ++round) {
      // Starting each round from the base state keeps a value from the round before from passing
      // as a new draw, and gives the other doll a known choice of 0 to keep.
      Call(couple(), "ResetAllClothes");
      Call(couple(), operation);
      for (const CategoryEntry& c : AllCategories(couple())) {
        const std::string_view name = c.row.field;
        if (name == "bg") continue;
        // Both sides are 0 or 1, so the comparison works as an exclusive or. For hers, hair gives
        // 1 != 0 and is dressed; for his, hair gives 1 != 1 and is not, while topM gives 0 != 1
        // and is.
        const bool dressed = hers.count(name) != static_cast<size_t>(boy);
        if (!dressed) {
          EXPECT_EQ(c.state.choice, 0) << name << ": the other doll is left alone";
          continue;
        }
        drawn[name].insert(c.state.choice);
        // An empty set has no sprite at its choice of 0, so the lookup is left out for it.
        if (Size(c.state) > 0) {
          EXPECT_EQ(c.state.renderer->sprite, c.state.sprites[c.state.choice]);
        }
      }
    }
    for (const auto& [name, values] : drawn) {
      const int size = Size(CategoryNamed(couple(), name));
      std::set<int> expected;
      // The condition groups as (from zero or fewer than two sprites) ? 0 : 1. A size of 3 gives
      // {1, 2} for dress and {0, 1, 2} for ear; a size of 1 gives {0}, where the choice stays
      // after the reset.
      for (int i = fromZero.count(name) || size < 2 ? 0 : 1; i < size; ++i) expected.insert(i);
      if (expected.empty()) expected.insert(0);  // an empty set leaves the choice at 0
      EXPECT_EQ(values, expected) << name;
    }
  }
}

TEST_F(CoupleScene, ResetTakesOffBothDollsAndKeepsTheBackground) {
  WearLastOfEach();
  // Counted after the look is put on, since those changes gave feedback of their own. The reset
  // itself must add none.
  const int clicks = Clicks(), pulses = Pulses();
  const Sprite background = couple().category(Part::Bg).renderer->sprite;
  Call(couple(), "ResetAllClothes");
  for (const CategoryEntry& c : AllCategories(couple())) {
    const std::string_view name = c.row.field;
    if (name == "bg") continue;
    EXPECT_EQ(c.state.choice, 0) << name;
    const auto& sprites = c.state.sprites;
    // The fixture's belt set is empty: its renderer then shows nothing.
    EXPECT_EQ(c.state.renderer->sprite, sprites.empty() ? Sprite() : sprites[0]) << name;
  }
  EXPECT_EQ(couple().category(Part::Bg).choice, Size(couple().category(Part::Bg)) - 1);
  EXPECT_EQ(couple().category(Part::Bg).renderer->sprite, background);
  EXPECT_EQ(Clicks(), clicks);
  EXPECT_EQ(Pulses(), pulses);
}

TEST_F(CoupleScene, ListsAreBuiltHersFirstThenTheBackgroundThenHis) {
  const auto built =
      ListOrder(couple(), Object("Canvas/Lists/Hair"), couple().category(Part::Hair).sprites);
  // beltM has its place in the order although its set is empty.
  EXPECT_EQ(built, (std::vector<std::string_view>{"hair", "ear", "nec", "crown", "shoes", "dress",
                                                  "bg", "hairM", "jacketM", "vestM", "tieM",
                                                  "beltM", "shoesM", "pantsM", "topM"}));
}

TEST_F(CoupleScene, FifteenListsAndFlightsAimRelativeToTheGirlsHair) {
  couple().LoadAllItems();
  rt.Step(kFrame);
  for (const CategoryEntry& c : AllCategories(couple())) {
    std::string list(c.row.field);
    // The scene names each list after its category field with a capital first letter, so hairM is
    // found under HairM.
    list[0] = static_cast<char>(std::toupper(list[0]));
    GameObject& content = Object("Canvas/Lists/" + list);
    // Sprite 0 is the base state and gets no button, so three sprites make two buttons. The max
    // keeps an empty set at 0 instead of -1.
    EXPECT_EQ(content.ChildCount(), std::max(0, Size(c.state) - 1)) << list;
  }

  // The second button carries sprite 2, because the buttons start at sprite 1. That is why the
  // choice below is 2 once the flight has landed.
  GameObject& vest = *Object("Canvas/Lists/VestM").Child(1);
  const Vector3 end = MeasureFlightEnd(rt, vest);
  EXPECT_EQ(couple().category(Part::VestM).choice, 2);

  // Moving the vest's own renderer by this shift leaves the end point alone. Moving the girl's
  // hair by it moves the end the opposite way, by 0.4 in x and -0.3 in y.
  const Vector3 shift{-0.4f, 0.3f, 0};
  GameObject& vestRenderer = couple().category(Part::VestM).renderer->gameObject();
  vestRenderer.SetPosition(vestRenderer.position() + shift);
  ExpectNear(MeasureFlightEnd(rt, vest), end);
  GameObject& girlsHair = couple().category(Part::Hair).renderer->gameObject();
  girlsHair.SetPosition(girlsHair.position() + shift);
  ExpectNear(MeasureFlightEnd(rt, vest), end - shift);

  // Background items change at once, also while a flight runs.
  rt.TapObject(*Object("Canvas/Lists/Hair").Child(0));
  rt.TapObject(*Object("Canvas/Lists/Bg").Child(0));
  EXPECT_EQ(couple().category(Part::Bg).choice, 1);
  // The hair is still in the air here: its choice changes on landing, not on the tap.
  EXPECT_EQ(couple().category(Part::Hair).choice, 0);
  rt.StepFor(1);
  EXPECT_EQ(couple().category(Part::Hair).choice, 1);
}

}  // namespace
