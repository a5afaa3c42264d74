#pragma once
// Stored settings kept in a JSON file of the persistent data folder: { "crowns": 3, ... }.
// Saving writes a temporary file and renames it over the old one, so a failed save leaves the
// previous file intact. A file that cannot be read or parsed is logged and moved aside (never
// deleted) and the game starts from the values that could be kept, or from defaults.

#include <map>
#include <string>

#include "platform/Log.h"
#include "platform/Storage.h"

class FileSettings : public IStoredSettings {
 public:
  FileSettings(IFileSystem& files, std::string fileName, ILog& log);
  bool HasKey(const std::string& key) const override { return values_.count(key) > 0; }
  int GetInt(const std::string& key, int defaultValue = 0) const override;
  void SetInt(const std::string& key, int value) override;
  void DeleteKey(const std::string& key) override;
  void Save() override;
  bool dirty() const { return dirty_; }
  const std::string& path() const { return path_; }

 private:
  void Load();
  void SetAside(const std::string& reason);
  IFileSystem& files_;
  std::string path_;
  ILog& log_;
  std::map<std::string, int> values_;
  bool dirty_ = false;
  // False once a bad file could not be moved aside: saving would overwrite what it holds.
  bool canSave_ = true;
};
