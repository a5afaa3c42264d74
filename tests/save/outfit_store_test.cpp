// The save file on disk: atomic replacement, the three load outcomes, keeping bad files aside.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <span>
#include <string>

#include "ListStream.h"
#include "save/OutfitFile.h"
#include "save/OutfitStore.h"

namespace {

namespace fs = std::filesystem;
using save::LoadStatus;
using save_test::SampleOutfits;

class OutfitStoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = fs::temp_directory_path() /
              ("outfit-store-" + std::to_string(getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(folder_);
    fs::create_directories(folder_);
    path_ = folder_ / "outfits_planner.save";
  }
  void TearDown() override {
    save::SetSaveWriteHookForTests({});
    fs::remove_all(folder_);
  }

  static void WriteBytes(const fs::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
  }
  static std::string ReadBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }
  std::vector<fs::path> FolderContents() const {
    std::vector<fs::path> names;
    for (const auto& entry : fs::directory_iterator(folder_))
      names.push_back(entry.path().filename());
    std::sort(names.begin(), names.end());
    return names;
  }

  fs::path folder_;
  fs::path path_;
};

TEST_F(OutfitStoreTest, SavesAndLoadsTheList) {
  EXPECT_EQ(save::LoadOutfitsFromFile(path_).status, LoadStatus::Missing);
  std::string error;
  for (int count : {3, 0, 1000}) {
    ASSERT_TRUE(save::SaveOutfitsToFile(path_, SampleOutfits(count), error)) << error;
    const auto loaded = save::LoadOutfitsFromFile(path_);
    ASSERT_EQ(loaded.status, LoadStatus::Loaded) << loaded.error;
    EXPECT_EQ(loaded.outfits, SampleOutfits(count));
    EXPECT_EQ(ReadBytes(path_), save::EncodeOutfits(SampleOutfits(count)));
  }
  EXPECT_EQ(FolderContents(), std::vector<fs::path>{"outfits_planner.save"});
}

TEST_F(OutfitStoreTest, FailedWriteLeavesTheOldFileIntact) {
  std::string error;
  ASSERT_TRUE(save::SaveOutfitsToFile(path_, SampleOutfits(2), error));
  const std::string before = ReadBytes(path_);
  // 2,000 outfits take several chunks; the disk "fills up" after the first.
  save::SetSaveWriteHookForTests([](std::size_t written) { return written < 64 * 1024; });
  EXPECT_FALSE(save::SaveOutfitsToFile(path_, SampleOutfits(2000), error));
  EXPECT_NE(error.find("simulated failure"), std::string::npos) << error;
  EXPECT_EQ(ReadBytes(path_), before);
  EXPECT_EQ(FolderContents(), std::vector<fs::path>{"outfits_planner.save"});
}

TEST_F(OutfitStoreTest, CrashDuringSaveLeavesTheOldFileIntact) {
  std::string error;
  ASSERT_TRUE(save::SaveOutfitsToFile(path_, SampleOutfits(2), error));
  const std::string before = ReadBytes(path_);
  EXPECT_EXIT(
      {
        save::SetSaveWriteHookForTests([](std::size_t) -> bool { _exit(3); });
        std::string ignored;
        save::SaveOutfitsToFile(path_, SampleOutfits(2000), ignored);
      },
      ::testing::ExitedWithCode(3), "");
  EXPECT_EQ(ReadBytes(path_), before);
  const auto loaded = save::LoadOutfitsFromFile(path_);
  ASSERT_EQ(loaded.status, LoadStatus::Loaded) << loaded.error;
  EXPECT_EQ(loaded.outfits, SampleOutfits(2));
  // The next save replaces the abandoned temporary file as well.
  ASSERT_TRUE(save::SaveOutfitsToFile(path_, SampleOutfits(4), error)) << error;
  EXPECT_EQ(FolderContents(), std::vector<fs::path>{"outfits_planner.save"});
}

