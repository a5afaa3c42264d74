#pragma once
// Files on disk under a persistent data folder: the one way the game stores a file (stored
// settings, saved looks, the leaderboard's local data).
//
// A write goes to a temporary file beside its target, "NAME.tmp-PID", which is synced and then
// renamed over the target, and the folder is synced after the rename: a crash, a kill or a
// power cut leaves the old content or the new, never a torn file. A file that cannot be read is
// kept aside as "NAME.unreadable-N" under the first free N, and nothing ever replaces a file
// kept aside. The temporary file of a write that a kill cut short is removed at the next start.
// WriteAtomicallySoon stages the contents and completes the write on a thread of its own (see
// engine/StagedWrites.h); a write of the same file at once waits for it first, so the newest
// contents always win.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/StagedWrites.h"
#include "platform/Storage.h"

class DiskFileSystem : public IFileSystem {
 public:
  explicit DiskFileSystem(std::string dataPath) : dataPath_(std::move(dataPath)) {}
  std::string PersistentDataPath() const override { return dataPath_; }
  // Also true when something is there that cannot be looked at, so that it is read (and the
  // failure reported) rather than written over as if it were missing.
  bool Exists(const std::string& path) const override;
  // Only regular files are read (see engine/RegularFile.h).
  std::optional<std::string> Read(const std::string& path, std::string* error) override;
  bool WriteAtomically(const std::string& path, std::string_view bytes,
                       std::string* error) override;
  // Each piece goes to the disk as it comes: the contents are never held whole.
  bool WriteAtomicallyInPieces(const std::string& path,
                               const std::function<void(const PieceSink&)>& produce,
                               std::string* error) override;
  // Made with the owner's read and write rights only, whatever the umask.
  bool WriteSecretAtomically(const std::string& path, std::string_view bytes,
                             std::string* error) override;
  bool WriteAtomicallySoon(const std::string& path, std::string_view bytes,
                           std::string* error) override;
  void FinishWrites() override;
  std::optional<std::string> MoveAside(const std::string& path, std::string* error) override;

  // Takes up a staged write of `path` that a run ended before completing (a kill). `writeCount`
  // gives the number of writes a text of the file records (0 for files of earlier releases,
  // which record none), nothing for text that is not a whole file (a write cut short by a power
  // cut). A staged file is written over `path` only when it is whole and records more writes
  // than `path` does (two files of earlier releases: when it was written later); of several,
  // the one that records the most. Every other staged file of `path` is removed, but one that
  // is not whole while its pid runs (a running game may be writing it). A pid says little:
  // after a power cut it may belong to another process. Call at start-up, before `path` is read.
  struct StagedRecovery {
    std::string taken;                   // the staged file written over `path`, if any
    std::vector<std::string> discarded;  // staged files removed without being taken
    std::string error;                   // `taken` could not be written; nothing was removed
  };
  using WriteCount = std::function<std::optional<uint64_t>(const std::string& text)>;
  StagedRecovery RecoverStagedWrite(const std::string& path, const WriteCount& writeCount);

  // Removes, at the top of the data folder, the temporary files of writes cut short: those
  // whose process no longer runs, and those of earlier releases ("NAME.save.tmp", which held no
  // pid). Call at start-up, before anything is written. Returns the paths removed.
  std::vector<std::string> RemoveStaleTemporaryFiles() const;

 private:
  bool Write(const std::string& path, const std::function<void(const PieceSink&)>& produce,
             bool ownerOnly, std::string* error);
  bool WriteNow(const std::string& path, const std::function<void(const PieceSink&)>& produce,
                bool ownerOnly, std::string* error);
  std::string dataPath_;
#ifndef __EMSCRIPTEN__
  mutable StagedWrites staged_;  // finished before `path` is looked at
#endif
};
