#include "engine/FileSettings.h"

#include <limits>
#include <nlohmann/json.hpp>

FileSettings::FileSettings(IFileSystem& files, std::string fileName, ILog& log)
    : files_(files), path_(files.PersistentDataPath() + "/" + fileName), log_(log) {
  Load();
}

int FileSettings::GetInt(const std::string& key, int defaultValue) const {
  auto it = values_.find(key);
  return it == values_.end() ? defaultValue : it->second;
}

void FileSettings::SetInt(const std::string& key, int value) {
  auto [it, added] = values_.try_emplace(key, value);
  if (!added && it->second == value) return;
  it->second = value;
  dirty_ = true;
}

void FileSettings::DeleteKey(const std::string& key) {
  if (values_.erase(key)) dirty_ = true;
}

void FileSettings::Save() {
  if (!canSave_) {
    log_.Error("Stored settings not saved: " + path_ + " could not be moved aside earlier");
    return;
  }
  nlohmann::json doc = nlohmann::json::object();
  for (auto& [key, value] : values_) doc[key] = value;
  std::string error;
  if (files_.WriteAtomically(path_, doc.dump(2) + "\n", &error))
    dirty_ = false;
  else
    log_.Error("Stored settings could not be saved to " + path_ + ": " + error);
}

void FileSettings::Load() {
  if (!files_.Exists(path_)) return;
  std::string error;
  std::optional<std::string> text = files_.Read(path_, &error);
  if (!text) return SetAside("unreadable (" + error + ")");
  nlohmann::json doc = nlohmann::json::parse(*text, nullptr, false);
  if (!doc.is_object()) return SetAside("not a JSON object");
  std::string badKeys;
  for (auto& [key, value] : doc.items()) {
    bool isInt = value.is_number_integer() &&
                 value.get<int64_t>() >= std::numeric_limits<int>::min() &&
                 value.get<int64_t>() <= std::numeric_limits<int>::max();
    if (isInt)
      values_[key] = value.get<int>();
    else
      badKeys += (badKeys.empty() ? "" : ", ") + key;
  }
  // Keep what could be read, but keep the original file too: the next save would drop the rest.
  if (!badKeys.empty()) SetAside("values that are not integers: " + badKeys);
}

void FileSettings::SetAside(const std::string& reason) {
  std::string error;
  std::optional<std::string> moved = files_.MoveAside(path_, &error);
  if (moved)
    log_.Error("Stored settings file " + path_ + " is " + reason + "; moved aside to " + *moved);
  else
    log_.Error("Stored settings file " + path_ + " is " + reason +
               "; could not move it aside: " + error + "; settings will not be saved");
  canSave_ = moved.has_value();
  // The values read so far need a save to reach a file again.
  dirty_ = !values_.empty();
}
