// Random changes, the reset of the clothes and the one-time explanation pop-up.

#include <map>
#include <set>
#include <string>
#include <vector>

#include "LioraCategoryFields.h"
#include "WardrobeTest.h"

namespace {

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
  const std::vector<Case> cases = {
      {"ChangeHairRandom", "hair", {1, 2, 3, 4}}, {"ChangeCrownRandom", "crown", {0, 1}},
      {"ChangeDressRandom", "dress", {1, 2}},     {"ChangeTopRandom", "top", {1, 2}},
      {"ChangeSkirtRandom", "skirt", {1, 2}},     {"ChangeEarRandom", "ear", {0, 1, 2}},
      {"ChangeFireRandom", "fire", {0, 1}},       {"ChangeNecRandom", "nec", {1, 2, 3}},
      {"ChangeVestRandom", "vest", {0, 1}},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.operation);
    const LioraCategory& category = LioraCategoryNamed(test.category);
    std::set<int> drawn;
    const int clicks = Clicks();
    for (int i = 0; i < 120; ++i) {
      Call(liora(), test.operation);
      const int choice = liora().*category.choice;
      drawn.insert(choice);
      EXPECT_EQ((liora().*category.renderer)->sprite,
                (liora().*category.sprites)[static_cast<size_t>(choice)]);
    }
    EXPECT_EQ(drawn, test.range);
    EXPECT_EQ(Clicks(), clicks + 120);
  }
}

TEST_F(LioraScene, RandomChangeOnTooSmallASetChangesNothing) {
  // One shoe: its only index is the base state, which this draw never takes.
  for (int i = 0; i < 20; ++i) liora().ChangeShoesRandom();
  liora().hair.resize(1);
  for (int i = 0; i < 20; ++i) liora().ChangeHairRandom();
  liora().crown.clear();
  for (int i = 0; i < 20; ++i) liora().ChangeCrownRandom();
  EXPECT_EQ(liora().currentShoesIndex, 0);
  EXPECT_EQ(liora().currentHairIndex, 0);
  EXPECT_EQ(liora().currentCrownIndex, 0);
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
    std::map<std::string_view, std::pair<int, Sprite>> before;
    for (const LioraCategory& c : kLioraCategories)
      before[c.name] = {liora().*c.choice, (liora().*c.renderer)->sprite};
    const int clicks = Clicks(), bursts = liora().ParticleClick->playCount(), pulses = Pulses();

    Call(liora(), "ResetAllClothes");

    for (const LioraCategory& c : kLioraCategories) {
      const Sprite& shown = (liora().*c.renderer)->sprite;
      if (untouched.count(c.name)) {
        EXPECT_EQ(liora().*c.choice, before[c.name].first) << c.name;
        EXPECT_EQ(shown, before[c.name].second) << c.name;
      } else {
        EXPECT_EQ(liora().*c.choice, 0) << c.name;
        EXPECT_EQ(shown, (liora().*c.sprites)[0]) << c.name;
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
  rt.StepFor(3.1f);
  EXPECT_TRUE(popUp.activeSelf());
  rt.StepFor(0.2f);
  EXPECT_FALSE(popUp.activeSelf());

  popUp.SetActive(true);
  Call(liora(), "ExplainPopLabel");
  EXPECT_FALSE(popUp.activeSelf()) << "a second call in the same run hides it at once";

  // A crash loses unsaved settings; the pop-up's key was saved, so it still counts.
  rt.settings().Revert();
  Relaunch();
  const int saves = rt.settings().saveCount;
  GameObject& again = Object("Canvas/ExplainPopUp");
  again.SetActive(true);
  Call(liora(), "ExplainPopLabel");
  EXPECT_FALSE(again.activeSelf());
  rt.StepFor(4);
  EXPECT_FALSE(again.activeSelf());
  EXPECT_EQ(rt.settings().saveCount, saves);
}

TEST_F(LioraScene, ExplanationCountsTheKeyWhateverItsValue) {
  rt.settings().SetInt("ExplainPopUp", 7);
  Call(liora(), "ExplainPopLabel");
  EXPECT_FALSE(Object("Canvas/ExplainPopUp").activeSelf());
  EXPECT_EQ(rt.settings().GetInt("ExplainPopUp", 0), 7);
}

}  // namespace
