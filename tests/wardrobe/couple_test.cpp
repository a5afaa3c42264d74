// The couple's wardrobe: independent categories, random changes, reset, lists and flights.

#include <algorithm>
#include <cctype>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "CoupleCategories.h"
#include "FlightProbe.h"
#include "WardrobeTest.h"

namespace {

class CoupleScene : public WardrobeTest {
 protected:
  void SetUp() override { Load("couple.json", "Couple"); }
  Couple& couple() { return Get<Couple>(); }
  static int Size(const Couple& c, const CoupleCategory& category) {
    return static_cast<int>((c.*category.sprites).size());
  }
  void WearLastOfEach() {
    for (const CoupleCategory& c : kCoupleCategories)
      if (Size(couple(), c) > 0) Call(couple(), c.change, Size(couple(), c) - 1);
  }
};

TEST_F(CoupleScene, EachCategoryChangesAloneWithClickBurstAtItsSpotAndVibration) {
  WearLastOfEach();
  ParticleSystem& particle = *couple().ParticleClick;
  for (const CoupleCategory& changed : kCoupleCategories) {
    if (Size(couple(), changed) == 0) continue;
    SCOPED_TRACE(std::string(changed.change));
    std::vector<int> before;
    for (const CoupleCategory& c : kCoupleCategories) before.push_back(couple().*c.choice);
    particle.gameObject().SetLocalPosition({-1, -1, -1});
    const int clicks = Clicks(), bursts = particle.playCount(), pulses = Pulses();

    Call(couple(), changed.change, 0);

    for (size_t i = 0; i < kCoupleCategories.size(); ++i) {
      const CoupleCategory& c = kCoupleCategories[i];
      EXPECT_EQ(couple().*c.choice, &c == &changed ? 0 : before[i]) << c.name;
    }
    EXPECT_EQ((couple().*changed.renderer)->sprite, (couple().*changed.sprites)[0]);
    EXPECT_EQ(Clicks(), clicks + 1);
    EXPECT_EQ(Pulses(), pulses + 1);
    EXPECT_EQ(particle.playCount(), bursts + (changed.spot ? 1 : 0));
    const Vector3 spot = changed.spot ? couple().*changed.spot : Vector3{-1, -1, -1};
    EXPECT_EQ(particle.gameObject().localPosition(), spot);
  }
}

TEST_F(CoupleScene, IndexesOutsideTheSetChangeNothing) {
  for (const CoupleCategory& c : kCoupleCategories) {
    SCOPED_TRACE(std::string(c.change));
    for (int index : {-1, Size(couple(), c)}) Call(couple(), c.change, index);
    EXPECT_EQ(couple().*c.choice, 0);
    EXPECT_EQ((couple().*c.renderer)->sprite.path(), "art/worn.svg");
  }
  EXPECT_EQ(Clicks(), 0);
  EXPECT_EQ(Pulses(), 0);
}

TEST_F(CoupleScene, RandomChangesDrawTheirWholeRange) {
  // Ear and crown may take the item off; the other nine never do.
  const std::set<std::string_view> fromZero = {"ear", "crown"};
  int operations = 0;
  for (const CoupleCategory& c : kCoupleCategories) {
    if (c.random.empty()) continue;
    SCOPED_TRACE(std::string(c.random));
    ++operations;
    std::set<int> drawn;
    for (int i = 0; i < 120; ++i) {
      Call(couple(), c.random);
      drawn.insert(couple().*c.choice);
    }
    std::set<int> expected;
    for (int i = fromZero.count(c.name) ? 0 : 1; i < Size(couple(), c); ++i) expected.insert(i);
    EXPECT_EQ(drawn, expected);
  }
  EXPECT_EQ(operations, 11);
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
      Call(couple(), "ResetAllClothes");
      Call(couple(), operation);
      for (const CoupleCategory& c : kCoupleCategories) {
        if (c.name == "bg") continue;
        const bool dressed = hers.count(c.name) != static_cast<size_t>(boy);
        if (!dressed) {
          EXPECT_EQ(couple().*c.choice, 0) << c.name << ": the other doll is left alone";
          continue;
        }
        drawn[c.name].insert(couple().*c.choice);
        if (Size(couple(), c) > 0) {
          EXPECT_EQ((couple().*c.renderer)->sprite, (couple().*c.sprites)[couple().*c.choice]);
        }
      }
    }
    for (const auto& [name, values] : drawn) {
      const CoupleCategory& c =
          *std::find_if(kCoupleCategories.begin(), kCoupleCategories.end(),
                        [&](const CoupleCategory& k) { return k.name == name; });
      std::set<int> expected;
      for (int i = fromZero.count(name) || Size(couple(), c) < 2 ? 0 : 1; i < Size(couple(), c);
           ++i)
        expected.insert(i);
      if (expected.empty()) expected.insert(0);  // an empty set leaves the choice at 0
      EXPECT_EQ(values, expected) << name;
    }
  }
}

