/*
 * Saves, loads and walks through outfit lists in files. The three save overloads wrap their
 * encoder call in a callback and meet in SaveEncoded, which hands it to the file system and turns
 * a refusal by the encoder into an error line. Loading goes through the file system and returns a
 * whole list. Visiting opens the path itself, tries the usual layout in place and leaves the rest
 * to the object-graph reader. No state is kept between calls.
 */
#include "Scripts/save/OutfitStore.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <stdexcept>
#include <string_view>
#include <system_error>

#if __has_include(<unistd.h>)
#include <unistd.h>
#endif
#if __has_include(<sys/mman.h>) && __has_include(<fcntl.h>) && !defined(__EMSCRIPTEN__)
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#define OUTFIT_STORE_MAPS_FILES 1
#endif

#include "Scripts/save/OutfitDirectReader.h"
#include "Scripts/save/OutfitFile.h"

namespace save {
namespace fs = std::filesystem;
namespace {

std::string Describe(const fs::path& path, const std::string& what) {
  return path.string() + ": " + what;
}

std::string SystemError() {
  return std::strerror(errno);
}

}  // namespace

namespace {

// The file system runs `encode` with its own sink, so the encoder can refuse in the middle of a
// write. Only std::invalid_argument becomes an error line here; other exception types pass through
// to the caller of SaveOutfits.
bool SaveEncoded(IFileSystem& files, const std::string& path,
                 const std::function<void(const IFileSystem::PieceSink&)>& encode,
                 std::string& error) {
  try {
    return files.WriteAtomicallyInPieces(path, encode, &error);
  } catch (const std::invalid_argument& refused) {
    // Refused by the encoder; the temporary file, if any, is removed.
    error = Describe(path, std::string("cannot save: ") + refused.what());
    return false;
  }
}

}  // namespace

bool SaveOutfits(IFileSystem& files, const std::string& path, std::size_t count,
                 const std::function<std::optional<std::span<const OutfitData>>()>& nextPart,
                 std::string& error) {
  return SaveEncoded(
      files, path,
      [&](const IFileSystem::PieceSink& sink) { EncodeOutfits(count, nextPart, {}, sink); }, error);
}

// Differs from the overload above only in what `nextPart` returns, which makes the same call pick
// the EncodeOutfits overload for records encoded ahead.
bool SaveOutfits(IFileSystem& files, const std::string& path, std::size_t count,
                 const std::function<std::optional<EncodedOutfits>()>& nextPart,
                 std::string& error) {
  return SaveEncoded(
      files, path,
      [&](const IFileSystem::PieceSink& sink) { EncodeOutfits(count, nextPart, {}, sink); }, error);
}

bool SaveOutfits(IFileSystem& files, const std::string& path,
                 const std::vector<OutfitData>& outfits, std::string& error) {
  return SaveEncoded(
      files, path,
      [&outfits](const IFileSystem::PieceSink& sink) { EncodeOutfits(outfits, {}, sink); }, error);
}

LoadedOutfits LoadOutfits(IFileSystem& files, const std::string& path) {
  LoadedOutfits loaded;
  if (!files.Exists(path)) return loaded;
  // Set before the read so that both failure returns below carry it; a file that does not exist
  // has already left with the default, Missing.
  loaded.status = LoadStatus::Unreadable;
  const std::optional<std::string> bytes = files.Read(path, &loaded.error);
  if (!bytes) return loaded;
  DecodeResult decoded = DecodeOutfits(*bytes);
  if (!decoded.ok) {
    loaded.error = Describe(path, "not a saved outfit list: " + decoded.error);
    return loaded;
  }
  loaded.status = LoadStatus::Loaded;
  loaded.outfits = std::move(decoded.outfits);
  loaded.trailingBytes = decoded.trailingBytes;
  return loaded;
}

namespace {

// Fills `error` for a path that is not a readable regular file; Missing when there is none.
LoadStatus CheckReadable(const fs::path& path, std::string& error) {
  std::error_code failure;
  const fs::file_status status = fs::status(path, failure);
  // Tested before `failure`, because the library may set the error code for a missing file too,
  // and that case must come out as Missing, not Unreadable.
  if (status.type() == fs::file_type::not_found) return LoadStatus::Missing;
  if (failure) {
    error = Describe(path, "cannot read: " + failure.message());
    return LoadStatus::Unreadable;
  }
  if (!fs::is_regular_file(status)) {
    error = Describe(path, "not a regular file");
    return LoadStatus::Unreadable;
  }
  return LoadStatus::Loaded;
}

bool ReadWholeFile(const fs::path& path, std::string& bytes, std::string& error) {
  std::ifstream file(path, std::ios::binary);
  std::error_code sizeFailure;
  if (const auto size = fs::file_size(path, sizeFailure); !sizeFailure) bytes.reserve(size);
  // Read in blocks: a large list would otherwise be copied a character at a time.
  char block[1 << 16];
  // The last, short block sets the stream's fail state yet still holds bytes, so gcount is asked
  // too: 100,000 bytes come as 65,536 and then 34,464, and the next read gives 0 and ends the
  // loop.
  while (file.read(block, sizeof block) || file.gcount() > 0)
    bytes.append(block, static_cast<std::size_t>(file.gcount()));
  if (!file.is_open() || file.bad()) {
    error = Describe(path, "cannot read: " + SystemError());
    return false;
  }
  return true;
}

// A file's bytes, mapped where the system allows, else read. The game never changes a save
// file in place (a save replaces it whole), so a mapped file does not change under the reader.
class FileBytes {
 public:
  FileBytes() = default;
  // A copy would unmap the same region a second time in its destructor.
  FileBytes(const FileBytes&) = delete;
  FileBytes& operator=(const FileBytes&) = delete;
  ~FileBytes() {
#ifdef OUTFIT_STORE_MAPS_FILES
    if (mapped_ != nullptr) munmap(mapped_, size_);
#endif
  }

