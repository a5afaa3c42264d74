// Random changes, the reset of the clothes and the one-time explanation pop-up.

#include <map>
#include <set>
#include <string>
#include <vector>

#include "Scripts/Liora.h"
#include "WardrobeTest.h"

namespace {

using Part = Liora::Part;

// Loads Liora's scene anew for each test, so choices, sprites and feedback counts start from the
// base state.
class LioraScene : public WardrobeTest {
 protected:
  void SetUp() override { Load("liora.json", "Liora"); }
  Liora& liora() { return Get<Liora>(); }
};

TEST_F(LioraScene, RandomChangesDrawEveryIndexOfTheirRangeAndNoOther) {
  struct Case {
    const char* operation;
    std::string_view category;
    std::set<int> range;  // the fixture's set sizes: hair 5, nec 4, crown/fire/vest 2, others 3
  };
  // The lower bound is 0 where a draw may take the item off and 1 where it may not: crown has two
  // sprites and gives {0, 1}, hair has five and gives {1, 2, 3, 4}.
  const std::vector<Case> cases = {
      {"ChangeHairRandom", "hair", {1, 2, 3, 4}}, {"ChangeCrownRandom", "crown", {0, 1}},
      {"ChangeDressRandom", "dress", {1, 2}},     {"ChangeTopRandom", "top", {1, 2}},
      {"ChangeSkirtRandom", "skirt", {1, 2}},     {"ChangeEarRandom", "ear", {0, 1, 2}},
      {"ChangeFireRandom", "fire", {0, 1}},       {"ChangeNecRandom", "nec", {1, 2, 3}},
      {"ChangeVestRandom", "vest", {0, 1}},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.operation);
    const wardrobe::CategoryState& category = CategoryNamed(liora(), test.category);
    std::set<int> drawn;
    const int clicks = Clicks();
    for (int i = 0; i < 120; ++i) {
      Call(liora(), test.operation);
      const int choice = category.choice;
      drawn.insert(choice);
      // Checked after each draw, so the sprite shown has to follow the choice each time and not
      // just at the end.
      EXPECT_EQ(category.renderer->sprite, category.sprites[static_cast<size_t>(choice)]);
    }
    EXPECT_EQ(drawn, test.range);
    // Each draw clicks once, also when it lands on the item already worn.
    EXPECT_EQ(Clicks(), clicks + 120);
  }
}

TEST_F(LioraScene, RandomChangeOnTooSmallASetChangesNothing) {
  // One shoe: its only index is the base state, which this draw never takes.
  for (int i = 0; i < 20; ++i) liora().ChangeRandom(Part::Shoes);
  // Cuts hair down to its base sprite, which leaves nothing from 1 up to draw. Crown may draw 0,
  // but once its set is emptied below, even index 0 does not exist.
  liora().category(Part::Hair).sprites.resize(1);
  for (int i = 0; i < 20; ++i) liora().ChangeRandom(Part::Hair);
  liora().category(Part::Crown).sprites.clear();
  for (int i = 0; i < 20; ++i) liora().ChangeRandom(Part::Crown);
  EXPECT_EQ(liora().category(Part::Shoes).choice, 0);
  EXPECT_EQ(liora().category(Part::Hair).choice, 0);
  EXPECT_EQ(liora().category(Part::Crown).choice, 0);
  // The scene's sprite must still be there, which shows that the draws did not even apply the base
  // sprite.
  for (const char* renderer : {"Doll/Shoes", "Doll/Hair", "Doll/Crown"})
    EXPECT_EQ(Object(renderer).GetComponent<SpriteRenderer>()->sprite.path(), "art/worn.svg");
  EXPECT_EQ(Clicks(), 0);
  EXPECT_EQ(Pulses(), 0);
}

