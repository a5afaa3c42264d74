// Changing one category of the single doll: exclusions, ignored indexes and the feedback.

#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "Scripts/Liora.h"
#include "WardrobeTest.h"

namespace {

using Step = std::pair<std::string, int>;  // change operation, index
using Part = Liora::Part;

// Loads Liora's scene before each test and offers ways to run changes by operation name and to
// take snapshots of the result, so whole looks can be compared before and after a change.
class LioraChange : public WardrobeTest {
 protected:
  void SetUp() override { Load("liora.json", "Liora"); }
  Liora& liora() { return Get<Liora>(); }
  ParticleSystem& particle() { return *liora().ParticleClick; }

  // Runs the steps in the given order, which matters because a change can clear what an earlier
  // step put on: a dress followed by a top leaves just the top.
  void Run(const std::vector<Step>& steps) {
    for (const auto& [operation, index] : steps) Call(liora(), operation, index);
  }
  // Copies the choices out of the live state, keyed by field name, so a snapshot stays as it was
  // while later changes run.
  std::map<std::string, int> Choices() {
    std::map<std::string, int> choices;
    for (const CategoryEntry& c : AllCategories(liora()))
      choices[std::string(c.row.field)] = c.state.choice;
    return choices;
  }
  // Reads through each category's renderer, so it must not be called while one of them is null.
  std::map<std::string, std::string> Shown() {
    std::map<std::string, std::string> shown;
    for (const CategoryEntry& c : AllCategories(liora()))
      shown[std::string(c.row.field)] = c.state.renderer->sprite.path();
    return shown;
  }
  // The index must lie within the category's set. The cast would turn a negative one into a huge
  // position, and operator[] does not check it.
  const std::string& SpritePath(std::string_view category, int index) {
    return CategoryNamed(liora(), category).sprites[static_cast<size_t>(index)].path();
  }
};

// One starting look, one change and the look expected after it. Categories named in neither worn
// nor cleared are checked for a choice of 0 but not for their sprite.
struct ExclusionCase {
  const char* label;
  std::vector<Step> before;
  Step change;
  std::map<std::string, int> worn;   // categories above 0 afterwards; all others read 0
  std::vector<std::string> cleared;  // categories whose renderer shows sprite 0 afterwards
};

TEST_F(LioraChange, ExclusionsClearExactlyTheirCategories) {
  const std::vector<ExclusionCase> cases = {
      {"dress takes off top and skirt",
       {{"ChangeTops", 2}, {"ChangeSkirt", 1}},
       {"ChangeDress", 1},
       {{"dress", 1}},
       {"top", "skirt"}},
      {"dress 0 still takes off top and skirt",
       {{"ChangeTops", 2}, {"ChangeSkirt", 1}},
       {"ChangeDress", 0},
       {},
       {"dress", "top", "skirt"}},
      {"top takes off the dress, the skirt stays off",
       {{"ChangeDress", 2}},
       {"ChangeTops", 1},
       {{"top", 1}},
       {"dress", "skirt"}},
      {"top 0 still takes off the dress", {{"ChangeDress", 1}}, {"ChangeTops", 0}, {}, {"dress"}},
      {"skirt takes off the dress and keeps the top",
       {{"ChangeDress", 1}, {"ChangeTops", 2}},
       {"ChangeSkirt", 2},
       {{"top", 2}, {"skirt", 2}},
       {"dress"}},
      {"jacket takes off the under-jacket and keeps the vest",
       {{"ChangeJacketUnder", 1}, {"ChangeVest", 1}},
       {"ChangeJacket", 1},
       {{"jacket", 1}, {"vest", 1}},
       {"jacketUnder"}},
      {"under-jacket takes off the jacket",
       {{"ChangeJacket", 1}},
       {"ChangeJacketUnder", 1},
       {{"jacketUnder", 1}},
       {"jacket"}},
      {"under-jacket 0 still takes off the jacket",
       {{"ChangeJacket", 1}},
       {"ChangeJacketUnder", 0},
       {},
       {"jacket", "jacketUnder"}},
      {"hair clears nothing",
       {{"ChangeTops", 1}, {"ChangeSkirt", 2}, {"ChangeJacket", 1}, {"ChangeVest", 1}},
       {"ChangeHair", 3},
       {{"hair", 3}, {"top", 1}, {"skirt", 2}, {"jacket", 1}, {"vest", 1}},
       {}},
  };
  for (const ExclusionCase& test : cases) {
    SCOPED_TRACE(test.label);
    // Each case needs a fresh scene, or items worn in the case before would count as leftovers of
    // this one.
    Load("liora.json", "Liora");
    Run(test.before);
    Run({test.change});
    const auto choices = Choices();
    const auto shown = Shown();
    for (const CategoryEntry& c : AllCategories(liora())) {
      const std::string name(c.row.field);
      const auto worn = test.worn.find(name);
      // Categories missing from worn must read 0. In the skirt case dress 1 gives way to top 2,
      // then skirt 2 joins it, so top and skirt expect 2 and the other categories 0.
      const int expected = worn == test.worn.end() ? 0 : worn->second;
      EXPECT_EQ(choices.at(name), expected) << name;
      // At 0 the sprite is not checked here, because a category that was never touched still shows
      // the scene's sprite and not its sprite 0.
      if (expected > 0) {
        EXPECT_EQ(shown.at(name), SpritePath(name, expected)) << name;
      }
    }
    // The sprite tells a cleared category from an untouched one, as both read 0. The skirt appears
    // in the top case because the dress put on beforehand had already set it to sprite 0.
    for (const std::string& name : test.cleared)
      EXPECT_EQ(shown.at(name), SpritePath(name, 0)) << name;
  }
}

TEST_F(LioraChange, EveryChangePlaysClickBurstAtItsSpotAndVibration) {
  struct Case {
    const char* change;
    int index;
    std::optional<Vector3> spot;  // none: no burst
  };
  // Shoes use index 0 because their set holds a single sprite. Choosing the base state still gives
  // the full click, burst and vibration.
  const std::vector<Case> cases = {
      {"ChangeHair", 1, Vector3{-200, 400, 0}},
      {"ChangeClips", 2, Vector3{-150, 450, 0}},
      {"ChangeCrown", 1, Vector3{0, 500, 0}},
      {"ChangeDress", 1, Vector3{-50, 50, 0}},
      {"ChangeTops", 1, Vector3{100, 300, 0}},
      {"ChangeSkirt", 1, Vector3{150, -100, 0}},
      {"ChangeEar", 1, Vector3{-100, 350, 0}},
      {"ChangeFire", 1, Vector3{200, 200, 0}},
      {"ChangeNec", 3, Vector3{0, 250, 0}},
      {"ChangeShoes", 0, Vector3{50, -400, 0}},
      {"ChangeVest", 1, Vector3{120, 100, 0}},
      // Fixed spots, whatever the scene configures.
      {"ChangeJacket", 1, Vector3{108, 585, 0}},
      {"ChangeJacketUnder", 1, Vector3{0.68f, 3.33f, 0}},
      {"ChangeSkin", 2, Vector3{0.68f, 6.5f, 0}},
      {"ChangeBg", 2, std::nullopt},
  };
  // Matches none of the spots above, so a particle found here after a change was not moved by it.
  const Vector3 elsewhere{-1, -2, -3};
  for (const Case& test : cases) {
    SCOPED_TRACE(test.change);
    particle().gameObject().SetLocalPosition(elsewhere);
    const int clicks = Clicks(), bursts = particle().playCount(), pulses = Pulses();
    Call(liora(), test.change, test.index);
    EXPECT_EQ(Clicks(), clicks + 1);
    EXPECT_EQ(Pulses(), pulses + 1);
    // An optional counts as true when it holds a spot, so the background expects no extra burst,
    // and value_or below expects the particle to stay where it was put.
    EXPECT_EQ(particle().playCount(), bursts + (test.spot ? 1 : 0));
    EXPECT_EQ(particle().gameObject().localPosition(), test.spot.value_or(elsewhere));
  }
  // Covers the impacts gathered over the whole loop, including the one from the background, which
  // vibrates without a burst.
  for (HapticImpact impact : haptics.impacts()) EXPECT_EQ(impact, HapticImpact::Heavy);
}

TEST_F(LioraChange, ChoosingTheWornItemAgainReplaysTheFeedback) {
  Call(liora(), "ChangeNec", 2);
  Call(liora(), "ChangeNec", 2);
  EXPECT_EQ(liora().category(Part::Nec).choice, 2);
  EXPECT_EQ(liora().category(Part::Nec).renderer->sprite.path(), SpritePath("nec", 2));
  // The counts start at 0 in a new scene, so 2 means that the second, identical choice gave its
  // own feedback.
  EXPECT_EQ(Clicks(), 2);
  EXPECT_EQ(particle().playCount(), 2);
  EXPECT_EQ(Pulses(), 2);
}

TEST_F(LioraChange, IndexesOutsideTheSetOrMissingRendererChangeNothing) {
  struct Case {
    const char* label;
    Step change;
  };
  const std::vector<Case> cases = {
      {"one past the last shoe of a set of one", {"ChangeShoes", 1}},
      {"one past the last hair", {"ChangeHair", 5}},
      {"negative hair", {"ChangeHair", -1}},
      {"negative dress would clear top and skirt", {"ChangeDress", -1}},
      {"jacket past the end would clear the under-jacket", {"ChangeJacket", 2}},
      {"skin past the end", {"ChangeSkin", 3}},
      {"background past the end", {"ChangeBg", 3}},
  };
  // Puts on what a refused change could wrongly clear. If ChangeDress with -1 handled its
  // exclusions before checking the index, top 1 and skirt 2 would be lost. Hair goes to 4, the
  // last index of its five sprites.
  Run({{"ChangeTops", 1}, {"ChangeSkirt", 2}, {"ChangeJacketUnder", 1}, {"ChangeHair", 4}});
  // One snapshot serves all the cases, since none of them may change anything. A case that did
  // would make the later ones fail too.
  const auto choices = Choices();
  const auto shown = Shown();
  const int clicks = Clicks(), bursts = particle().playCount(), pulses = Pulses();
  for (const Case& test : cases) {
    SCOPED_TRACE(test.label);
    Run({test.change});
    EXPECT_EQ(Choices(), choices);
    EXPECT_EQ(Shown(), shown);
    EXPECT_EQ(Clicks(), clicks);
    EXPECT_EQ(particle().playCount(), bursts);
    EXPECT_EQ(Pulses(), pulses);
  }

  // Index 1 is valid for hair, so the null renderer is the sole reason to refuse it and the choice
  // stays at 4. This comes last because Shown would dereference that pointer.
  liora().category(Part::Hair).renderer = nullptr;
  Call(liora(), "ChangeHair", 1);
  EXPECT_EQ(liora().category(Part::Hair).choice, 4);
  EXPECT_EQ(Clicks(), clicks);
}

TEST_F(LioraChange, StartsWithTheSceneSpritesAndDefaults) {
  for (const CategoryEntry& c : AllCategories(liora())) {
    EXPECT_EQ(c.state.choice, 0) << c.row.field;
    EXPECT_EQ(c.state.renderer->sprite.path(), "art/worn.svg") << c.row.field;
  }
  // Added to a bare object without any scene data, so its fields still hold the defaults from the
  // code.
  Liora& fresh = *rt.engine().CreateObject("Unconfigured")->AddComponent<Liora>();
  // Every spot the scene data can set, by its name, before the scene's value applies.
  const std::map<std::string, Vector3> spots = {
      {"particleTopPosition", {22, 349, 0}},
      {"particleHairPosition", {}},
      {"particleSkirtPosition", {}},
      {"particleCrownPosition", {}},
      {"particleClipsPosition", {}},
      {"particleEarPosition", {}},
      {"particleFirePosition", {}},
      {"particleNecPosition", {}},
      {"particleShoesPosition", {}},
      {"particleVestPosition", {}},
      {"particleDressPosition", {}},
      {"particleJacketPosition", {108, 585, 0}},
      {"particleJacketUnderPosition", {0.68f, 3.33f, 0}},
      {"particleSkinPosition", {0.68f, 6.5f, 0}},
      {"particleOutfitPosition", {0.68f, 3.33f, 0}},
  };
  // Gathers the Vector3 fields from the type's own field list. Comparing whole maps fails on a
  // wrong default, on a spot that is no longer registered and on a new one that the table lacks.
  std::map<std::string, Vector3> registered;
  for (const FieldInfo& field : fresh.type().fields)
    if (field.kind == FieldKind::Vector3)
      registered[field.name] = std::get<Vector3>(field.get(fresh));
  EXPECT_EQ(registered, spots);
  EXPECT_TRUE(fresh.outfits.empty());
  EXPECT_FALSE(fresh.isAnimating);
  EXPECT_FALSE(fresh.lastAnimatedImage);
}

}  // namespace