TEST_F(CoupleScene, ResetTakesOffBothDollsAndKeepsTheBackground) {
  WearLastOfEach();
  const int clicks = Clicks(), pulses = Pulses();
  const Sprite background = couple().bgRenderer->sprite;
  Call(couple(), "ResetAllClothes");
  for (const CoupleCategory& c : kCoupleCategories) {
    if (c.name == "bg") continue;
    EXPECT_EQ(couple().*c.choice, 0) << c.name;
    const auto& sprites = couple().*c.sprites;
    // The fixture's belt set is empty: its renderer then shows nothing.
    EXPECT_EQ((couple().*c.renderer)->sprite, sprites.empty() ? Sprite() : sprites[0]) << c.name;
  }
  EXPECT_EQ(couple().currentBgIndex, Size(couple(), kCoupleCategories[6]) - 1);
  EXPECT_EQ(couple().bgRenderer->sprite, background);
  EXPECT_EQ(Clicks(), clicks);
  EXPECT_EQ(Pulses(), pulses);
}

TEST_F(CoupleScene, ListsAreBuiltHersFirstThenTheBackgroundThenHis) {
  const auto built = ListOrder(
      couple(), kCoupleCategories,
      {&Couple::hairContentParent, &Couple::crownContentParent, &Couple::dressContentParent,
       &Couple::earContentParent, &Couple::necContentParent, &Couple::shoesContentParent,
       &Couple::bgContentParent, &Couple::hairMContentParent, &Couple::topMContentParent,
       &Couple::pantsMContentParent, &Couple::shoesMContentParent, &Couple::beltMContentParent,
       &Couple::tieMContentParent, &Couple::vestMContentParent, &Couple::jacketMContentParent},
      Object("Canvas/Lists/Hair"), couple().hair);
  EXPECT_EQ(built, (std::vector<std::string_view>{"hair", "ear", "nec", "crown", "shoes", "dress",
                                                  "bg", "hairM", "jacketM", "vestM", "tieM",
                                                  "beltM", "shoesM", "pantsM", "topM"}));
}

TEST_F(CoupleScene, FifteenListsAndFlightsAimRelativeToTheGirlsHair) {
  couple().LoadAllItems();
  rt.Step(kFrame);
  for (const CoupleCategory& c : kCoupleCategories) {
    std::string list(c.name);
    list[0] = static_cast<char>(std::toupper(list[0]));
    GameObject& content = Object("Canvas/Lists/" + list);
    EXPECT_EQ(content.ChildCount(), std::max(0, Size(couple(), c) - 1)) << c.name;
  }

  GameObject& vest = *Object("Canvas/Lists/VestM").Child(1);
  const Vector3 end = MeasureFlightEnd(rt, vest);
  EXPECT_EQ(couple().currentVestMIndex, 2);

  const Vector3 shift{-0.4f, 0.3f, 0};
  GameObject& vestRenderer = couple().vestMPlace->gameObject();
  vestRenderer.SetPosition(vestRenderer.position() + shift);
  ExpectNear(MeasureFlightEnd(rt, vest), end);
  GameObject& girlsHair = couple().hairRenderer->gameObject();
  girlsHair.SetPosition(girlsHair.position() + shift);
  ExpectNear(MeasureFlightEnd(rt, vest), end - shift);

  // Background items change at once, also while a flight runs.
  rt.TapObject(*Object("Canvas/Lists/Hair").Child(0));
  rt.TapObject(*Object("Canvas/Lists/Bg").Child(0));
  EXPECT_EQ(couple().currentBgIndex, 1);
  EXPECT_EQ(couple().currentHairIndex, 0);
  rt.StepFor(1);
  EXPECT_EQ(couple().currentHairIndex, 1);
}

}  // namespace
