#include "engine/sdl/ArtDiskCache.h"

#include <atomic>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#ifdef GAME_HAVE_ZLIB
#include <zlib.h>
#endif

namespace {
namespace fs = std::filesystem;
// (Unused where the build has no zlib and so no disk cache.)
[[maybe_unused]] constexpr char kMagic[4] = {'A', 'R', 'T', '1'};
[[maybe_unused]] constexpr int kMaxSide = 8192;

struct Header {
  char magic[4];
  uint32_t width, height;
  uint64_t packedBytes;
};
}  // namespace

ArtDiskCache::ArtDiskCache(std::string folder) : folder_(std::move(folder)) {
#ifndef GAME_HAVE_ZLIB
  folder_.clear();
#endif
  if (folder_.empty()) return;
  std::error_code ec;
  fs::create_directories(folder_, ec);
  if (ec) folder_.clear();
}

uint64_t ArtDiskCache::Hash(std::string_view bytes) {
  uint64_t h = 1469598103934665603ull;
  for (unsigned char c : bytes) h = (h ^ c) * 1099511628211ull;
  return h;
}

std::string ArtDiskCache::EntryPath(uint64_t hash, int boxWidth, int boxHeight) const {
  char name[64];
  std::snprintf(name, sizeof name, "%016llx_%dx%d.art", static_cast<unsigned long long>(hash),
                boxWidth, boxHeight);
  return folder_ + "/" + name;
}

std::optional<ArtDiskCache::Pixels> ArtDiskCache::Load(uint64_t hash, int boxWidth, int boxHeight,
                                                       bool* unreadable) const {
  if (unreadable) *unreadable = false;
#ifdef GAME_HAVE_ZLIB
  if (!enabled()) return std::nullopt;
  std::ifstream in(EntryPath(hash, boxWidth, boxHeight), std::ios::binary);
  if (!in) return std::nullopt;
  const auto bad = [&]() -> std::optional<Pixels> {
    if (unreadable) *unreadable = true;
    return std::nullopt;
  };
  Header header{};
  if (!in.read(reinterpret_cast<char*>(&header), sizeof header) ||
      std::memcmp(header.magic, kMagic, sizeof kMagic) != 0 || header.width == 0 ||
      header.height == 0 || header.width > kMaxSide || header.height > kMaxSide ||
      header.packedBytes > (uint64_t{header.width} * header.height * 4) * 2 + 1024)
    return bad();
  std::string packed(header.packedBytes, '\0');
  if (!in.read(packed.data(), static_cast<std::streamsize>(packed.size()))) return bad();
  Pixels pixels;
  pixels.width = static_cast<int>(header.width);
  pixels.height = static_cast<int>(header.height);
  pixels.argb.resize(size_t{header.width} * header.height);
  uLongf size = static_cast<uLongf>(pixels.argb.size() * 4);
  if (uncompress(reinterpret_cast<Bytef*>(pixels.argb.data()), &size,
                 reinterpret_cast<const Bytef*>(packed.data()), packed.size()) != Z_OK ||
      size != pixels.argb.size() * 4)
    return bad();
  return pixels;
#else
  (void)hash, (void)boxWidth, (void)boxHeight;
  return std::nullopt;
#endif
}

bool ArtDiskCache::Store(uint64_t hash, int boxWidth, int boxHeight, const Pixels& pixels) const {
#ifdef GAME_HAVE_ZLIB
  if (!enabled() || pixels.argb.size() != size_t(pixels.width) * pixels.height) return false;
  const uLong raw = static_cast<uLong>(pixels.argb.size() * 4);
  uLongf packedSize = compressBound(raw);
  std::string packed(packedSize, '\0');
  if (compress2(reinterpret_cast<Bytef*>(packed.data()), &packedSize,
                reinterpret_cast<const Bytef*>(pixels.argb.data()), raw, 1) != Z_OK)
    return false;
  Header header{};
  std::memcpy(header.magic, kMagic, sizeof kMagic);
  header.width = static_cast<uint32_t>(pixels.width);
  header.height = static_cast<uint32_t>(pixels.height);
  header.packedBytes = packedSize;
  const std::string path = EntryPath(hash, boxWidth, boxHeight);
  // Several workers may store at once: each writes its own temporary file.
  static std::atomic<unsigned> counter{0};
  const std::string temp = path + ".tmp" + std::to_string(counter++);
  {
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(&header), sizeof header);
    out.write(packed.data(), static_cast<std::streamsize>(packedSize));
    if (!out) {
      std::error_code ec;
      fs::remove(temp, ec);
      return false;
    }
  }
  std::error_code ec;
  fs::rename(temp, path, ec);
  if (ec) fs::remove(temp, ec);
  return !ec;
#else
  (void)hash, (void)boxWidth, (void)boxHeight, (void)pixels;
  return false;
#endif
}
