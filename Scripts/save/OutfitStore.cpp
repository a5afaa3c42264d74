#include "save/OutfitStore.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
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

#include "save/OutfitDirectReader.h"
#include "save/OutfitFile.h"

namespace save {
namespace fs = std::filesystem;
namespace {

SaveWriteHook& WriteHook() {
  static SaveWriteHook hook;
  return hook;
}

struct FileCloser {
  void operator()(std::FILE* file) const { std::fclose(file); }
};

std::string Describe(const fs::path& path, const std::string& what) {
  return path.string() + ": " + what;
}

std::string SystemError() {
  return std::strerror(errno);
}

// Writes the stream of `outfits` to a new file at `path`, a piece at a time as it is encoded;
// false with `error` set on any failure.
bool WriteOutfitsFile(const fs::path& path, const std::vector<OutfitData>& outfits,
                      std::string& error) {
  std::unique_ptr<std::FILE, FileCloser> file(std::fopen(path.c_str(), "wb"));
  if (!file) {
    error = Describe(path, "cannot create: " + SystemError());
    return false;
  }
  std::size_t done = 0;
  bool failed = false;
  const auto write = [&](std::string_view piece) {
    if (failed || piece.empty()) return;
    if (std::fwrite(piece.data(), 1, piece.size(), file.get()) != piece.size()) {
      error = Describe(path, "write failed: " + SystemError());
      failed = true;
      return;
    }
    done += piece.size();
    if (WriteHook() && !WriteHook()(done)) {
      error = Describe(path,
                       "write failed: simulated failure after " + std::to_string(done) + " bytes");
      failed = true;
    }
  };
  try {
    EncodeOutfits(outfits, {}, write);
  } catch (const std::invalid_argument& refused) {
    error = Describe(path, std::string("cannot save: ") + refused.what());
    return false;
  }
  if (failed) return false;
  if (std::fflush(file.get()) != 0) {
    error = Describe(path, "write failed: " + SystemError());
    return false;
  }
#if __has_include(<unistd.h>)
  // Without this a power cut soon after the rename can leave an empty file on some systems.
  if (fsync(fileno(file.get())) != 0) {
    error = Describe(path, "sync failed: " + SystemError());
    return false;
  }
#endif
  if (std::fclose(file.release()) != 0) {
    error = Describe(path, "close failed: " + SystemError());
    return false;
  }
  return true;
}

}  // namespace

void SetSaveWriteHookForTests(SaveWriteHook hook) {
  WriteHook() = std::move(hook);
}

bool SaveOutfitsToFile(const fs::path& path, const std::vector<OutfitData>& outfits,
                       std::string& error) {
  fs::path temporary = path;
  temporary += ".tmp";
  if (!WriteOutfitsFile(temporary, outfits, error)) {
    std::error_code ignored;
    fs::remove(temporary, ignored);
    return false;
  }
  std::error_code failure;
  fs::rename(temporary, path, failure);
  if (failure) {
    error = Describe(path, "cannot replace: " + failure.message());
    fs::remove(temporary, failure);
    return false;
  }
  return true;
}

namespace {

// Fills `error` for a path that is not a readable regular file; Missing when there is none.
LoadStatus CheckReadable(const fs::path& path, std::string& error) {
  std::error_code failure;
  const fs::file_status status = fs::status(path, failure);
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
      if (fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_size > 0) {
        mapped =
            mmap(nullptr, static_cast<std::size_t>(info.st_size), PROT_READ, MAP_PRIVATE, fd, 0);
      }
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

LoadedOutfits LoadOutfitsFromFile(const fs::path& path) {
  LoadedOutfits loaded;
  loaded.status = CheckReadable(path, loaded.error);
  if (loaded.status != LoadStatus::Loaded) return loaded;
  loaded.status = LoadStatus::Unreadable;
  std::string bytes;
  if (!ReadWholeFile(path, bytes, loaded.error)) return loaded;
  DecodeResult decoded = DecodeOutfits(bytes);
  if (!decoded.ok) {
    loaded.error = Describe(path, "not a saved outfit list: " + decoded.error);
    return loaded;
  }
  loaded.status = LoadStatus::Loaded;
  loaded.outfits = std::move(decoded.outfits);
  loaded.trailingBytes = decoded.trailingBytes;
  return loaded;
}

LoadStatus VisitOutfitsInFile(const fs::path& path, const OutfitBatchVisitor& visit,
                              std::string& error) {
  if (const LoadStatus status = CheckReadable(path, error); status != LoadStatus::Loaded) {
    return status;
  }
  FileBytes file;
  if (!file.Open(path, error)) return LoadStatus::Unreadable;
  if (const auto records = FindUsualOutfitRecords(file.View())) {
    // Copied out a batch at a time, small enough to stay in the cache while it is used.
    std::vector<OutfitData> batch(std::min<std::size_t>(records->size, 1024));
    for (std::size_t begin = 0; begin < records->size; begin += batch.size()) {
      const std::size_t count = std::min(batch.size(), records->size - begin);
      records->Copy(begin, count, batch.data());
      visit(std::span<const OutfitData>(batch.data(), count));
    }
    return LoadStatus::Loaded;
  }
  const DecodeResult decoded = DecodeOutfitsThroughGraph(file.View());
  if (!decoded.ok) {
    error = Describe(path, "not a saved outfit list: " + decoded.error);
    return LoadStatus::Unreadable;
  }
  visit(decoded.outfits);
  return LoadStatus::Loaded;
}

std::optional<fs::path> KeepAside(const fs::path& path, std::string& error) {
  constexpr int kMostAttempts = 1000;
  for (int attempt = 1; attempt <= kMostAttempts; ++attempt) {
    fs::path candidate = path;
    candidate += attempt == 1 ? ".unreadable" : ".unreadable-" + std::to_string(attempt);
    // A hard link fails rather than replace an existing name, so nothing is overwritten
    // even if the name was taken a moment ago.
    std::error_code failure;
    fs::create_hard_link(path, candidate, failure);
    if (failure == std::errc::file_exists) continue;
    if (failure) {
      // Filesystems without hard links: take the name only while it is free.
      if (fs::exists(candidate, failure)) continue;
      fs::rename(path, candidate, failure);
      if (failure) {
        error = Describe(path, "cannot move aside: " + failure.message());
        return std::nullopt;
      }
      return candidate;
    }
    fs::remove(path, failure);
    if (failure) {
      error = Describe(path, "cannot move aside: " + failure.message());
      fs::remove(candidate, failure);
      return std::nullopt;
    }
    return candidate;
  }
  error = Describe(path, "cannot move aside: no free name");
  return std::nullopt;
}

}  // namespace save