TEST_F(OutfitStoreTest, ReportsUnreadableFiles) {
  struct Case {
    const char* name;
    std::string bytes;
    const char* error;
  };
  const std::string good = save::EncodeOutfits(SampleOutfits(3));
  const Case cases[] = {
      {"empty file", "", "not a saved outfit list: truncated input"},
      {"cut short", good.substr(0, good.size() / 2), "truncated input"},
      {"another format", "{\"outfits\": []}", "no stream header"},
  };
  for (const Case& c : cases) {
    WriteBytes(path_, c.bytes);
    const auto loaded = save::LoadOutfitsFromFile(path_);
    EXPECT_EQ(loaded.status, LoadStatus::Unreadable) << c.name;
    EXPECT_TRUE(loaded.outfits.empty());
    EXPECT_NE(loaded.error.find(path_.string()), std::string::npos) << loaded.error;
    EXPECT_NE(loaded.error.find(c.error), std::string::npos) << c.name << ": " << loaded.error;
  }
  fs::remove(path_);
  fs::create_directory(path_);
  EXPECT_EQ(save::LoadOutfitsFromFile(path_).status, LoadStatus::Unreadable);
}

TEST_F(OutfitStoreTest, ReportsTrailingBytes) {
  WriteBytes(path_, save::EncodeOutfits(SampleOutfits(1)) + "xyz");
  const auto loaded = save::LoadOutfitsFromFile(path_);
  ASSERT_EQ(loaded.status, LoadStatus::Loaded);
  EXPECT_EQ(loaded.trailingBytes, 3u);
}

TEST_F(OutfitStoreTest, KeepsUnreadableFilesAsideWithoutOverwriting) {
  std::string error;
  const std::string names[] = {"outfits_planner.save.unreadable",
                               "outfits_planner.save.unreadable-2",
                               "outfits_planner.save.unreadable-3"};
  for (int k = 0; k < 3; ++k) {
    WriteBytes(path_, "bad " + std::to_string(k));
    const auto aside = save::KeepAside(path_, error);
    ASSERT_TRUE(aside) << error;
    EXPECT_EQ(aside->filename(), names[k]);
    EXPECT_FALSE(fs::exists(path_));
  }
  for (int k = 0; k < 3; ++k) EXPECT_EQ(ReadBytes(folder_ / names[k]), "bad " + std::to_string(k));
  EXPECT_FALSE(save::KeepAside(path_, error));
  EXPECT_NE(error.find("cannot move aside"), std::string::npos) << error;
}

TEST_F(OutfitStoreTest, ReportsAFolderThatCannotBeWritten) {
  std::string error;
  EXPECT_FALSE(save::SaveOutfitsToFile(folder_ / "missing" / "x.save", SampleOutfits(1), error));
  EXPECT_NE(error.find("cannot create"), std::string::npos) << error;
}

// Visiting a file's outfits in batches gives what loading it gives, for every kind of file:
// the usual layout in one batch and in several, a layout only the graph reader takes, and
// files that cannot be read, which pass nothing on.
TEST_F(OutfitStoreTest, VisitingAFileGivesWhatLoadingItGives) {
  save_test::ListShape reversed;
  reversed.outfits = SampleOutfits(5);
  reversed.reverseOutfitRecords = true;
  const std::string good = save::EncodeOutfits(SampleOutfits(3));
  const struct Case {
    const char* name;
    std::optional<std::string> bytes;  // nullopt: no file
  } cases[] = {
      {"missing", std::nullopt},
      {"empty list", save::EncodeOutfits({})},
      {"three", good},
      {"several batches", save::EncodeOutfits(SampleOutfits(2500))},
      {"spare slots", save::EncodeOutfits(SampleOutfits(3), {.capacity = 300})},
      {"trailing bytes", good + "xyz"},
      {"records in reverse order", save_test::BuildList(reversed)},
      {"empty file", ""},
      {"cut short", good.substr(0, good.size() / 2)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove(path_);
    if (c.bytes) WriteBytes(path_, *c.bytes);
    const auto loaded = save::LoadOutfitsFromFile(path_);
    std::vector<save::OutfitData> visited;
    std::size_t batches = 0;
    std::string error;
    const LoadStatus status = save::VisitOutfitsInFile(
        path_,
        [&](std::span<const save::OutfitData> batch) {
          visited.insert(visited.end(), batch.begin(), batch.end());
          ++batches;
        },
        error);
    EXPECT_EQ(status, loaded.status);
    EXPECT_EQ(error, loaded.error);
    EXPECT_EQ(visited, loaded.outfits);
    if (status != LoadStatus::Loaded) {
      EXPECT_EQ(batches, 0u);
    }
  }
  std::string error;
  EXPECT_EQ(save::VisitOutfitsInFile(
                folder_, [](auto) { FAIL(); }, error),
            LoadStatus::Unreadable);
  EXPECT_NE(error.find("not a regular file"), std::string::npos) << error;
}

}  // namespace
