/*
 * Keeps compressed pixel pictures as one file per key, a fixed header followed by a zlib stream.
 * Store compresses row by row, checks the free space and replaces the entry's file; Load checks
 * the header before it asks the caller for memory, then unpacks straight into it. File
 * modification times serve as the record of use: Load renews them and Trim deletes from the
 * oldest. bytes_ is a running total, set from the folder at construction and at each Trim, so a
 * Store need not scan the folder. Without zlib the folder is cleared and both calls fail.
 */
#include "engine/sdl/ArtDiskCache.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <vector>

#ifdef GAME_HAVE_ZLIB
#include <zlib.h>
#endif

#include "engine/RegularFile.h"
#include "engine/ReplaceFile.h"

namespace {
namespace fs = std::filesystem;
// (Unused where the build has no zlib and so no disk cache.)
[[maybe_unused]] constexpr char kMagic[4] = {'A', 'R', 'T', '1'};
[[maybe_unused]] constexpr int kMaxSide = 8192;
constexpr std::string_view kEntryEnd = ".art";

// Written and read back as its bytes in memory, so a change of its fields or their order makes
// existing entries unreadable; kMagic should change with it.
struct Header {
  char magic[4];
  uint32_t width, height;
  uint64_t packedBytes;
};

struct Entry {
  fs::path path;
  fs::file_time_type used;
  uint64_t bytes = 0;
};

// Files that vanish or cannot be examined during the scan are passed over, since other threads may
// be removing or replacing entries.
std::vector<Entry> Entries(const std::string& folder) {
  std::vector<Entry> entries;
  std::error_code ec;
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    std::error_code fileError;
    if (!it->path().filename().string().ends_with(kEntryEnd) || !it->is_regular_file(fileError))
      continue;
    Entry entry{it->path(), it->last_write_time(fileError), it->file_size(fileError)};
    if (!fileError) entries.push_back(std::move(entry));
  }
  return entries;
}

[[maybe_unused]] uint64_t FreeBytes(const std::string& folder) {
  struct statvfs info {};
  // A failed query counts as no free space, so Store then writes nothing.
  if (::statvfs(folder.c_str(), &info) != 0) return 0;
  return static_cast<uint64_t>(info.f_bavail) * info.f_frsize;
}
}  // namespace

ArtDiskCache::ArtDiskCache(ArtDiskCacheOptions options) : options_(std::move(options)) {
#ifndef GAME_HAVE_ZLIB
  options_.folder.clear();
#endif
  if (options_.folder.empty()) return;
  std::error_code ec;
  fs::create_directories(options_.folder, ec);
  if (ec) {
    // An empty folder is what enabled() tests, so a folder that cannot be made turns the cache off
    // instead of failing each call.
    options_.folder.clear();
    return;
  }
  uint64_t total = 0;
  // Entries of earlier runs count too, and may exceed the bound at once if it has been lowered
  // since.
  for (const Entry& e : Entries(options_.folder)) total += e.bytes;
  bytes_ = total;
  if (total > options_.maxBytes) Trim();
}

uint64_t ArtDiskCache::Hash(std::string_view bytes) {
  uint64_t h = 1469598103934665603ull;
  for (unsigned char c : bytes) h = (h ^ c) * 1099511628211ull;
  return h;
}

std::string ArtDiskCache::EntryPath(uint64_t hash, int boxWidth, int boxHeight) const {
  char name[64];
  // Hash 0xab in a 200 by 100 box gives "00000000000000ab_200x100.art". The box is part of the
  // name, not the picture's own size, because Load knows only the box.
  std::snprintf(name, sizeof name, "%016llx_%dx%d%s", static_cast<unsigned long long>(hash),
                boxWidth, boxHeight, kEntryEnd.data());
  return options_.folder + "/" + name;
}

void ArtDiskCache::Trim() const {
  // One trim at a time: two at once would each count the same files and delete against totals that
  // the other makes out of date.
  std::lock_guard lock(trimming_);
  std::vector<Entry> entries = Entries(options_.folder);
  std::sort(entries.begin(), entries.end(),
            [](const Entry& a, const Entry& b) { return a.used < b.used; });
  uint64_t total = 0;
  for (const Entry& e : entries) total += e.bytes;
  // With a bound of 64 MiB the goal is 48 MiB. Dividing first keeps the product from overflowing
  // for a very large bound.
  const uint64_t goal = options_.maxBytes / 4 * 3;
  for (const Entry& e : entries) {
    if (total <= goal) break;
    std::error_code ec;
    // Only a file really removed lowers the total, so after a failed removal the loop goes on to
    // the next oldest.
    if (fs::remove(e.path, ec)) total -= e.bytes;
  }
  bytes_ = total;
}

