#pragma once
// The outfit list on disk. A save never leaves a half-written file: it goes to a temporary
// file next to the target, which replaces the target only once complete.

#include <cstddef>
#include <filesystem>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "save/OutfitData.h"

namespace save {

// Returns false with `error` set when the file could not be written; the earlier file, if
// any, is then unchanged.
bool SaveOutfitsToFile(const std::filesystem::path& path, const std::vector<OutfitData>& outfits,
                       std::string& error);

enum class LoadStatus { Missing, Loaded, Unreadable };

struct LoadedOutfits {
  LoadStatus status = LoadStatus::Missing;
  std::vector<OutfitData> outfits;  // when Loaded
  std::string error;                // when Unreadable, one line naming the file
  std::size_t trailingBytes = 0;    // ignored bytes after the stream's end, when Loaded
};

LoadedOutfits LoadOutfitsFromFile(const std::filesystem::path& path);

// Passes a save file's outfits on in list order, a batch at a time, without holding them all:
// a file of the usual layout is read in place (mapped where the system allows). `visit` is
// first called once the whole file has been checked, so nothing is passed on from a file that
// turns out unreadable. Statuses and errors are those of LoadOutfitsFromFile.
using OutfitBatchVisitor = std::function<void(std::span<const OutfitData>)>;
LoadStatus VisitOutfitsInFile(const std::filesystem::path& path, const OutfitBatchVisitor& visit,
                              std::string& error);

// Moves a file that could not be read to a free name beside it ("NAME.unreadable", then
// "NAME.unreadable-2", ...) so the next save does not destroy it; never replaces a file.
// Returns the new path, or nullopt with `error` set.
std::optional<std::filesystem::path> KeepAside(const std::filesystem::path& path,
                                               std::string& error);

// For tests: called after each chunk written to the temporary file with the bytes written
// so far; returning false fails the write there, as a full disk would. An empty hook clears it.
using SaveWriteHook = std::function<bool(std::size_t bytesWritten)>;
void SetSaveWriteHookForTests(SaveWriteHook hook);

}  // namespace save
