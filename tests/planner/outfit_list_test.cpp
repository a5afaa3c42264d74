// Saving looks, their buttons, deleting them, and the list across a relaunch.

#include <algorithm>
#include <filesystem>
#include <map>

#include "PlannerTest.h"
#include "tests/save/ListStream.h"
#include "Scripts/save/OutfitStore.h"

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
  // The five changes are clips twice, ear, crown and nec. The reset above adds no click, or the
  // total would be 9.
  EXPECT_EQ(Clicks(), 3 + 5) << "one click per saved look, besides the five changes";
  ASSERT_EQ(Buttons().size(), 3u);
  EXPECT_EQ(OutfitIndexes(Saved()), (std::vector<int>{0, 1, 2}));

  // The reset clears the third look, so the choices read below can only come from the tap.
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
  // Position 0 now holds the look with outfitIndex 1. A button that used outfitIndex as its
  // position would put on the crown look instead, with clips 0.
  EXPECT_EQ(Choice("clips"), 2);
  EXPECT_EQ(Choice("crown"), 0);
  // There is no reset before this tap, so clips still holds 2 from the previous one.
  TapButton(1);
  EXPECT_EQ(Choice("crown"), 2);
  EXPECT_EQ(Choice("nec"), 1);
  EXPECT_EQ(Choice("clips"), 0) << "a saved 0 takes the piece off again";
  EXPECT_EQ(Shown("clips"), "art/s0.svg");

  Doll().ResetAllClothes();
  Wear({{"vest", 2}});
  Doll().CreateNewOutfit();
  ASSERT_EQ(Buttons().size(), 3u);
  // A new look takes the list's size as its outfitIndex: two looks remain, so it gets 2, which the
  // crown look already has. The indexes may therefore repeat and cannot identify a look.
  EXPECT_EQ(OutfitIndexes(Saved()), (std::vector<int>{1, 2, 2}));
  Doll().ResetAllClothes();
  // Starting from vest 1 makes each outcome distinct: 2 is the new look, 0 would be the other look
  // with outfitIndex 2, and 1 would mean the tap did nothing.
  Wear({{"vest", 1}});
  TapButton(2);
  EXPECT_EQ(Choice("vest"), 2);
  EXPECT_EQ(Shown("vest"), "art/s2.svg");
}

TEST_F(PlannerTest, DeletingRebuildsTheButtonsAtOnceAndTheLastLeavesAnEmptyList) {
  Load();
  Doll().CreateNewOutfit();
  // The looks must differ, since saving an equal look again adds no entry.
  Wear({{"hair", 1}});
  Doll().CreateNewOutfit();
  // Called directly and with no step afterwards, so buttons that only left at the next frame would
  // still be counted.
  Doll().DeleteOutfit(0);
  EXPECT_EQ(Buttons().size(), 1u) << "the old buttons leave the container at once";

  TapDelete(0);
  EXPECT_TRUE(Buttons().empty());
  EXPECT_TRUE(Doll().outfits.empty());
  // Deleting the last look writes an empty list; it does not remove the file.
  ASSERT_TRUE(std::filesystem::exists(SavePath()));
  EXPECT_EQ(Saved(), Outfits{});
}

TEST_F(PlannerTest, DeletingOutsideTheListChangesNothing) {
  Load();
  Doll().CreateNewOutfit();
  const std::string before = ReadFile(SavePath());
  // With one look saved, 1 is the first index past the end, -1 lies before the start and 7 is far
  // outside.
  for (int index : {-1, 1, 7}) {
    Doll().DeleteOutfit(index);
    EXPECT_EQ(Doll().outfits.size(), 1u) << index;
    EXPECT_EQ(Buttons().size(), 1u) << index;
  }
  EXPECT_EQ(ReadFile(SavePath()), before);
}

TEST_F(PlannerTest, OutfitsOfAnEarlierRunComeBackWithButtonsAndSurviveTheFirstSave) {
  Load();
  Wear({{"skirt", 2}});
  Doll().CreateNewOutfit();
  // Nothing was reset, so the second look holds skirt 2 as well as fire 1; the tap after the
  // relaunch expects both.
  Wear({{"fire", 1}});
  Doll().CreateNewOutfit();

  Relaunch();
  ASSERT_EQ(Buttons().size(), 2u);
  // The saved looks survive a relaunch, but what the doll was wearing does not.
  EXPECT_EQ(Choice("skirt"), 0);
  TapButton(1);
  EXPECT_EQ(Choice("skirt"), 2);
  EXPECT_EQ(Choice("fire"), 1);

  Wear({{"ear", 1}});
  // The first save of the new run must append to the loaded looks; starting from an empty list
  // would overwrite them.
  Doll().CreateNewOutfit();
  EXPECT_EQ(Buttons().size(), 3u);
  EXPECT_EQ(OutfitIndexes(Saved()), (std::vector<int>{0, 1, 2}));
}