bool ArtDiskCache::Load(uint64_t hash, int boxWidth, int boxHeight, const Destination& destination,
                        bool* unreadable) const {
  if (unreadable) *unreadable = false;
#ifdef GAME_HAVE_ZLIB
  if (!enabled()) return false;
  const std::string path = EntryPath(hash, boxWidth, boxHeight);
  std::error_code ec;
  // The link itself is examined, not its target, so a dangling link counts as an unreadable entry
  // and not as a missing one.
  if (!fs::exists(fs::symlink_status(path, ec))) return false;
  const auto bad = [&] {
    if (unreadable) *unreadable = true;
    return false;
  };
  // Only a regular file is read (a FIFO would block the worker, and the frame waiting for it),
  // and never more than the art's box could have packed into.
  const uint64_t most =
      sizeof(Header) + compressBound(static_cast<uLong>(std::clamp(boxWidth, 0, kMaxSide)) *
                                     static_cast<uLong>(std::clamp(boxHeight, 0, kMaxSide)) * 4);
  const std::optional<std::string> file = ReadRegularFile(path, nullptr, most);
  if (!file) return bad();
  Header header{};
  // Checked before the copy, which would otherwise read past the end of a short file.
  if (file->size() < sizeof header) return bad();
  std::memcpy(&header, file->data(), sizeof header);
  // The art was fitted into its box (a pixel more for rounding): a damaged header does not get
  // to ask for a larger picture.
  if (std::memcmp(header.magic, kMagic, sizeof kMagic) != 0 || header.width == 0 ||
      header.height == 0 || header.width > kMaxSide || header.height > kMaxSide ||
      header.width > static_cast<uint32_t>(boxWidth) + 1 ||
      header.height > static_cast<uint32_t>(boxHeight) + 1 ||
      header.packedBytes != file->size() - sizeof header)
    return bad();
  // The caller may already have allocated its picture when a later step fails, so on false it has
  // to release that memory and ignore the contents. A null here is a refusal, not damage, and
  // leaves unreadable false.
  uint32_t* pixels = destination(static_cast<int>(header.width), static_cast<int>(header.height));
  if (!pixels) return false;
  const uLongf expected = static_cast<uLongf>(uint64_t{header.width} * header.height * 4);
  // uncompress takes the room available in size and puts the bytes produced there. A stream that
  // ends early can still return Z_OK, hence the comparison with expected.
  uLongf size = expected;
  if (uncompress(reinterpret_cast<Bytef*>(pixels), &size,
                 reinterpret_cast<const Bytef*>(file->data() + sizeof header),
                 static_cast<uLong>(header.packedBytes)) != Z_OK ||
      size != expected)
    return bad();
  // A use: the least recently used entries are the first to go.
  ::utimensat(AT_FDCWD, path.c_str(), nullptr, 0);
  return true;
#else
  (void)hash, (void)boxWidth, (void)boxHeight, (void)destination;
  return false;
#endif
}

ArtDiskCache::Stored ArtDiskCache::Store(uint64_t hash, int boxWidth, int boxHeight,
                                         const void* argb, int width, int height, int pitch) const {
#ifdef GAME_HAVE_ZLIB
  if (!enabled() || !argb || width <= 0 || height <= 0 || pitch < width * 4 || width > kMaxSide ||
      height > kMaxSide)
    return Stored::Failed;
  z_stream z{};
  // Level 1 is zlib's fastest compression.
  if (deflateInit(&z, 1) != Z_OK) return Stored::Failed;
  std::string packed;
  unsigned char buffer[64 * 1024];
  bool ok = true;
  // One pass more than there are rows: with a height of 2, passes 0 and 1 feed the rows and pass 2
  // feeds nothing but finishes the stream. Feeding width * 4 bytes per row leaves out any padding
  // that pitch adds.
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
      // Z_BUF_ERROR is not a failure: it only says that no progress was possible, as when the
      // previous call filled the buffer exactly with its last output.
      if (status == Z_STREAM_ERROR) ok = false;
      // A full buffer may mean more output is pending, so deflate is called again until it leaves
      // room, and in the last pass until it reports the end of the stream.
      packed.append(reinterpret_cast<const char*>(buffer), sizeof buffer - z.avail_out);
    } while (ok && (z.avail_out == 0 || (last && status != Z_STREAM_END)));
  }
  // Reached on failure as well, because the loops end through ok and not by returning; zlib's
  // state is freed here.
  deflateEnd(&z);
  if (!ok) return Stored::Failed;
  Header header{};
  std::memcpy(header.magic, kMagic, sizeof kMagic);
  header.width = static_cast<uint32_t>(width);
  header.height = static_cast<uint32_t>(height);
  header.packedBytes = packed.size();
  const uint64_t entryBytes = sizeof header + packed.size();
  // The player's saves come first: a disk this full gets no more of the cache.
  if (FreeBytes(options_.folder) < options_.minFreeBytes + entryBytes) {
    lowOnSpace_ = true;
    return Stored::LowOnSpace;
  }
  const std::string path = EntryPath(hash, boxWidth, boxHeight);
  ReplaceOptions cache;
  // An entry lost in a power cut is simply made again, so the wait for the disk is spared.
  cache.durable = false;
  cache.concurrent = true;  // several workers may make the same entry
  const bool written = ReplaceFile(
      path,
      [&](const PieceWriter& write) {
        write(std::string_view(reinterpret_cast<const char*>(&header), sizeof header));
        write(packed);
      },
      cache, nullptr);
  if (!written) return Stored::Failed;
  // The atomic addition returns the new total, so each of several storing threads tests a sum that
  // includes its own entry.
  if ((bytes_ += entryBytes) > options_.maxBytes) Trim();
  return Stored::Yes;
#else
  (void)hash, (void)boxWidth, (void)boxHeight, (void)argb, (void)width, (void)height, (void)pitch;
  return Stored::Failed;
#endif
}
