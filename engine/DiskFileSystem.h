#pragma once
// Files on disk under a persistent data folder.

#include <string>

#include "platform/Storage.h"

class DiskFileSystem : public IFileSystem {
 public:
  explicit DiskFileSystem(std::string dataPath) : dataPath_(std::move(dataPath)) {}
  std::string PersistentDataPath() const override { return dataPath_; }
  bool Exists(const std::string& path) const override;
  std::optional<std::string> Read(const std::string& path, std::string* error) override;
  bool WriteAtomically(const std::string& path, std::string_view bytes,
                       std::string* error) override;
  std::optional<std::string> MoveAside(const std::string& path, std::string* error) override;

 private:
  std::string dataPath_;
};
