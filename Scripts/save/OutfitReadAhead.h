#pragma once
// A save file read and decoded on a thread of its own while the scene that shows it is on its
// way (its transition plays), so that the scene's start, inside a frame, only takes the result:
// with 100,000 saved looks the reading alone is tens of milliseconds. A result is handed out
// only for the same file, unchanged since it was read (same size and modification time);
// otherwise the caller reads the file itself, as it would without this.

#include <filesystem>
#include <future>
#include <optional>
#include <string>

#include "Scripts/save/OutfitStore.h"

namespace save {

class OutfitReadAhead {
 public:
  explicit OutfitReadAhead(IFileSystem& files) : files_(files) {}
  ~OutfitReadAhead();  // waits for a read under way
  OutfitReadAhead(const OutfitReadAhead&) = delete;
  OutfitReadAhead& operator=(const OutfitReadAhead&) = delete;

  // Starts reading `path` (a read of it under way or done and not taken yet is kept).
  void Start(const std::string& path);
  // What was read ahead of `path`, waiting for it if it is still being read; nothing when no read
  // of it was started or the file changed since. A result is handed out once.
  std::optional<LoadedOutfits> Take(const std::string& path);

 private:
  struct Stamp {
    bool exists = false;
    std::uintmax_t size = 0;
    std::filesystem::file_time_type written{};
    bool operator==(const Stamp&) const = default;
  };
  static Stamp StampOf(const std::string& path);

  IFileSystem& files_;
  std::string path_;
  Stamp stamp_;  // of the file before it was read
  std::future<LoadedOutfits> reading_;
};

}  // namespace save