// A file written before a category was saved lacks its member: its looks come back, and the
// next save writes them whole; it is never kept aside as unreadable.
TEST_F(PlannerTest, LooksSavedBeforeACategoryExistedComeBackAndAreKept) {
  save_test::ListShape older;
  older.outfits = {Look({{"skirt", 2}}, 0), Look({{"fire", 1}}, 1)};
  std::erase(older.outfitMembers, "vestIndex");
  // The types are made again after the erase so that their number matches the shortened member
  // list.
  older.outfitTypes = save_test::Int32Types(older.outfitMembers.size());
  WriteFile(SavePath(), save_test::BuildList(older));

  Load();
  ASSERT_EQ(Buttons().size(), 2u);
  TapButton(1);
  EXPECT_EQ(Choice("fire"), 1);
  TapButton(0);
  EXPECT_EQ(Choice("skirt"), 2);

  Wear({{"ear", 2}});
  Doll().CreateNewOutfit();
  EXPECT_EQ(OutfitIndexes(Saved()), (std::vector<int>{0, 1, 2}));
  // The expected looks have vestIndex 0, so this also checks that a member absent from the file
  // reads as 0.
  EXPECT_EQ(Saved()[0], older.outfits[0]);
  EXPECT_EQ(Saved()[1], older.outfits[1]);
  for (const auto& entry : std::filesystem::directory_iterator(rt.dataDir())) {
    EXPECT_EQ(entry.path().filename().string().find("unreadable"), std::string::npos)
        << entry.path();
  }
}

TEST_F(PlannerTest, LoadOutfitsReplacesTheListButMakesNoButtons) {
  Load();
  Doll().CreateNewOutfit();
  // Changes the file without telling the doll, whose list still holds one look until LoadOutfits
  // is called.
  WriteSaved({Look({{"hair", 1}}, 0), Look({{"top", 2}}, 1), Look({{"ear", 1}}, 2)});
  Doll().LoadOutfits();
  EXPECT_EQ(Doll().outfits, Saved());
  EXPECT_EQ(Buttons().size(), 1u);

  std::filesystem::remove(SavePath());
  Doll().LoadOutfits();
  EXPECT_EQ(Doll().outfits.size(), 3u) << "a missing file leaves the list as it is";
  EXPECT_EQ(rt.log().Texts(LogLevel::Error), std::vector<std::string>{});
}

// The battle dresses a copy of the doll; it shares the scene's button container and must leave
// the planner alone, wherever the copy is placed.
TEST_F(PlannerTest, TheCompetitorCopyMakesNoButtons) {
  WriteSaved({Look({{"hair", 1}}, 0), Look({{"top", 2}}, 1)});
  Load();
  ASSERT_EQ(Buttons().size(), 2u);
  const std::string before = ReadFile(SavePath());

  // Keeps the pointers, not just their number, so buttons destroyed and made again would fail the
  // comparison too.
  const std::vector<GameObject*> buttons = Buttons();

  GameObject* competitor =
      rt.engine().Instantiate(Doll().gameObject(), Doll().gameObject().parent());
  // Marked before the next step, so the copy is already a competitor when the frames below run.
  competitor->GetComponent<Liora>()->MarkAsCompetitor();
  rt.StepFor(0.5f);
  EXPECT_EQ(Buttons(), buttons);
  EXPECT_EQ(ReadFile(SavePath()), before);

  // The buttons still dress the doll on the screen, not the competitor.
  TapButton(1);
  EXPECT_EQ(Choice("top"), 2);
  EXPECT_EQ(competitor->GetComponent<Liora>()->category(Liora::Part::Top).choice, 0);
}

