#pragma once
// Rasterised art kept on disk between launches, so a warm start does no SVG work. An entry is
// keyed by a hash of the SVG's bytes and the rasterised size: changed art gets a new key, and a
// missing, truncated or otherwise unreadable entry is simply made again. The pixels are stored
// zlib-compressed (fast level: flat-coloured art shrinks many times over). Safe to use from
// several threads at once; an empty folder turns the cache off.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

class ArtDiskCache {
 public:
  explicit ArtDiskCache(std::string folder);

  // 64-bit FNV-1a of the art file's bytes.
  static uint64_t Hash(std::string_view bytes);
  // Where a stored entry's pixels go: rows of `width` ARGB8888 pixels, one after the other
  // (`width` * `height` * 4 bytes); null refuses the entry.
  using Destination = std::function<uint32_t*(int width, int height)>;
  // Reads the stored pixels for art of hash `hash` rasterised into a `boxWidth` x `boxHeight`
  // box straight into `destination`; false when there is no readable entry (`unreadable` tells
  // a damaged one from a missing one).
  bool Load(uint64_t hash, int boxWidth, int boxHeight, const Destination& destination,
            bool* unreadable = nullptr) const;
  // Stores `height` rows of `width` ARGB8888 pixels, `pitch` bytes apart, compressing them as
  // they are written (no copy of the picture is made), through a temporary file and a rename,
  // so a reader never sees half an entry.
  bool Store(uint64_t hash, int boxWidth, int boxHeight, const void* argb, int width, int height,
             int pitch) const;

  bool enabled() const { return !folder_.empty(); }
  const std::string& folder() const { return folder_; }
  std::string EntryPath(uint64_t hash, int boxWidth, int boxHeight) const;

 private:
  std::string folder_;
};
