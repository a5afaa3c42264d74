#include "engine/FileSettings.h"

#include <nlohmann/json.hpp>

FileSettings::FileSettings(std::string path, IFileSystem& files, ILog& log)
    : path_(std::move(path)), files_(files), log_(log) {
  if (!files_.Exists(path_)) return;
  std::string error;
  auto text = files_.Read(path_, &error);
  std::string problem;
  if (!text) {
    problem = error;
  } else {
    auto json = nlohmann::json::parse(*text, nullptr, false);
    if (json.is_discarded() || !json.is_object()) {
      problem = "not a JSON object";
    } else {
      for (auto& [key, value] : json.items()) {
        if (!value.is_number_integer() || value.get<int64_t>() < INT32_MIN ||
            value.get<int64_t>() > INT32_MAX) {
          problem = "key '" + key + "' does not hold an integer";
          break;
        }
        values_[key] = value.get<int>();
      }
    }
  }
  if (problem.empty()) return;
  values_.clear();
  std::string moveError;
  auto aside = files_.MoveAside(path_, &moveError);
  log_.Error("Stored settings " + path_ + " are unreadable (" + problem + "); " +
             (aside ? "kept as " + *aside : "could not keep them aside: " + moveError) +
             "; starting with defaults");
}

int FileSettings::GetInt(const std::string& key, int defaultValue) const {
  auto it = values_.find(key);
  return it == values_.end() ? defaultValue : it->second;
}

void FileSettings::SetInt(const std::string& key, int value) {
  values_[key] = value;
  dirty_ = true;
}

void FileSettings::DeleteKey(const std::string& key) {
  dirty_ = values_.erase(key) > 0 || dirty_;
}

void FileSettings::Save() {
  nlohmann::json json = nlohmann::json::object();
  for (auto& [k, v] : values_) json[k] = v;
  std::string error;
  if (files_.WriteAtomically(path_, json.dump(2) + "\n", &error))
    dirty_ = false;
  else
    log_.Error("Cannot save stored settings: " + error);
}
