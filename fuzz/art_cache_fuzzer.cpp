// libFuzzer target for the art disk cache as a start finds it: any bytes as an entry are read
// into a picture of the entry's size or turned down, and any text as sizes.txt gives sizes in
// range that are written back to the same, without crashing. Built and run by scripts/fuzz.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/sdl/ArtDiskCache.h"
#include "engine/sdl/ArtSizes.h"

namespace {
// A folder of this process's own, removed when it ends.
struct Folder {
  std::string path =
      std::filesystem::temp_directory_path() / ("art-cache-fuzz-" + std::to_string(::getpid()));
  Folder() { std::filesystem::create_directories(path); }
  ~Folder() {
    std::error_code ignored;
    std::filesystem::remove_all(path, ignored);
  }
};
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string input(reinterpret_cast<const char*>(data), size);
  static const Folder folder;
  static const ArtDiskCache cache(ArtDiskCacheOptions{folder.path, UINT64_MAX, 0});

  // The first two bytes choose the box the entry was made for.
  const int box = size >= 2 ? 1 + (data[0] | (data[1] << 8)) % 2048 : 16;
  const uint64_t hash = 0x5eed;
  std::ofstream(cache.EntryPath(hash, box, box), std::ios::binary | std::ios::trunc) << input;
  std::vector<uint32_t> pixels;
  int width = 0, height = 0;
  const bool loaded = cache.Load(hash, box, box, [&](int w, int h) -> uint32_t* {
    if (w <= 0 || h <= 0 || w > 8192 || h > 8192) std::abort();
    width = w, height = h;
    pixels.assign(static_cast<size_t>(w) * h, 0);
    return pixels.data();
  });
  if (loaded && pixels.size() != static_cast<size_t>(width) * height) std::abort();

  const ArtSizes sizes = ParseArtSizes(input, 2048);
  for (const auto& [path, s] : sizes)
    if (path.empty() || path.find('\n') != std::string::npos || s.w < 1 || s.h < 1 || s.w > 2048 ||
        s.h > 2048)
      std::abort();
  const ArtSizes again = ParseArtSizes(FormatArtSizes(sizes), 2048);
  if (again.size() != sizes.size()) std::abort();
  for (const auto& [path, s] : sizes)
    if (!again.count(path) || again.at(path).w != s.w || again.at(path).h != s.h) std::abort();
  return 0;
}
