// The competitor: a copy of the dressed doll, changed at random in a fixed order, placed on the
// right while the player's doll moves to the left; and the item lists built at scene start.

#include <string>
#include <vector>

#include "Scripts/Couple.h"
#include "Scripts/Liora.h"
#include "battle_fixture.h"

namespace {

class CompetitorTest : public BattleTest {
 protected:
  // Submits and steps until the competitor stands on the stage.
  void RunToFaceOff() {
    Battle().SubmitBtn();
    ASSERT_TRUE(runtime.StepUntil([&] { return Shown("Canvas/VSbg"); }, 5));
    ASSERT_TRUE(Battle().competitorDoll);
  }
  GameObject& Competitor() { return *Battle().competitorDoll; }
  std::string SpriteOn(GameObject& doll, const std::string& category) {
    return doll.FindChild(category)->GetComponent<SpriteRenderer>()->sprite.path();
  }
  static std::string Art(const std::string& category, int index) {
    return "art/test/" + category + "/" + std::to_string(index) + ".svg";
  }
  void ExpectPlacement(const GameObject& object, Vector3 position, Vector3 scale) {
    EXPECT_NEAR(object.localPosition().x, position.x, 1e-4f) << object.name();
    EXPECT_NEAR(object.localPosition().y, position.y, 1e-4f) << object.name();
    EXPECT_NEAR(object.localPosition().z, position.z, 1e-4f) << object.name();
    EXPECT_EQ(object.localScale(), scale) << object.name();
  }
};

TEST_F(CompetitorTest, SingleDollCopyKeepsTheLookButForItsRandomChanges) {
  struct Case {
    const char* name;
    int jacket;
    int jacketUnder;
  };
  for (const Case& c : {Case{"jacket", 2, 0}, Case{"under-jacket", 0, 2}}) {
    SCOPED_TRACE(c.name);
    runtime.Restart();
    Launch("Liora");
    Liora& player = *Object("Doll").GetComponent<Liora>();
    player.Change(Liora::Part::Skin, 2);
    player.Change(Liora::Part::Bg, 1);
    player.Change(Liora::Part::Vest, 1);
    player.Change(Liora::Part::Top, 1);
    player.Change(Liora::Part::Skirt, 2);
    player.Change(Liora::Part::Clips, 1);
    player.Change(Liora::Part::Hair, 3);
    if (c.jacket) player.Change(Liora::Part::Jacket, c.jacket);
    if (c.jacketUnder) player.Change(Liora::Part::JacketUnder, c.jacketUnder);
    // Rated: hair, clips, top and skirt together, and the jacket when worn.
    const int rating = c.jacket ? 4 : 3;
    const size_t drawsBefore = runtime.random().draws().size();
    // nec, crown, hair, dress, fire, shoes, ear
    QueueBattle(rating == 4 ? 50 : 20, 50, 2.0f, {2, 0, 1, 5, 6, 7, 8});
    RunToFaceOff();

    EXPECT_EQ(TextOf("Canvas/Tally"), std::to_string(rating));
    GameObject& copy = Competitor();
    EXPECT_EQ(copy.parent(), nullptr);
    ExpectPlacement(copy, {15.05f, -11, 81.87f}, {0.033f, 0.033f, 0});
    ExpectPlacement(Object("Doll"), {-233, -200, 0}, {0.6f, 0.6f, 0});

    Liora& rival = *copy.GetComponent<Liora>();
    ASSERT_NE(&rival, &player);
    EXPECT_TRUE(rival.IsCompetitor());
    EXPECT_FALSE(player.IsCompetitor());
    EXPECT_EQ(rival.category(Liora::Part::Nec).choice, 2);
    EXPECT_EQ(rival.category(Liora::Part::Clips).choice, 0);
    EXPECT_EQ(rival.category(Liora::Part::Crown).choice, 0);
    EXPECT_EQ(rival.category(Liora::Part::Hair).choice, 1);
    EXPECT_EQ(rival.category(Liora::Part::Dress).choice, 5);
    EXPECT_EQ(rival.category(Liora::Part::Fire).choice, 6);
    EXPECT_EQ(rival.category(Liora::Part::Shoes).choice, 7);
    EXPECT_EQ(rival.category(Liora::Part::Ear).choice, 8);
    // The dress takes off top and skirt; the rest is the player's look.
    EXPECT_EQ(rival.category(Liora::Part::Top).choice, 0);
    EXPECT_EQ(rival.category(Liora::Part::Skirt).choice, 0);
    EXPECT_EQ(rival.category(Liora::Part::Skin).choice, 2);
    EXPECT_EQ(rival.category(Liora::Part::Bg).choice, 1);
    EXPECT_EQ(rival.category(Liora::Part::Vest).choice, 1);
    EXPECT_EQ(rival.category(Liora::Part::Jacket).choice, c.jacket);
    EXPECT_EQ(rival.category(Liora::Part::JacketUnder).choice, c.jacketUnder);

    // What shows on each doll: the copy draws with its own renderers.
    EXPECT_EQ(SpriteOn(copy, "dress"), Art("dress", 5));
    EXPECT_EQ(SpriteOn(copy, "top"), Art("top", 0));
    EXPECT_EQ(SpriteOn(copy, "clips"), Art("clips", 0));
    EXPECT_EQ(SpriteOn(copy, "skin"), Art("skin", 2));
    EXPECT_EQ(SpriteOn(Object("Doll"), "top"), Art("top", 1));
    EXPECT_EQ(SpriteOn(Object("Doll"), "clips"), Art("clips", 1));
    EXPECT_EQ(SpriteOn(Object("Doll"), "hair"), Art("hair", 3));
    EXPECT_EQ(player.category(Liora::Part::Dress).choice, 0);

    // The draws on the copy come in the builder's order (told apart by their ranges), then
    // the player's score for the tally and the competitor's.
    const std::string band = rating == 4 ? "40..59" : "11..29";
    runtime.StepFor(4.1f);
    EXPECT_EQ(IntRanges(drawsBefore),
              (std::vector<std::string>{"1..2", "0..3", "1..4", "1..5", "0..6", "1..7", "0..8",
                                        band, "50..78"}));
  }
}

TEST_F(CompetitorTest, CoupleCopyChangesElevenCategoriesInOrder) {
  Launch("Couple");
  Couple& player = *Object("Doll").GetComponent<Couple>();
  player.Change(Couple::Part::BeltM, 1);
  player.Change(Couple::Part::TieM, 2);
  player.Change(Couple::Part::VestM, 1);
  player.Change(Couple::Part::Bg, 2);
  player.Change(Couple::Part::Dress, 3);
  // nec, crown, hair, dress, shoes, ear, hairM, topM, pantsM, jacketM, shoesM
  QueueBattle(20, 50, 2.0f, {1, 3, 4, 2, 6, 0, 8, 9, 10, 11, 12});
  RunToFaceOff();

  EXPECT_EQ(TextOf("Canvas/Tally"), "4");  // dress, beltM, tieM, vestM
  GameObject& copy = Competitor();
  EXPECT_EQ(copy.parent(), nullptr);
  ExpectPlacement(copy, {15.05f, -11, 81.87f}, {0.033f, 0.033f, 0});
  ExpectPlacement(Object("Doll"), {-233, -200, 0}, {0.6f, 0.6f, 0});

  Couple& rival = *copy.GetComponent<Couple>();
  EXPECT_TRUE(rival.IsCompetitor());
  EXPECT_FALSE(player.IsCompetitor());
  const std::vector<std::pair<int, int>> changed = {
      {rival.category(Couple::Part::Nec).choice, 1},
      {rival.category(Couple::Part::Crown).choice, 3},
      {rival.category(Couple::Part::Hair).choice, 4},
      {rival.category(Couple::Part::Dress).choice, 2},
      {rival.category(Couple::Part::Shoes).choice, 6},
      {rival.category(Couple::Part::Ear).choice, 0},
      {rival.category(Couple::Part::HairM).choice, 8},
      {rival.category(Couple::Part::TopM).choice, 9},
      {rival.category(Couple::Part::PantsM).choice, 10},
      {rival.category(Couple::Part::JacketM).choice, 11},
      {rival.category(Couple::Part::ShoesM).choice, 12},
      // Kept from the player's look.
      {rival.category(Couple::Part::BeltM).choice, 1},
      {rival.category(Couple::Part::TieM).choice, 2},
      {rival.category(Couple::Part::VestM).choice, 1},
      {rival.category(Couple::Part::Bg).choice, 2}};
  for (size_t i = 0; i < changed.size(); ++i)
    EXPECT_EQ(changed[i].first, changed[i].second) << "entry " << i;
  EXPECT_EQ(SpriteOn(copy, "jacketM"), Art("jacketM", 11));
  EXPECT_EQ(SpriteOn(Object("Doll"), "dress"), Art("dress", 3));

  runtime.StepFor(4.1f);
  EXPECT_EQ(IntRanges(),
            (std::vector<std::string>{"1..2", "0..3", "1..4", "1..5", "1..6", "0..7", "1..8",
                                      "1..9", "1..10", "1..11", "1..12", "11..29", "50..78"}));
}

TEST_F(CompetitorTest, SceneStartBuildsTheItemListsOfItsWardrobeOnly) {
  struct Case {
    const char* scene;
    std::vector<std::pair<const char*, int>> listSizes;
  };
  const Case cases[] = {
      // Sets of n sprites give n-1 buttons; jacket, under-jacket and vest get no list.
      {"Liora", {{"hair", 4}, {"dress", 5}, {"bg", 2}, {"jacket", 0}, {"vest", 0}}},
      {"Prom", {{"ear", 8}, {"skin", 2}, {"jacketUnder", 0}}},
      {"Couple", {{"hair", 4}, {"jacketM", 11}, {"vestM", 2}, {"bg", 2}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.scene);
    runtime.Restart();
    Launch(c.scene);
    for (const auto& [list, size] : c.listSizes)
      EXPECT_EQ(Object(std::string("Canvas/Lists/") + list).ChildCount(), size) << list;
    // The competitor's copy builds no lists of its own.
    QueueBattle(5, 50);
    RunToFaceOff();
    for (const auto& [list, size] : c.listSizes)
      EXPECT_EQ(Object(std::string("Canvas/Lists/") + list).ChildCount(), size) << list;
  }
}

// Which scenes dress which wardrobe is scene data: a new dress-up scene needs no code.
TEST_F(CompetitorTest, TheSceneDataNamesTheScenesOfEachWardrobe) {
  struct Case {
    const char* name;
    BattleSceneOptions options;
    int hairItems;  // the hair list's buttons: the wardrobe's lists were built
    bool warned;
  };
  const std::vector<std::string> gala{"Gala"};
  const Case cases[] = {
      {"a single-doll scene of its own",
       {.doll = DollKind::Single, .singleDollScenes = gala},
       4,
       false},
      {"a couple scene of its own", {.doll = DollKind::Couple, .coupleScenes = gala}, 4, false},
      {"a scene of neither list", {.doll = DollKind::Single}, 0, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    runtime.Restart();
    Launch("Gala", c.options);
    EXPECT_EQ(Object("Canvas/Lists/hair").ChildCount(), c.hairItems);
    EXPECT_EQ(runtime.log().Contains("scene 'Gala' is in neither"), c.warned);
  }
}

}  // namespace
