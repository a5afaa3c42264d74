#pragma once
// The outfit list in a file of the data folder, written through the file system, which writes
// it durably (a save never leaves a half-written file) and keeps an unreadable file aside.

#include <cstddef>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "Scripts/generated/OutfitData.h"
#include "Scripts/save/OutfitFile.h"
#include "platform/Storage.h"

namespace save {

// Returns false with `error` set when the file could not be written; the earlier file, if
// any, is then unchanged. The stream goes to the file as it is encoded, never held whole.
bool SaveOutfits(IFileSystem& files, const std::string& path,
                 const std::vector<OutfitData>& outfits, std::string& error);
// The same for a list still being made while it is written: `count` outfits, handed over a
// part at a time by `nextPart` (see EncodeOutfits). An exception from `nextPart` comes out as
// it is, once the temporary file is removed; the earlier file is then unchanged too.
bool SaveOutfits(IFileSystem& files, const std::string& path, std::size_t count,
                 const std::function<std::optional<std::span<const OutfitData>>()>& nextPart,
                 std::string& error);
// The same for a list handed over as parts whose records were encoded ahead (see
// EncodeOutfits), which go to the file as they are.
bool SaveOutfits(IFileSystem& files, const std::string& path, std::size_t count,
                 const std::function<std::optional<EncodedOutfits>()>& nextPart,
                 std::string& error);

enum class LoadStatus { Missing, Loaded, Unreadable };

struct LoadedOutfits {
  LoadStatus status = LoadStatus::Missing;
  std::vector<OutfitData> outfits;  // when Loaded
  std::string error;                // when Unreadable, one line naming the file
  std::size_t trailingBytes = 0;    // ignored bytes after the stream's end, when Loaded
};

LoadedOutfits LoadOutfits(IFileSystem& files, const std::string& path);

// Passes a save file's outfits on in list order, a batch at a time, without holding them all:
// a file of the usual layout is read in place (mapped where the system allows). `visit` is
// first called once the whole file has been checked, so nothing is passed on from a file that
// turns out unreadable. Statuses and errors are those of LoadOutfits.
using OutfitBatchVisitor = std::function<void(std::span<const OutfitData>)>;
LoadStatus VisitOutfitsInFile(const std::string& path, const OutfitBatchVisitor& visit,
                              std::string& error);

}  // namespace save
