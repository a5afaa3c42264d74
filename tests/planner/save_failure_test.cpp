// A save that cannot be written and a save file that cannot be read lose nothing.

#include "PlannerTest.h"
#include "save/OutfitStore.h"

namespace {

bool Contains(const std::vector<std::string>& lines, std::string_view text) {
  for (const std::string& line : lines)
    if (line.find(text) != std::string::npos) return true;
  return false;
}

}  // namespace

TEST_F(PlannerTest, ASaveCutShortLeavesTheOldFileAndTheListInMemory) {
  Load();
  // Large enough that the write fails with part of the new file written.
  std::vector<Liora::OutfitData> many(3000, Look({{"hair", 1}}, 0));
  Doll().outfits = many;
  Doll().SaveOutfits();
  const std::string before = ReadBytes(SavePath());
  ASSERT_GT(before.size(), 2 * 64 * 1024u);

  save::SetSaveWriteHookForTests([](std::size_t written) { return written < 64 * 1024; });
  Wear({{"top", 1}});
  Doll().CreateNewOutfit();
  EXPECT_TRUE(Contains(rt.log().Texts(LogLevel::Error), "Outfits not saved"));
  EXPECT_EQ(ReadBytes(SavePath()), before);
  EXPECT_EQ(Doll().outfits.size(), many.size() + 1) << "the new look stays in memory";
  EXPECT_TRUE(Buttons().empty()) << "the operation stops before the button";

  save::SetSaveWriteHookForTests({});
  Doll().SaveOutfits();
  EXPECT_EQ(Saved(), Doll().outfits);
}

TEST_F(PlannerTest, AFailedSaveWhileDeletingKeepsTheButtonsAsTheyWere) {
  Load();
  for (int hair : {1, 0, 1}) {
    Wear({{"hair", hair}});
    Doll().CreateNewOutfit();
  }
  const std::string before = ReadBytes(SavePath());
  save::SetSaveWriteHookForTests([](std::size_t) { return false; });
  TapDelete(0);
  EXPECT_TRUE(Contains(rt.log().Texts(LogLevel::Error), "Outfits not saved"));
  EXPECT_EQ(ReadBytes(SavePath()), before);
  EXPECT_EQ(OutfitIndexes(Doll().outfits), (std::vector<int>{1, 2}));
  EXPECT_EQ(Buttons().size(), 3u);
}

TEST_F(PlannerTest, AnUnreadableSaveFileIsKeptAsideBeforeItIsReplaced) {
  const std::string garbage = "not a list of outfits";
  WriteBytes(SavePath(), garbage);
  Load(/*clean=*/false);
  EXPECT_TRUE(Contains(rt.log().Texts(LogLevel::Error), "Outfits not loaded"));
  EXPECT_TRUE(Buttons().empty());
  EXPECT_EQ(ReadBytes(SavePath()), garbage) << "loading alone never touches the file";

  Wear({{"ear", 2}});
  Doll().CreateNewOutfit();
  std::filesystem::path keptAt = SavePath();
  keptAt += ".unreadable";
  EXPECT_EQ(ReadBytes(keptAt), garbage);
  EXPECT_TRUE(Contains(rt.log().Texts(LogLevel::Warning), keptAt.string()));
  EXPECT_EQ(Saved(), Doll().outfits);
  EXPECT_EQ(Buttons().size(), 1u);

  // Spoiled again: the list in memory stays, and the second bad file gets a name of its own.
  const std::string spoiled("\x00\x01\x02", 3);
  WriteBytes(SavePath(), spoiled);
  rt.log().Clear();
  Doll().LoadOutfits();
  EXPECT_TRUE(Contains(rt.log().Texts(LogLevel::Error), "Outfits not loaded"));
  ASSERT_EQ(Doll().outfits.size(), 1u);
  EXPECT_EQ(Doll().outfits[0].earIndex, 2);

  Doll().CreateNewOutfit();
  EXPECT_EQ(ReadBytes(keptAt), garbage);
  std::filesystem::path keptSecond = SavePath();
  keptSecond += ".unreadable-2";
  EXPECT_EQ(ReadBytes(keptSecond), spoiled);
  EXPECT_EQ(Saved().size(), 2u);
}