  bool Open(const fs::path& path, std::string& error) {
#ifdef OUTFIT_STORE_MAPS_FILES
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd >= 0) {
      struct stat info {};
      void* mapped = MAP_FAILED;
      // mmap refuses a length of zero, so an empty file takes the reading path below, as does a
      // file that fails to map.
      if (fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_size > 0) {
        mapped =
            mmap(nullptr, static_cast<std::size_t>(info.st_size), PROT_READ, MAP_PRIVATE, fd, 0);
      }
      // A mapping outlives its descriptor, so this is right whether or not mmap succeeded.
      close(fd);
      if (mapped != MAP_FAILED) {
        mapped_ = mapped;
        size_ = static_cast<std::size_t>(info.st_size);
        madvise(mapped_, size_, MADV_SEQUENTIAL);
        return true;
      }
    }
#endif
    return ReadWholeFile(path, read_, error);
  }

  // The view points into this object's mapping or string, so it must not be used once the object
  // is gone.
  std::string_view View() const {
    return mapped_ != nullptr ? std::string_view(static_cast<const char*>(mapped_), size_)
                              : std::string_view(read_);
  }

 private:
  void* mapped_ = nullptr;
  std::size_t size_ = 0;
  std::string read_;
};

}  // namespace

LoadStatus VisitOutfitsInFile(const std::string& path, const OutfitBatchVisitor& visit,
                              std::string& error) {
  if (const LoadStatus status = CheckReadable(path, error); status != LoadStatus::Loaded) {
    return status;
  }
  FileBytes file;
  if (!file.Open(path, error)) return LoadStatus::Unreadable;
  if (const auto records = FindUsualOutfitRecords(file.View())) {
    // Copied out a batch at a time, small enough to stay in the cache while it is used.
    std::vector<OutfitData> batch(std::min<std::size_t>(records->size, 1024));
    // A list of 2,500 goes out as 1,024, 1,024 and 452. An empty list makes an empty batch, but
    // the loop body then never runs, so `visit` is not called.
    for (std::size_t begin = 0; begin < records->size; begin += batch.size()) {
      const std::size_t count = std::min(batch.size(), records->size - begin);
      records->Copy(begin, count, batch.data());
      visit(std::span<const OutfitData>(batch.data(), count));
    }
    return LoadStatus::Loaded;
  }
  // The usual layout has just been ruled out, so the graph reader is called directly instead of
  // DecodeOutfits, which would look for it again.
  const DecodeResult decoded = DecodeOutfitsThroughGraph(file.View());
  if (!decoded.ok) {
    error = Describe(path, "not a saved outfit list: " + decoded.error);
    return LoadStatus::Unreadable;
  }
  // Here the list goes out in one call, even when it is empty.
  visit(decoded.outfits);
  return LoadStatus::Loaded;
}

}  // namespace save
