// A save file read ahead on a thread of its own: the same outfits as reading it in place, handed
// out once, and only for the file asked for, unchanged since it was read.

#include "Scripts/save/OutfitReadAhead.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <thread>

#include "engine/DiskFileSystem.h"
#include "tests/support/ScratchFolder.h"

namespace {
std::vector<save::OutfitData> Looks(int count) {
  std::vector<save::OutfitData> looks(static_cast<size_t>(count));
  for (int n = 0; n < count; ++n) looks[n].hairIndex = n % 5, looks[n].outfitIndex = n;
  return looks;
}
}  // namespace

TEST(OutfitReadAhead, HandsOutWhatTheFileHeldOnceAndOnlyForThatFileUnchanged) {
  ScratchFolder folder("read-ahead");
  DiskFileSystem files(folder.path().string());
  const std::string liora = folder.path().string() + "/outfits_planner.save";
  const std::string prom = folder.path().string() + "/outfits_planner_Prom.save";
  std::string error;
  ASSERT_TRUE(save::SaveOutfits(files, liora, Looks(1000), error)) << error;

  save::OutfitReadAhead ahead(files);
  ahead.Start(liora);
  EXPECT_FALSE(ahead.Take(prom)) << "another file";
  std::optional<save::LoadedOutfits> taken = ahead.Take(liora);
  ASSERT_TRUE(taken);
  EXPECT_EQ(taken->status, save::LoadStatus::Loaded);
  EXPECT_EQ(taken->outfits.size(), 1000u);
  EXPECT_EQ(taken->outfits[999].outfitIndex, 999);
  EXPECT_FALSE(ahead.Take(liora)) << "handed out once";

  // A file that is missing is read ahead as missing; one saved after the read began is stale.
  ahead.Start(prom);
  taken = ahead.Take(prom);
  ASSERT_TRUE(taken);
  EXPECT_EQ(taken->status, save::LoadStatus::Missing);
  ahead.Start(liora);
  ASSERT_TRUE(save::SaveOutfits(files, liora, Looks(3), error)) << error;
  EXPECT_FALSE(ahead.Take(liora)) << "the file changed since it was read";
}
