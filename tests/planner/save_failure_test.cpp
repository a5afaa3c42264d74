// A save that cannot be written and a save file that cannot be read lose nothing, and what the
// screen shows, the list in memory and the file agree after every failure.

#include "PlannerTest.h"

namespace {

bool Contains(const std::vector<std::string>& lines, std::string_view text) {
  for (const std::string& line : lines)
    if (line.find(text) != std::string::npos) return true;
  return false;
}

}  // namespace

TEST_F(PlannerTest, AFailedSaveLeavesTheOldFileAndTheListAsTheyWere) {
  Load();
  std::vector<Liora::OutfitData> many(3, Look({{"hair", 1}}, 0));
  Doll().outfits = many;
  Doll().SaveOutfits();
  const std::string before = ReadFile(SavePath());

  rt.files().FailWrites();
  Wear({{"top", 1}});
  Doll().CreateNewOutfit();
  EXPECT_TRUE(Contains(rt.log().Texts(LogLevel::Error), "Outfits not saved"));
  EXPECT_EQ(ReadFile(SavePath()), before);
  EXPECT_EQ(Doll().outfits, many) << "the look that was not saved is not in memory either";
  EXPECT_TRUE(Buttons().empty());
  EXPECT_TRUE(rt.engine().Find("Canvas/SaveFailedNote")->activeSelf());

  rt.files().FailWrites("");
  Doll().SaveOutfits();
  EXPECT_EQ(Saved(), many);
}

// Saving while the disk is full, then again once it is not: the file and the screen hold the
// looks that were saved, and the player was told.
TEST_F(PlannerTest, ALookThatCouldNotBeSavedDoesNotComeBackWithTheNextSave) {
  Load();
  Wear({{"hair", 1}});
  Doll().CreateNewOutfit();
  rt.files().FailWrites();
  GameObject& note = *rt.engine().Find("Canvas/SaveFailedNote");

  Wear({{"clips", 2}});
  Doll().CreateNewOutfit();
  EXPECT_TRUE(Contains(rt.log().Texts(LogLevel::Error), "Outfits not saved"));
  EXPECT_TRUE(note.activeSelf());
  EXPECT_EQ(note.GetComponent<Text>()->text, "Could not save the look");
  EXPECT_EQ(Buttons().size(), 1u);
  EXPECT_EQ(Doll().outfits, Saved());
  rt.StepFor(2.9f);
  EXPECT_TRUE(note.activeSelf());
  rt.StepFor(0.2f);
  EXPECT_FALSE(note.activeSelf());

  rt.files().FailWrites("");
  Wear({{"ear", 1}});
  Doll().CreateNewOutfit();
  ASSERT_EQ(Saved().size(), 2u);
  EXPECT_EQ(Saved()[0].hairIndex, 1);
  EXPECT_EQ(Saved()[1].earIndex, 1);
  EXPECT_EQ(Saved()[1].outfitIndex, 1);
  EXPECT_EQ(Doll().outfits, Saved());
  EXPECT_EQ(Buttons().size(), 2u);
  EXPECT_FALSE(note.activeSelf());

  // Two failures in a row: the second note keeps its full time.
  rt.files().FailWrites();
  Wear({{"nec", 1}});
  Doll().CreateNewOutfit();
  rt.StepFor(2.0f);
  Wear({{"nec", 2}});
  Doll().CreateNewOutfit();
  rt.StepFor(1.5f);
  EXPECT_TRUE(note.activeSelf());
  rt.StepFor(1.6f);
  EXPECT_FALSE(note.activeSelf());
  EXPECT_EQ(Saved().size(), 2u);
}

TEST_F(PlannerTest, AFailedSaveWhileDeletingKeepsTheButtonsAsTheyWere) {
  Load();
  for (int ear : {0, 1, 2}) {
    Wear({{"hair", ear == 1 ? 0 : 1}, {"ear", ear}});
    Doll().CreateNewOutfit();
  }
  const std::string before = ReadFile(SavePath());
  rt.files().FailWrites();
  TapDelete(0);
  EXPECT_TRUE(Contains(rt.log().Texts(LogLevel::Error), "Outfits not saved"));
  EXPECT_EQ(ReadFile(SavePath()), before);
  EXPECT_EQ(OutfitIndexes(Doll().outfits), (std::vector<int>{0, 1, 2})) << "nothing was deleted";
  EXPECT_EQ(Buttons().size(), 3u);
  EXPECT_TRUE(rt.engine().Find("Canvas/DeleteFailedNote")->activeSelf());
  EXPECT_FALSE(rt.engine().Find("Canvas/SaveFailedNote")->activeSelf());

  // Every button still puts on its own look.
  rt.files().FailWrites("");
  TapButton(1);
  EXPECT_EQ(Choice("hair"), 0);
  TapButton(2);
  EXPECT_EQ(Choice("hair"), 1);
}

TEST_F(PlannerTest, AnUnreadableSaveFileIsKeptAsideBeforeItIsReplaced) {
  const std::string garbage = "not a list of outfits";
  WriteFile(SavePath(), garbage);
  Load(/*clean=*/false);
  EXPECT_TRUE(Contains(rt.log().Texts(LogLevel::Error), "Outfits not loaded"));
  EXPECT_TRUE(Buttons().empty());
  EXPECT_EQ(ReadFile(SavePath()), garbage) << "loading alone never touches the file";

  Wear({{"ear", 2}});
  Doll().CreateNewOutfit();
  std::filesystem::path keptAt = SavePath();
  keptAt += ".unreadable-1";
  EXPECT_EQ(ReadFile(keptAt), garbage);
  EXPECT_TRUE(Contains(rt.log().Texts(LogLevel::Warning), keptAt.string()));
  EXPECT_EQ(Saved(), Doll().outfits);
  EXPECT_EQ(Buttons().size(), 1u);

  // Spoiled again: the list in memory stays, and the second bad file gets a name of its own.
  const std::string spoiled("\x00\x01\x02", 3);
  WriteFile(SavePath(), spoiled);
  rt.log().Clear();
  Doll().LoadOutfits();
  EXPECT_TRUE(Contains(rt.log().Texts(LogLevel::Error), "Outfits not loaded"));
  ASSERT_EQ(Doll().outfits.size(), 1u);
  EXPECT_EQ(Doll().outfits[0].earIndex, 2);

  Wear({{"ear", 1}});
  Doll().CreateNewOutfit();
  EXPECT_EQ(ReadFile(keptAt), garbage);
  std::filesystem::path keptSecond = SavePath();
  keptSecond += ".unreadable-2";
  EXPECT_EQ(ReadFile(keptSecond), spoiled);
  EXPECT_EQ(Saved().size(), 2u);
}
