/*
 * Holds integer settings in a map and mirrors them to one JSON file. Construction reads the file,
 * sets damaged content aside and may already write a repaired file. After that the setters touch
 * only the map and raise changes_, and a save writes the whole map, not single keys. Comparing
 * changes_ with its value at the last good and the last failed write tells whether a save is due.
 */
#include "engine/FileSettings.h"

#include <nlohmann/json.hpp>

#include "engine/BoundedJson.h"
#include "engine/LogValue.h"

FileSettings::FileSettings(std::string path, IFileSystem& files, ILog& log)
    : path_(std::move(path)), files_(files), log_(log) {
  Load();
}

void FileSettings::Load() {
  if (!files_.Exists(path_)) return;
  std::string error;
  auto text = files_.Read(path_, &error);
  if (!text) return KeepAside(error, false);
  std::vector<TooDeep> tooDeep;
  auto json = ParseWithinDepth(*text, tooDeep);
  if (json.is_discarded() || !json.is_object()) return KeepAside("not a JSON object", false);
  int skipped = 0;
  for (const TooDeep& key : tooDeep) {
    ++skipped;
    log_.Warning("Stored settings " + path_ + ": key '" + LogValue(key.Dotted()) +
                 "' is nested deeper than " + std::to_string(kMaxJsonDepth) +
                 " levels, not an integer; skipped");
  }
  // The count is taken out before the loop below, or it would land in values_ as a setting. A
  // missing or unusable count leaves writes_ at 0.
  if (auto count = json.find(kWriteCountKey); count != json.end()) {
    if (count->is_number_unsigned()) writes_ = count->get<uint64_t>();
    json.erase(count);
  }
  for (auto& [key, value] : json.items()) {
    if (value.is_number_integer() && value.get<int64_t>() >= INT32_MIN &&
        value.get<int64_t>() <= INT32_MAX) {
      values_[key] = value.get<int>();
      continue;
    }
    ++skipped;
    log_.Warning("Stored settings " + path_ + ": key '" + LogValue(key) +
                 "' does not hold an integer (" + LogValue(value.dump()) + "); skipped");
  }
  if (skipped > 0)
    KeepAside(std::to_string(skipped) + (skipped == 1 ? " key" : " keys") + " without an integer",
              true);
}

void FileSettings::KeepAside(const std::string& problem, bool keptSome) {
  if (!keptSome) values_.clear();
  std::string moveError;
  auto aside = files_.MoveAside(path_, &moveError);
  const std::string line = "Stored settings " + path_ + " are damaged (" + problem + "); " +
                           (aside ? "the original is kept as " + *aside
                                  : "could not keep the original aside: " + moveError) +
                           (keptSome ? "; every other key is kept" : "; starting with defaults");
  // Losing one key is a warning; losing them all is an error.
  if (keptSome)
    log_.Warning(line);
  else
    log_.Error(line);
  // The kept keys go back under the usual name at once, so nothing hangs on the aside copy.
  if (aside && keptSome) {
    // Raised before the save, so that the settings stay dirty if this write fails.
    ++changes_;
    Save();
  }
}

int FileSettings::GetInt(const std::string& key, int defaultValue) const {
  auto it = values_.find(key);
  return it == values_.end() ? defaultValue : it->second;
}

void FileSettings::SetInt(const std::string& key, int value) {
  // Only a real change raises changes_: setting 5 over a stored 5 returns early, while a new key
  // counts whatever its value.
  auto [it, inserted] = values_.try_emplace(key, value);
  if (!inserted && it->second == value) return;
  it->second = value;
  ++changes_;
}

void FileSettings::DeleteKey(const std::string& key) {
  if (values_.erase(key) > 0) ++changes_;
}

std::optional<uint64_t> FileSettings::WriteCountOf(const std::string& text) {
  std::vector<TooDeep> tooDeep;
  const nlohmann::json json = ParseWithinDepth(text, tooDeep);
  // Text that fails to parse is no object either, so this one test covers both cases.
  if (!json.is_object()) return std::nullopt;
  const auto count = json.find(kWriteCountKey);
  return count != json.end() && count->is_number_unsigned() ? count->get<uint64_t>() : 0;
}

void FileSettings::Save() {
  Write(false);
}

void FileSettings::Write(bool soon) {
  nlohmann::json json = nlohmann::json::object();
  for (auto& [k, v] : values_) json[k] = v;
  // Set after the settings, so the count wins over a setting of the same name. A file read with
  // count 7 is followed by one with 8.
  json[kWriteCountKey] = ++writes_;
  const std::string text = json.dump(2) + "\n";
  std::string error;
  if (soon ? files_.WriteAtomicallySoon(path_, text, &error)
           : files_.WriteAtomically(path_, text, &error)) {
    savedChanges_ = changes_;
  } else {
    failedChanges_ = changes_;
    log_.Error("Cannot save stored settings: " + error);
  }
}

void FileSettings::SaveIfChanged() {
  // If the write at changes_ 3 fails, failedChanges_ becomes 3 and later calls do nothing until a
  // change makes it 4.
  if (dirty() && changes_ != failedChanges_) Write(true);
}

void FileSettings::FinishWrites() {
  files_.FinishWrites();
}