TEST_F(LioraScene, ResetTakesOffClothesKeepsSkinSpriteAndLeavesUnderJacketVestAndBackground) {
  struct Look {
    const char* label;
    std::vector<std::pair<const char*, int>> changes;
  };
  // Two looks are needed because a dress excludes top and skirt, and a jacket excludes the
  // under-jacket. Together they put on each category but the shoes, whose single sprite is already
  // index 0.
  const std::vector<Look> looks = {
      {"separates",
       {{"ChangeHair", 3},
        {"ChangeClips", 2},
        {"ChangeCrown", 1},
        {"ChangeTops", 2},
        {"ChangeSkirt", 1},
        {"ChangeEar", 2},
        {"ChangeFire", 1},
        {"ChangeJacketUnder", 1},
        {"ChangeNec", 3},
        {"ChangeShoes", 0},
        {"ChangeSkin", 2},
        {"ChangeVest", 1},
        {"ChangeBg", 2}}},
      {"dress and jacket", {{"ChangeDress", 2}, {"ChangeJacket", 1}, {"ChangeSkin", 1}}},
  };
  // The skin stays on, and so does its choice: a look saved after the reset is the one seen.
  const std::set<std::string_view> untouched = {"jacketUnder", "vest", "bg", "skin"};
  for (const Look& look : looks) {
    SCOPED_TRACE(look.label);
    Load("liora.json", "Liora");
    for (const auto& [operation, index] : look.changes) Call(liora(), operation, index);
    // Copies choice and sprite before the reset, as the live state is about to change.
    std::map<std::string_view, std::pair<int, Sprite>> before;
    for (const CategoryEntry& c : AllCategories(liora()))
      before[c.row.field] = {c.state.choice, c.state.renderer->sprite};
    const int clicks = Clicks(), bursts = liora().ParticleClick->playCount(), pulses = Pulses();

    Call(liora(), "ResetAllClothes");

    for (const CategoryEntry& c : AllCategories(liora())) {
      const std::string_view name = c.row.field;
      const Sprite& shown = c.state.renderer->sprite;
      // Kept categories must match their snapshot exactly. In the second look vest and background
      // were never changed and still show the scene's sprite, so even setting them to sprite 0
      // would count as a change.
      if (untouched.count(name)) {
        EXPECT_EQ(c.state.choice, before[name].first) << name;
        EXPECT_EQ(shown, before[name].second) << name;
      } else {
        EXPECT_EQ(c.state.choice, 0) << name;
        EXPECT_EQ(shown, c.state.sprites[0]) << name;
      }
    }
    EXPECT_EQ(Clicks(), clicks);
    EXPECT_EQ(liora().ParticleClick->playCount(), bursts);
    EXPECT_EQ(Pulses(), pulses);
  }
}

TEST_F(LioraScene, ExplanationShowsOncePerInstallationForThreePointTwoSeconds) {
  GameObject& popUp = Object("Canvas/ExplainPopUp");
  Call(liora(), "ExplainPopLabel");
  EXPECT_TRUE(popUp.activeSelf());
  EXPECT_TRUE(rt.settings().HasKey("ExplainPopUp"));
  EXPECT_EQ(rt.settings().saved.count("ExplainPopUp"), 1u) << "saved at once";
  // 3.1 seconds is just before the pop-up's time runs out; the next 0.2 make 3.3, just after it.
  rt.StepFor(3.1f);
  EXPECT_TRUE(popUp.activeSelf());
  rt.StepFor(0.2f);
  EXPECT_FALSE(popUp.activeSelf());

  // Shown by hand first, so that the call has something to hide.
  popUp.SetActive(true);
  Call(liora(), "ExplainPopLabel");
  EXPECT_FALSE(popUp.activeSelf()) << "a second call in the same run hides it at once";

  // A crash loses unsaved settings; the pop-up's key was saved, so it still counts.
  rt.settings().Revert();
  Relaunch();
  const int saves = rt.settings().saveCount;
  // Looked up again because the earlier reference belongs to the scene before the relaunch.
  GameObject& again = Object("Canvas/ExplainPopUp");
  again.SetActive(true);
  Call(liora(), "ExplainPopLabel");
  EXPECT_FALSE(again.activeSelf());
  // Waits past the 3.2 seconds to make sure that nothing brings the pop-up back later.
  rt.StepFor(4);
  EXPECT_FALSE(again.activeSelf());
  EXPECT_EQ(rt.settings().saveCount, saves);
}

TEST_F(LioraScene, ExplanationCountsTheKeyWhateverItsValue) {
  rt.settings().SetInt("ExplainPopUp", 7);
  Call(liora(), "ExplainPopLabel");
  EXPECT_FALSE(Object("Canvas/ExplainPopUp").activeSelf());
  // The stored 7 must survive: the call checks that the key exists and does not write it again.
  EXPECT_EQ(rt.settings().GetInt("ExplainPopUp", 0), 7);
}

}  // namespace
