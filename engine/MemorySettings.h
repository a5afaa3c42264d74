#pragma once
// Stored settings kept in memory (tests). Save() copies the values to `saved`, which is what a
// relaunch of the game sees.

#include <map>
#include <string>

#include "platform/Storage.h"

class MemorySettings : public IStoredSettings {
 public:
  bool HasKey(const std::string& key) const override { return values.count(key) > 0; }
  int GetInt(const std::string& key, int defaultValue) const override;
  void SetInt(const std::string& key, int value) override { values[key] = value; }
  void DeleteKey(const std::string& key) override { values.erase(key); }
  void Save() override {
    saved = values;
    ++saveCount;
  }
  // Forgets unsaved changes, as a crash would.
  void Revert() { values = saved; }

  std::map<std::string, int> values;
  std::map<std::string, int> saved;
  int saveCount = 0;
};
