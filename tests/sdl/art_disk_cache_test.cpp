// The disk cache of rasterised art gives way to the player's files: a bound with the least
// recently used entries going first, nothing written on a nearly full disk, and entries that are
// not regular files turned down at once.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <random>
#include <vector>

#include "engine/sdl/ArtDiskCache.h"
#include "engine/sdl/ArtSizes.h"
#include "tests/support/ScratchFolder.h"

namespace fs = std::filesystem;

namespace {
// Pixels that do not compress, so each entry takes about their size on the disk.
std::vector<uint32_t> Noise(int side, uint32_t seed) {
  std::mt19937 random(seed);
  std::vector<uint32_t> pixels(static_cast<size_t>(side) * side);
  for (uint32_t& p : pixels) p = random();
  return pixels;
}

bool Loads(const ArtDiskCache& cache, uint64_t hash, int side, bool* unreadable = nullptr) {
  std::vector<uint32_t> into;
  return cache.Load(
      hash, side, side,
      [&](int w, int h) {
        into.resize(static_cast<size_t>(w) * h);
        return into.data();
      },
      unreadable);
}
}  // namespace

TEST(ArtDiskCache, StaysWithinItsBoundAndTheEntriesUsedLeastRecentlyGoFirst) {
  ScratchFolder folder("art-cache-bound");
  constexpr int kSide = 64;  // 16 KB an entry
  ArtDiskCacheOptions options{folder.path().string(), 5 * 16 << 10, 0};
  ArtDiskCache cache(options);
  const auto store = [&](uint64_t hash) {
    const std::vector<uint32_t> pixels = Noise(kSide, static_cast<uint32_t>(hash));
    return cache.Store(hash, kSide, kSide, pixels.data(), kSide, kSide, kSide * 4);
  };
  // Uses are told apart by the entries' times, which some file systems keep in whole seconds.
  const auto age = [&](uint64_t hash, int minutesAgo) {
    fs::last_write_time(cache.EntryPath(hash, kSide, kSide),
                        fs::file_time_type::clock::now() - std::chrono::minutes(minutesAgo));
  };
  for (uint64_t hash = 1; hash <= 4; ++hash) {
    ASSERT_EQ(store(hash), ArtDiskCache::Stored::Yes);
    age(hash, 10 - static_cast<int>(hash));
  }
  ASSERT_TRUE(Loads(cache, 1, kSide));             // the oldest, used again now
  ASSERT_EQ(store(5), ArtDiskCache::Stored::Yes);  // one past the bound
  uint64_t total = 0;
  for (const auto& entry : fs::directory_iterator(folder.path())) total += entry.file_size();
  EXPECT_LE(total, options.maxBytes);
  EXPECT_EQ(cache.bytes(), total);
  EXPECT_FALSE(Loads(cache, 2, kSide)) << "the least recently used";
  EXPECT_TRUE(Loads(cache, 1, kSide)) << "used lately";
  EXPECT_TRUE(Loads(cache, 5, kSide)) << "the newest";

  // A cache found over its bound (a smaller bound than the last run's) is trimmed at once.
  ArtDiskCache smaller(ArtDiskCacheOptions{folder.path().string(), 2 * 16 << 10, 0});
  EXPECT_LE(smaller.bytes(), 2u * 16 << 10);
  EXPECT_TRUE(Loads(smaller, 5, kSide));
}

TEST(ArtDiskCache, WritesNothingWhileTheDiskIsNearlyFull) {
  ScratchFolder folder("art-cache-full");
  // More free space asked for than any disk has: to the cache, every disk is nearly full.
  ArtDiskCache cache(ArtDiskCacheOptions{folder.path().string(), 64 << 20, UINT64_MAX / 4});
  const std::vector<uint32_t> pixels = Noise(8, 1);
  EXPECT_EQ(cache.Store(1, 8, 8, pixels.data(), 8, 8, 32), ArtDiskCache::Stored::LowOnSpace);
  EXPECT_TRUE(cache.FirstTimeLowOnSpace());
  EXPECT_EQ(cache.Store(2, 8, 8, pixels.data(), 8, 8, 32), ArtDiskCache::Stored::LowOnSpace);
  EXPECT_FALSE(cache.FirstTimeLowOnSpace()) << "told once";
  EXPECT_TRUE(fs::is_empty(folder.path()));
}

TEST(ArtDiskCache, AnEntryThatIsNotARegularFileIsTurnedDownAtOnceAndReplaced) {
  ScratchFolder folder("art-cache-fifo");
  ArtDiskCache cache(ArtDiskCacheOptions{folder.path().string(), 64 << 20, 0});
  const std::string fifo = cache.EntryPath(9, 8, 8);
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  bool unreadable = false;
  EXPECT_FALSE(Loads(cache, 9, 8, &unreadable));  // does not wait for a writer
  EXPECT_TRUE(unreadable);
  const std::vector<uint32_t> pixels = Noise(8, 9);
  EXPECT_EQ(cache.Store(9, 8, 8, pixels.data(), 8, 8, 32), ArtDiskCache::Stored::Yes);
  EXPECT_TRUE(fs::is_regular_file(fifo));
  EXPECT_TRUE(Loads(cache, 9, 8));
}

TEST(ArtSizes, DamagedLinesArePassedOverAndTheRestKept) {
  const ArtSizes sizes = ParseArtSizes(
      "10 20 art/a.svg\n0 5 art/zero.svg\n5 99999 art/huge.svg\n7 x art/b.svg\n-3 4 art/c.svg\n"
      "30 40 art/with space.svg\n12 13\n\n8 9 art/last.svg",
      2048);
  ASSERT_EQ(sizes.size(), 3u);
  EXPECT_EQ(sizes.at("art/a.svg").w, 10);
  EXPECT_EQ(sizes.at("art/with space.svg").h, 40);
  EXPECT_EQ(sizes.at("art/last.svg").w, 8);
  EXPECT_EQ(ParseArtSizes(FormatArtSizes(sizes), 2048).size(), 3u);
}
