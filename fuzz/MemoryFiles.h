/*
 * Holds each file's whole content in one map under its full path, so a target seeds `files`, runs
 * a reader on it, then inspects what was written or moved.
 */
#pragma once
// An in-memory data folder for fuzz targets of readers that go through IFileSystem.

#include <map>
#include <string>

#include "platform/Storage.h"

class MemoryFiles : public IFileSystem {
 public:
  std::map<std::string, std::string> files;
  std::string PersistentDataPath() const override { return "/data"; }
  bool Exists(const std::string& path) const override { return files.count(path) > 0; }
  std::optional<std::string> Read(const std::string& path, std::string* error) override {
    auto it = files.find(path);
    if (it != files.end()) return it->second;
    if (error) *error = path + ": cannot open: No such file or directory";
    return std::nullopt;
  }
  // Replaces the whole entry and cannot report failure, so the error text stays untouched.
  bool WriteAtomically(const std::string& path, std::string_view bytes, std::string*) override {
    files[path] = std::string(bytes);
    return true;
  }
  std::optional<std::string> MoveAside(const std::string& path, std::string*) override {
    auto it = files.find(path);
    if (it == files.end()) return std::nullopt;
    // Inserting into a map keeps `it` valid for the erase; an earlier aside copy is overwritten.
    files[path + ".unreadable-1"] = it->second;
    files.erase(it);
    return path + ".unreadable-1";
  }
};
