// Saving looks, their buttons, deleting them, and the list across a relaunch.

#include "PlannerTest.h"

namespace {

using Outfits = std::vector<Liora::OutfitData>;

}  // namespace

TEST_F(PlannerTest, SavedLooksGetButtonsInListOrderAndDeletionRenumbersOnlyTheButtons) {
  Load();
  Wear({{"clips", 1}});
  Doll().CreateNewOutfit();
  Wear({{"clips", 2}, {"ear", 1}});
  Doll().CreateNewOutfit();
  Doll().ResetAllClothes();
  Wear({{"crown", 2}, {"nec", 1}});
  Doll().CreateNewOutfit();
  EXPECT_EQ(Clicks(), 3 + 5) << "one click per saved look, besides the five changes";
  ASSERT_EQ(Buttons().size(), 3u);
  EXPECT_EQ(OutfitIndexes(Saved()), (std::vector<int>{0, 1, 2}));

  Doll().ResetAllClothes();
  TapButton(1);
  EXPECT_EQ(Choice("clips"), 2);
  EXPECT_EQ(Choice("ear"), 1);
  EXPECT_EQ(Choice("crown"), 0);

  const int clicksBefore = Clicks();
  TapDelete(0);
  EXPECT_EQ(Clicks(), clicksBefore) << "deleting is silent";
  ASSERT_EQ(Buttons().size(), 2u);
  EXPECT_EQ(OutfitIndexes(Doll().outfits), (std::vector<int>{1, 2}));
  EXPECT_EQ(Saved(), Doll().outfits);

  // Button k belongs to list position k again.
  TapButton(0);
  EXPECT_EQ(Choice("clips"), 2);
  EXPECT_EQ(Choice("crown"), 0);
  TapButton(1);
  EXPECT_EQ(Choice("crown"), 2);
  EXPECT_EQ(Choice("nec"), 1);
  EXPECT_EQ(Choice("clips"), 0) << "a saved 0 takes the piece off again";
  EXPECT_EQ(Shown("clips"), "art/s0.svg");

  Doll().ResetAllClothes();
  Wear({{"vest", 2}});
  Doll().CreateNewOutfit();
  ASSERT_EQ(Buttons().size(), 3u);
  EXPECT_EQ(OutfitIndexes(Saved()), (std::vector<int>{1, 2, 2}));
  Doll().ResetAllClothes();
  Wear({{"vest", 1}});
  TapButton(2);
  EXPECT_EQ(Choice("vest"), 2);
  EXPECT_EQ(Shown("vest"), "art/s2.svg");
}

TEST_F(PlannerTest, DeletingRebuildsTheButtonsAtOnceAndTheLastLeavesAnEmptyList) {
  Load();
  Doll().CreateNewOutfit();
  Doll().CreateNewOutfit();
  Doll().DeleteOutfit(0);
  EXPECT_EQ(Buttons().size(), 1u) << "the old buttons leave the container at once";

  TapDelete(0);
  EXPECT_TRUE(Buttons().empty());
  EXPECT_TRUE(Doll().outfits.empty());
  ASSERT_TRUE(std::filesystem::exists(SavePath()));
  EXPECT_EQ(Saved(), Outfits{});
}

TEST_F(PlannerTest, DeletingOutsideTheListChangesNothing) {
  Load();
  Doll().CreateNewOutfit();
  const std::string before = ReadBytes(SavePath());
  for (int index : {-1, 1, 7}) {
    Doll().DeleteOutfit(index);
    EXPECT_EQ(Doll().outfits.size(), 1u) << index;
    EXPECT_EQ(Buttons().size(), 1u) << index;
  }
  EXPECT_EQ(ReadBytes(SavePath()), before);
}

TEST_F(PlannerTest, OutfitsOfAnEarlierRunComeBackWithButtonsAndSurviveTheFirstSave) {
  Load();
  Wear({{"skirt", 2}});
  Doll().CreateNewOutfit();
  Wear({{"fire", 1}});
  Doll().CreateNewOutfit();

  Relaunch();
  ASSERT_EQ(Buttons().size(), 2u);
  EXPECT_EQ(Choice("skirt"), 0);
  TapButton(1);
  EXPECT_EQ(Choice("skirt"), 2);
  EXPECT_EQ(Choice("fire"), 1);

  Doll().CreateNewOutfit();
  EXPECT_EQ(Buttons().size(), 3u);
  EXPECT_EQ(OutfitIndexes(Saved()), (std::vector<int>{0, 1, 2}));
}

TEST_F(PlannerTest, LoadOutfitsReplacesTheListButMakesNoButtons) {
  Load();
  Doll().CreateNewOutfit();
  WriteSaved({Look({{"hair", 1}}, 0), Look({{"top", 2}}, 1), Look({{"ear", 1}}, 2)});
  Doll().LoadOutfits();
  EXPECT_EQ(Doll().outfits, Saved());
  EXPECT_EQ(Buttons().size(), 1u);

  std::filesystem::remove(SavePath());
  Doll().LoadOutfits();
  EXPECT_EQ(Doll().outfits.size(), 3u) << "a missing file leaves the list as it is";
  EXPECT_EQ(rt.log().Texts(LogLevel::Error), std::vector<std::string>{});
}

// The battle dresses a copy of the doll made at the top level; it shares the scene's button
// container and must leave the planner alone.
TEST_F(PlannerTest, TheCompetitorCopyMakesNoButtons) {
  WriteSaved({Look({{"hair", 1}}, 0), Look({{"top", 2}}, 1)});
  Load();
  ASSERT_EQ(Buttons().size(), 2u);
  const std::string before = ReadBytes(SavePath());

  const std::vector<GameObject*> buttons = Buttons();

  GameObject* competitor = rt.engine().Instantiate(Doll().gameObject());
  ASSERT_EQ(competitor->parent(), nullptr);
  rt.StepFor(0.5f);
  EXPECT_EQ(Buttons(), buttons);
  EXPECT_EQ(ReadBytes(SavePath()), before);

  // The buttons still dress the doll on the screen, not the competitor.
  TapButton(1);
  EXPECT_EQ(Choice("top"), 2);
  EXPECT_EQ(competitor->GetComponent<Liora>()->currentTopIndex, 0);
}