// A look's indexes fit the sprite sets of the scene it was made in, so each single-doll scene
// keeps its own file; Liora's keeps the name earlier releases wrote.
TEST_F(PlannerTest, EachSingleDollSceneKeepsItsOwnLooks) {
  Load();
  Wear({{"hair", 1}});
  Doll().CreateNewOutfit();

  // Switches scene within the same run, so looks left over from Liora's list would show up as
  // buttons here.
  Load(true, "Prom");
  EXPECT_TRUE(Buttons().empty());
  Wear({{"clips", 2}});
  Doll().CreateNewOutfit();
  // Saved() reads only Liora's file, so this one is loaded by its own path.
  const auto prom = save::LoadOutfits(rt.files(), rt.dataDir() + "/outfits_planner_Prom.save");
  ASSERT_EQ(prom.status, save::LoadStatus::Loaded) << prom.error;
  ASSERT_EQ(prom.outfits.size(), 1u);
  EXPECT_EQ(prom.outfits[0].clipsIndex, 2);
  ASSERT_EQ(Saved().size(), 1u);
  EXPECT_EQ(Saved()[0].hairIndex, 1);

  Relaunch();
  ASSERT_EQ(Buttons().size(), 1u);
  // Each clips value has one meaning after the tap: 0 is Liora's look, 2 would be Prom's, and 1
  // would mean nothing was put on.
  Wear({{"clips", 1}});
  TapButton(0);
  EXPECT_EQ(Choice("hair"), 1);
  EXPECT_EQ(Choice("clips"), 0);
  Load(true, "Prom");
  ASSERT_EQ(Buttons().size(), 1u);
  TapButton(0);
  EXPECT_EQ(Choice("clips"), 2);
  EXPECT_EQ(Choice("hair"), 0);
}

namespace {
// The sprites a button's picture shows, by layer name.
std::map<std::string, std::string> PictureOf(GameObject& button) {
  // Keyed by layer name, so the drawing order is lost; the order check further down reads the
  // children directly.
  std::map<std::string, std::string> shown;
  GameObject* look = button.FindChild("Look");
  EXPECT_NE(look, nullptr);
  if (!look) return shown;
  for (GameObject* part : look->children())
    shown[part->name()] = part->GetComponent<SpriteRenderer>()->sprite.path();
  return shown;
}
}  // namespace

TEST_F(PlannerTest, EachButtonShowsItsLookAndKeepsItAfterADeletion) {
  Load();
  Wear({{"hair", 1}, {"skin", 2}});
  Doll().CreateNewOutfit();
  // The doll still wears hair 1 and skin 2, and only the dress is new. The first picture must stay
  // at dress 0, which shows it follows its saved look and not the doll.
  Wear({{"dress", 2}});
  Doll().CreateNewOutfit();
  Doll().ResetAllClothes();
  Wear({{"crown", 1}, {"top", 2}});
  Doll().CreateNewOutfit();
  ASSERT_EQ(Buttons().size(), 3u);
  const auto first = PictureOf(*Buttons()[0]), third = PictureOf(*Buttons()[2]);
  EXPECT_EQ(first.at("Hair"), "art/s1.svg");
  EXPECT_EQ(first.at("Skin"), "art/s2.svg");
  EXPECT_EQ(first.at("Dress"), "art/s0.svg");
  EXPECT_EQ(PictureOf(*Buttons()[1]).at("Dress"), "art/s2.svg");
  EXPECT_EQ(third.at("Crown"), "art/s1.svg");
  EXPECT_EQ(third.at("Top"), "art/s2.svg");
  EXPECT_EQ(third.at("Hair"), "art/s0.svg");
  EXPECT_EQ(third.count("Bg"), 0u) << "a look has no background";
  // One layer for each category except the background. Categories at choice 0 count as well, since
  // they show art/s0.svg.
  EXPECT_EQ(first.size(), 14u);

  // Drawn in the doll's own order: the picture's layers keep the renderers' order.
  std::vector<std::string> dollOrder, pictureOrder;
  std::vector<const SpriteRenderer*> renderers;
  for (GameObject* part : Doll().gameObject().children())
    if (auto* r = part->GetComponent<SpriteRenderer>(); r && part->name() != "Bg")
      renderers.push_back(r);
  // A stable sort leaves renderers with equal sortingOrder in child order, so ties have one
  // expected result.
  std::stable_sort(renderers.begin(), renderers.end(),
                   [](auto* a, auto* b) { return a->sortingOrder < b->sortingOrder; });
  for (auto* r : renderers) dollOrder.push_back(r->gameObject().name());
  for (GameObject* part : Buttons()[0]->FindChild("Look")->children())
    pictureOrder.push_back(part->name());
  EXPECT_EQ(pictureOrder, dollOrder);

  TapDelete(0);
  ASSERT_EQ(Buttons().size(), 2u);
  EXPECT_EQ(PictureOf(*Buttons()[0]).at("Dress"), "art/s2.svg");
  // The third look moved from position 2 to 1; comparing whole maps checks every layer, not just
  // the pieces it wears.
  EXPECT_EQ(PictureOf(*Buttons()[1]), third);
  Relaunch();
  ASSERT_EQ(Buttons().size(), 2u);
  // After a relaunch the picture can only be built from the save file, and it must match the one
  // taken before the deletion.
  EXPECT_EQ(PictureOf(*Buttons()[1]), third);
}
