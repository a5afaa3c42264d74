#include "save/OutfitStore.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <system_error>

#if __has_include(<unistd.h>)
#include <unistd.h>
#endif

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

// Writes `bytes` to a new file at `path`; false with `error` set on any failure.
bool WriteWholeFile(const fs::path& path, const std::string& bytes, std::string& error) {
  std::unique_ptr<std::FILE, FileCloser> file(std::fopen(path.c_str(), "wb"));
  if (!file) {
    error = Describe(path, "cannot create: " + SystemError());
    return false;
  }
  constexpr std::size_t kChunk = 64 * 1024;
  for (std::size_t done = 0; done < bytes.size();) {
    const std::size_t chunk = std::min(kChunk, bytes.size() - done);
    if (std::fwrite(bytes.data() + done, 1, chunk, file.get()) != chunk) {
      error = Describe(path, "write failed: " + SystemError());
      return false;
    }
    done += chunk;
    if (WriteHook() && !WriteHook()(done)) {
      error = Describe(path,
                       "write failed: simulated failure after " + std::to_string(done) + " bytes");
      return false;
    }
  }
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
  const std::string bytes = EncodeOutfits(outfits);
  fs::path temporary = path;
  temporary += ".tmp";
  if (!WriteWholeFile(temporary, bytes, error)) {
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

LoadedOutfits LoadOutfitsFromFile(const fs::path& path) {
  LoadedOutfits loaded;
  std::error_code failure;
  const fs::file_status status = fs::status(path, failure);
  if (status.type() == fs::file_type::not_found) return loaded;
  loaded.status = LoadStatus::Unreadable;
  if (failure) {
    loaded.error = Describe(path, "cannot read: " + failure.message());
    return loaded;
  }
  if (!fs::is_regular_file(status)) {
    loaded.error = Describe(path, "not a regular file");
    return loaded;
  }
  std::ifstream file(path, std::ios::binary);
  std::string bytes;
  std::error_code sizeFailure;
  if (const auto size = fs::file_size(path, sizeFailure); !sizeFailure) bytes.reserve(size);
  // Read in blocks: a large list would otherwise be copied a character at a time.
  char block[1 << 16];
  while (file.read(block, sizeof block) || file.gcount() > 0)
    bytes.append(block, static_cast<std::size_t>(file.gcount()));
  if (!file.is_open() || file.bad()) {
    loaded.error = Describe(path, "cannot read: " + SystemError());
    return loaded;
  }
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
