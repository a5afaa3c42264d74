#pragma once
// The one way the game replaces a file whole, stored files and caches alike: the pieces go to a
// temporary file beside it, "NAME.tmp-PID" ("NAME.tmp-PID-N" where several threads may write
// the same name at once), which is renamed over it, so a reader never sees half a file. A stored
// file is also synced to the disk before the rename and its folder after it, so a crash, a kill
// or a power cut leaves the old content or the new; a cache, which is made again when lost,
// skips the syncs. The temporary file of a write that fails is removed; that of a write a kill
// cut short is removed at the next start (IsStaleTemporaryName).

#include <functional>
#include <string>
#include <string_view>

struct ReplaceOptions {
  bool durable = true;      // synced: a stored file; false: a cache
  bool ownerOnly = false;   // readable by its owner alone (a secret)
  bool concurrent = false;  // other threads may replace the same file at the same time
};

using PieceWriter = std::function<void(std::string_view piece)>;

// False with `error` set to "PATH: what failed: the system's reason" when the file could not be
// replaced; the old one is then as it was. An exception from `produce` leaves it so as well.
bool ReplaceFile(const std::string& path, const std::function<void(const PieceWriter&)>& produce,
                 const ReplaceOptions& options, std::string* error);

// Whether `name` (a file name, no folder) is the temporary file of a write whose process no
// longer runs, or one of the names earlier releases used for theirs.
bool IsStaleTemporaryName(std::string_view name);

// Whether process `pid` runs (this one does); a pid whose owner is another user counts.
bool ProcessRuns(int pid);
