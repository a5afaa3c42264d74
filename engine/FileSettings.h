#pragma once
// Stored settings in a JSON file ({"key": integer, ...}), written atomically. A key that does
// not hold an integer is logged and skipped, the others are kept; a file that cannot be read as
// a JSON object is logged and the game starts with defaults. Either way the original file is
// kept aside (never deleted) for support.

#include <cstdint>
#include <map>
#include <optional>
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
  // Saves when something changed since the last write; called once per frame, so a burst of
  // changes within a frame is one write. A write that failed is tried again only after the next
  // change (or by Save), so a full disk is not hammered every frame. The changes survive a kill
  // once this returns; the sync to the disk completes after it (IFileSystem::WriteAtomicallySoon).
  void SaveIfChanged();
  // Waits until the changes saved last last through a power cut.
  void FinishWrites();
  // The number of writes a settings file's text records (0 for files of earlier releases);
  // nothing when it is not a whole settings file (a write cut short is not). Each write records
  // one more than the file it replaced, so of two copies the newer is known without trusting
  // clocks or pids (see DiskFileSystem::RecoverStagedWrite).
  static std::optional<uint64_t> WriteCountOf(const std::string& text);
  // The key the count is stored under: no game key starts with '#'.
  static constexpr const char* kWriteCountKey = "#writes";
  bool dirty() const { return changes_ != savedChanges_; }

 private:
  void Load();
  void Write(bool soon);
  void KeepAside(const std::string& problem, bool keptSome);

  std::string path_;
  IFileSystem& files_;
  ILog& log_;
  std::map<std::string, int> values_;
  // Counts changes; the count of the last successful and of the last failed write.
  uint64_t changes_ = 0, savedChanges_ = 0, failedChanges_ = UINT64_MAX;
  uint64_t writes_ = 0;  // recorded by the file last read or written
};
