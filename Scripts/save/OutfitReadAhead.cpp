#include "Scripts/save/OutfitReadAhead.h"

#include <system_error>
#include <utility>

namespace save {

OutfitReadAhead::~OutfitReadAhead() {
  if (reading_.valid()) reading_.wait();
}

OutfitReadAhead::Stamp OutfitReadAhead::StampOf(const std::string& path) {
  Stamp stamp;
  std::error_code failed;
  stamp.size = std::filesystem::file_size(path, failed);
  if (failed) return Stamp{};
  stamp.written = std::filesystem::last_write_time(path, failed);
  if (failed) return Stamp{};
  stamp.exists = true;
  return stamp;
}

void OutfitReadAhead::Start(const std::string& path) {
  if (reading_.valid() && path == path_) return;
  if (reading_.valid()) reading_.wait();  // a read of another file ends first
  path_ = path;
  stamp_ = StampOf(path);
  reading_ = std::async(std::launch::async, [this, path] { return LoadOutfits(files_, path); });
}

std::optional<LoadedOutfits> OutfitReadAhead::Take(const std::string& path) {
  if (!reading_.valid() || path != path_) return std::nullopt;
  LoadedOutfits loaded = reading_.get();
  // A save after the read began (another copy of the game, a tool) makes the result stale.
  if (!(StampOf(path) == stamp_)) return std::nullopt;
  return loaded;
}

}  // namespace save
