#pragma once
// Stored settings (integers by string key) and files in the persistent data folder.

#include <functional>
#include <optional>
#include <string>
#include <string_view>

class IStoredSettings {
 public:
  virtual ~IStoredSettings() = default;
  virtual bool HasKey(const std::string& key) const = 0;
  virtual int GetInt(const std::string& key, int defaultValue = 0) const = 0;
  virtual void SetInt(const std::string& key, int value) = 0;
  virtual void DeleteKey(const std::string& key) = 0;
  // Writes the settings to disk now (the engine also saves when the game quits).
  virtual void Save() = 0;
};

class IFileSystem {
 public:
  virtual ~IFileSystem() = default;
  // The persistent data folder, without a trailing slash.
  virtual std::string PersistentDataPath() const = 0;
  virtual bool Exists(const std::string& path) const = 0;
  // The whole file, or nothing (with the reason in `error`).
  virtual std::optional<std::string> Read(const std::string& path, std::string* error) = 0;
  // Writes through a temporary file in the same folder and a rename, so a failed write never
  // leaves a truncated file behind.
  virtual bool WriteAtomically(const std::string& path, std::string_view bytes,
                               std::string* error) = 0;
  // The same for contents made a piece at a time: `produce` hands each piece, in order, to the
  // sink it is given, so a large file need not be held whole. (This default holds it whole.)
  using PieceSink = std::function<void(std::string_view piece)>;
  virtual bool WriteAtomicallyInPieces(const std::string& path,
                                       const std::function<void(const PieceSink&)>& produce,
                                       std::string* error) {
    std::string bytes;
    produce([&bytes](std::string_view piece) { bytes += piece; });
    return WriteAtomically(path, bytes, error);
  }
  // The same for a secret (a sign-in token): the file is readable by its owner alone from the
  // moment it exists. Where files have no owners this is an ordinary write.
  virtual bool WriteSecretAtomically(const std::string& path, std::string_view bytes,
                                     std::string* error) {
    return WriteAtomically(path, bytes, error);
  }
  // The same write for a file written often while the game plays (the stored settings): the
  // contents survive a kill of the process once this returns, and a power cut a moment later;
  // what makes them last through a power cut runs after the call, so a frame does not wait for
  // the disk. (This default writes at once.)
  virtual bool WriteAtomicallySoon(const std::string& path, std::string_view bytes,
                                   std::string* error) {
    return WriteAtomically(path, bytes, error);
  }
  // Waits until every write begun with WriteAtomicallySoon lasts through a power cut.
  virtual void FinishWrites() {}
  // Renames the file to a free name next to it; returns the new path.
  virtual std::optional<std::string> MoveAside(const std::string& path, std::string* error) = 0;
};
