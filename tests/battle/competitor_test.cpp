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
    player.ChangeSkin(2);
    player.ChangeBg(1);
    player.ChangeVest(1);
    player.ChangeTops(1);
    player.ChangeSkirt(2);
    player.ChangeClips(1);
    player.ChangeHair(3);
    if (c.jacket) player.ChangeJacket(c.jacket);
    if (c.jacketUnder) player.ChangeJacketUnder(c.jacketUnder);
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
    EXPECT_EQ(rival.currentNecIndex, 2);
    EXPECT_EQ(rival.currentClipsIndex, 0);
    EXPECT_EQ(rival.currentCrownIndex, 0);
    EXPECT_EQ(rival.currentHairIndex, 1);
    EXPECT_EQ(rival.currentDressIndex, 5);
    EXPECT_EQ(rival.currentFireIndex, 6);
    EXPECT_EQ(rival.currentShoesIndex, 7);
    EXPECT_EQ(rival.currentEarIndex, 8);
    // The dress takes off top and skirt; the rest is the player's look.
    EXPECT_EQ(rival.currentTopIndex, 0);
    EXPECT_EQ(rival.currentSkirtIndex, 0);
    EXPECT_EQ(rival.currentSkinIndex, 2);
    EXPECT_EQ(rival.currentBgIndex, 1);
    EXPECT_EQ(rival.currentVestIndex, 1);
    EXPECT_EQ(rival.currentJacketIndex, c.jacket);
    EXPECT_EQ(rival.currentJacketUnderIndex, c.jacketUnder);

    // What shows on each doll: the copy draws with its own renderers.
    EXPECT_EQ(SpriteOn(copy, "dress"), Art("dress", 5));
    EXPECT_EQ(SpriteOn(copy, "top"), Art("top", 0));
    EXPECT_EQ(SpriteOn(copy, "clips"), Art("clips", 0));
    EXPECT_EQ(SpriteOn(copy, "skin"), Art("skin", 2));
    EXPECT_EQ(SpriteOn(Object("Doll"), "top"), Art("top", 1));
    EXPECT_EQ(SpriteOn(Object("Doll"), "clips"), Art("clips", 1));
    EXPECT_EQ(SpriteOn(Object("Doll"), "hair"), Art("hair", 3));
    EXPECT_EQ(player.currentDressIndex, 0);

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
  player.ChangeBeltM(1);
  player.ChangeTieM(2);
  player.ChangeVestM(1);
  player.ChangeBg(2);
  player.ChangeDress(3);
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
  const std::vector<std::pair<int, int>> changed = {{rival.currentNecIndex, 1},
                                                    {rival.currentCrownIndex, 3},
                                                    {rival.currentHairIndex, 4},
                                                    {rival.currentDressIndex, 2},
                                                    {rival.currentShoesIndex, 6},
                                                    {rival.currentEarIndex, 0},
                                                    {rival.currentHairMIndex, 8},
                                                    {rival.currentTopMIndex, 9},
                                                    {rival.currentPantsMIndex, 10},
                                                    {rival.currentJacketMIndex, 11},
                                                    {rival.currentShoesMIndex, 12},
                                                    // Kept from the player's look.
                                                    {rival.currentBeltMIndex, 1},
                                                    {rival.currentTieMIndex, 2},
                                                    {rival.currentVestMIndex, 1},
                                                    {rival.currentBgIndex, 2}};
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
