// The outfit list in a file of the data folder: what is saved loads back, and the three load
// outcomes. (Durable writes and keeping files aside are the file system's: tests/engine.)
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <stdexcept>
#include <utility>
#include <span>
#include <string>

#include "tests/support/Files.h"
#include "tests/support/ScratchFolder.h"
#include "ListStream.h"
#include "Scripts/save/OutfitFile.h"
#include "Scripts/save/OutfitStore.h"
#include "engine/DiskFileSystem.h"

namespace {

namespace fs = std::filesystem;
using save::LoadStatus;
using save_test::SampleOutfits;

class OutfitStoreTest : public ::testing::Test {
 protected:
  save::LoadedOutfits Load() { return save::LoadOutfits(*files_, path_); }
  bool Save(const std::vector<save::OutfitData>& outfits, std::string& error) {
    return save::SaveOutfits(*files_, path_, outfits, error);
  }

  std::vector<fs::path> FolderContents() const {
    std::vector<fs::path> names;
    for (const auto& entry : fs::directory_iterator(folder_))
      names.push_back(entry.path().filename());
    std::sort(names.begin(), names.end());
    return names;
  }

  ScratchFolder scratch_{"outfit-store"};
  const fs::path& folder_ = scratch_.path();
  std::string path_ = scratch_ / "outfits_planner.save";
  std::unique_ptr<DiskFileSystem> files_ = std::make_unique<DiskFileSystem>(folder_.string());
};

TEST_F(OutfitStoreTest, SavesAndLoadsTheList) {
  EXPECT_EQ(Load().status, LoadStatus::Missing);
  std::string error;
  for (int count : {3, 0, 1000}) {
    ASSERT_TRUE(Save(SampleOutfits(count), error)) << error;
    const auto loaded = Load();
    ASSERT_EQ(loaded.status, LoadStatus::Loaded) << loaded.error;
    EXPECT_EQ(loaded.outfits, SampleOutfits(count));
    EXPECT_EQ(ReadFile(path_), save::EncodeOutfits(SampleOutfits(count)));
  }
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
    WriteFile(path_, c.bytes);
    const auto loaded = Load();
    EXPECT_EQ(loaded.status, LoadStatus::Unreadable) << c.name;
    EXPECT_TRUE(loaded.outfits.empty());
    EXPECT_NE(loaded.error.find(path_), std::string::npos) << loaded.error;
    EXPECT_NE(loaded.error.find(c.error), std::string::npos) << c.name << ": " << loaded.error;
  }
  fs::remove(path_);
  fs::create_directory(path_);
  EXPECT_EQ(Load().status, LoadStatus::Unreadable);
}

TEST_F(OutfitStoreTest, ReportsTrailingBytes) {
  WriteFile(path_, save::EncodeOutfits(SampleOutfits(1)) + "xyz");
  const auto loaded = Load();
  ASSERT_EQ(loaded.status, LoadStatus::Loaded);
  EXPECT_EQ(loaded.trailingBytes, 3u);
}

TEST_F(OutfitStoreTest, ReportsAFolderThatCannotBeWritten) {
  std::string error;
  path_ = (folder_ / "missing" / "x.save").string();
  EXPECT_FALSE(Save(SampleOutfits(1), error));
  EXPECT_EQ(error.rfind(path_ + ": ", 0), 0u) << error;
  EXPECT_NE(error.find("cannot create"), std::string::npos) << error;
}

// A list still being made while it is written (handed over a part at a time) is saved as the
// whole list would be. When its making fails, or its parts do not add up to the count it was
// saved with, after pieces went to the disk, the old file stays and no temporary file is left.
TEST_F(OutfitStoreTest, AListMadeWhileWrittenIsSavedOrLeavesTheOldFile) {
  std::string error;
  ASSERT_TRUE(Save(SampleOutfits(3), error)) << error;
  const std::string old = ReadFile(path_);
  const std::vector<save::OutfitData> outfits = SampleOutfits(12000);
  // Parts of 5,000 (370 KB of stream each, more than a piece), the last one `lastPart` long.
  auto inParts = [&outfits](std::size_t lastPart, int failAfter = -1) {
    return [&outfits, lastPart, failAfter, at = std::size_t{0},
            given = 0]() mutable -> std::optional<std::span<const save::OutfitData>> {
      if (given++ == failAfter) throw std::runtime_error("the making failed");
      if (at >= 10000 + lastPart) return std::nullopt;
      const std::size_t size = at < 10000 ? 5000 : lastPart;
      const std::span<const save::OutfitData> part(outfits.data() + at, size);
      at += size;
      return part;
    };
  };

  EXPECT_THROW(save::SaveOutfits(*files_, path_, 12000, inParts(2000, 2), error),
               std::runtime_error);
  EXPECT_EQ(ReadFile(path_), old);
  EXPECT_EQ(FolderContents(), std::vector<fs::path>{"outfits_planner.save"});

  for (const auto& [lastPart, what] : {std::pair{std::size_t{1999}, "fewer"}, {2001, "more"}}) {
    EXPECT_FALSE(save::SaveOutfits(*files_, path_, 12000, inParts(lastPart), error));
    EXPECT_EQ(error,
              path_ + ": cannot save: the list's parts hold " + what + " outfits than it counts");
    EXPECT_EQ(ReadFile(path_), old);
    EXPECT_EQ(FolderContents(), std::vector<fs::path>{"outfits_planner.save"});
  }

  ASSERT_TRUE(save::SaveOutfits(*files_, path_, 12000, inParts(2000), error)) << error;
  EXPECT_EQ(ReadFile(path_), save::EncodeOutfits(outfits));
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
    if (c.bytes) WriteFile(path_, *c.bytes);
    const auto loaded = Load();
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
                folder_.string(), [](auto) { FAIL(); }, error),
            LoadStatus::Unreadable);
  EXPECT_NE(error.find("not a regular file"), std::string::npos) << error;
}

}  // namespace
