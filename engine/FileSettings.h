#pragma once
// Stored settings in a JSON file ({"key": integer, ...}), written atomically on Save. A file
// that cannot be read as such is logged and moved aside (never deleted), and the game starts
// with defaults.

#include <map>
#include <string>

#include "platform/Log.h"
#include "platform/Storage.h"

class FileSettings : public IStoredSettings {
 public:
  FileSettings(std::string path, IFileSystem& files, ILog& log);
  bool HasKey(const std::string& key) const override { return values_.count(key) > 0; }
  int GetInt(const std::string& key, int defaultValue) const override;
  void SetInt(const std::string& key, int value) override;
  void DeleteKey(const std::string& key) override;
  void Save() override;
  bool dirty() const { return dirty_; }

 private:
  std::string path_;
  IFileSystem& files_;
  ILog& log_;
  std::map<std::string, int> values_;
  bool dirty_ = false;
};
