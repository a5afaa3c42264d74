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

bool ArtDiskCache::Load(uint64_t hash, int boxWidth, int boxHeight, const Destination& destination,
                        bool* unreadable) const {
  if (unreadable) *unreadable = false;
#ifdef GAME_HAVE_ZLIB
  if (!enabled()) return false;
  std::ifstream in(EntryPath(hash, boxWidth, boxHeight), std::ios::binary);
  if (!in) return false;
  const auto bad = [&] {
    if (unreadable) *unreadable = true;
    return false;
  };
  Header header{};
  if (!in.read(reinterpret_cast<char*>(&header), sizeof header) ||
      std::memcmp(header.magic, kMagic, sizeof kMagic) != 0 || header.width == 0 ||
      header.height == 0 || header.width > kMaxSide || header.height > kMaxSide ||
      header.packedBytes > (uint64_t{header.width} * header.height * 4) * 2 + 1024)
    return bad();
  std::string packed(header.packedBytes, '\0');
  if (!in.read(packed.data(), static_cast<std::streamsize>(packed.size()))) return bad();
  uint32_t* pixels = destination(static_cast<int>(header.width), static_cast<int>(header.height));
  if (!pixels) return false;
  const uLongf expected = static_cast<uLongf>(uint64_t{header.width} * header.height * 4);
  uLongf size = expected;
  if (uncompress(reinterpret_cast<Bytef*>(pixels), &size,
                 reinterpret_cast<const Bytef*>(packed.data()), packed.size()) != Z_OK ||
      size != expected)
    return bad();
  return true;
#else
  (void)hash, (void)boxWidth, (void)boxHeight, (void)destination;
  return false;
#endif
}

bool ArtDiskCache::Store(uint64_t hash, int boxWidth, int boxHeight, const void* argb, int width,
                         int height, int pitch) const {
#ifdef GAME_HAVE_ZLIB
  if (!enabled() || !argb || width <= 0 || height <= 0 || pitch < width * 4) return false;
  const std::string path = EntryPath(hash, boxWidth, boxHeight);
  // Several workers may store at once: each writes its own temporary file.
  static std::atomic<unsigned> counter{0};
  const std::string temp = path + ".tmp" + std::to_string(counter++);
  const auto fail = [&] {
    std::error_code ec;
    fs::remove(temp, ec);
    return false;
  };
  std::ofstream out(temp, std::ios::binary | std::ios::trunc);
  Header header{};
  std::memcpy(header.magic, kMagic, sizeof kMagic);
  header.width = static_cast<uint32_t>(width);
  header.height = static_cast<uint32_t>(height);
  out.write(reinterpret_cast<const char*>(&header), sizeof header);  // sized at the end

  z_stream z{};
  if (deflateInit(&z, 1) != Z_OK) return fail();
  unsigned char buffer[64 * 1024];
  bool ok = static_cast<bool>(out);
  for (int y = 0; ok && y <= height; ++y) {
    const bool last = y == height;
    z.next_in =
        last ? nullptr : const_cast<Bytef*>(static_cast<const Bytef*>(argb) + size_t(y) * pitch);
    z.avail_in = last ? 0 : static_cast<uInt>(width) * 4;
    int status = Z_OK;
    do {
      z.next_out = buffer;
      z.avail_out = sizeof buffer;
      status = deflate(&z, last ? Z_FINISH : Z_NO_FLUSH);
      if (status == Z_STREAM_ERROR) ok = false;
      out.write(reinterpret_cast<const char*>(buffer),
                static_cast<std::streamsize>(sizeof buffer - z.avail_out));
    } while (ok && out && (z.avail_out == 0 || (last && status != Z_STREAM_END)));
    ok = ok && static_cast<bool>(out);
  }
  header.packedBytes = z.total_out;
  deflateEnd(&z);
  out.seekp(0);
  out.write(reinterpret_cast<const char*>(&header), sizeof header);
  out.close();
  if (!ok || !out) return fail();
  std::error_code ec;
  fs::rename(temp, path, ec);
  if (ec) return fail();
  return true;
#else
  (void)hash, (void)boxWidth, (void)boxHeight, (void)argb, (void)width, (void)height, (void)pitch;
  return false;
#endif
}
