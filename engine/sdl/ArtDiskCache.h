#pragma once
// Rasterised art kept on disk between launches, so a warm start does no SVG work. An entry is
// keyed by a hash of the SVG's bytes and the rasterised size: changed art gets a new key, and a
// missing, truncated or otherwise unreadable entry is simply made again. The pixels are stored
// zlib-compressed (fast level: flat-coloured art shrinks many times over). Safe to use from
// several threads at once; an empty folder turns the cache off.
//
// The cache gives way to the player's own files: it holds at most `maxBytes` (the entries used
// least recently go first; reading an entry counts as a use) and writes nothing while the disk
// has less than `minFreeBytes` free.

#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>

struct ArtDiskCacheOptions {
  std::string folder;  // empty: no cache
  uint64_t maxBytes = uint64_t{64} << 20;
  uint64_t minFreeBytes = uint64_t{64} << 20;  // several copies of a save of 100,000 looks
};

class ArtDiskCache {
 public:
  explicit ArtDiskCache(ArtDiskCacheOptions options);
  explicit ArtDiskCache(std::string folder)
      : ArtDiskCache(ArtDiskCacheOptions{std::move(folder)}) {}

  // 64-bit FNV-1a of the art file's bytes.
  static uint64_t Hash(std::string_view bytes);
  // Where a stored entry's pixels go: rows of `width` ARGB8888 pixels, one after the other
  // (`width` * `height` * 4 bytes); null refuses the entry.
  using Destination = std::function<uint32_t*(int width, int height)>;
  // Reads the stored pixels for art of hash `hash` rasterised into a `boxWidth` x `boxHeight`
  // box straight into `destination`; false when there is no readable entry (`unreadable` tells
  // a damaged one, or one that is not a regular file, from a missing one).
  bool Load(uint64_t hash, int boxWidth, int boxHeight, const Destination& destination,
            bool* unreadable = nullptr) const;
  enum class Stored { Yes, Failed, LowOnSpace };
  // Stores `height` rows of `width` ARGB8888 pixels, `pitch` bytes apart, compressed (no copy
  // of the picture itself is made), through a temporary file and a rename, so a reader never
  // sees half an entry.
  Stored Store(uint64_t hash, int boxWidth, int boxHeight, const void* argb, int width, int height,
               int pitch) const;

  bool enabled() const { return !options_.folder.empty(); }
  const std::string& folder() const { return options_.folder; }
  std::string EntryPath(uint64_t hash, int boxWidth, int boxHeight) const;
  // What the entries take on the disk now, as far as this cache knows.
  uint64_t bytes() const { return bytes_; }
  // True once, after a store was turned down for want of space: worth one line of the log.
  bool FirstTimeLowOnSpace() const { return lowOnSpace_ && !lowOnSpaceTold_.exchange(true); }

 private:
  // Removes the least recently used entries until they take at most three quarters of the
  // bound, so that a full cache is not trimmed at every store.
  void Trim() const;

  ArtDiskCacheOptions options_;
  mutable std::atomic<uint64_t> bytes_{0};
  mutable std::atomic<bool> lowOnSpace_{false}, lowOnSpaceTold_{false};
  mutable std::mutex trimming_;
};
