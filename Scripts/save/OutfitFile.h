#pragma once
// The save file's stream: the outfit list as a .NET binary formatter writes a
// List<Liora.OutfitData>, so files move between the game and .NET tools unchanged.

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "Scripts/generated/OutfitData.h"

namespace save {

// The simple name of the library that holds Liora+OutfitData in the stream. The build names
// its game library so; readers accept any name.
inline constexpr std::string_view kGameLibraryName = "DressUpGame";

struct EncodeOptions {
  std::string librarySimpleName{kGameLibraryName};
  // Slots of _items; default as a list grown by Add: 0 when empty, else 4, 8, 16, ...
  std::optional<std::int32_t> capacity{};
  // The list's change counter; default the number of outfits (one Add each).
  std::optional<std::int32_t> version{};
};

// Throws std::invalid_argument for a capacity below the number of outfits or a library name
// that an assembly name cannot hold.
std::string EncodeOutfits(const std::vector<OutfitData>& outfits,
                          const EncodeOptions& options = {});

// A list held in consecutive parts (read in pieces, say), in list order.
using OutfitParts = std::span<const std::span<const OutfitData>>;

// The same stream handed to `sink` in pieces of a few hundred KB, in order, so a large list is
// never held whole as bytes. Throws as above before the first piece.
void EncodeOutfits(const std::vector<OutfitData>& outfits, const EncodeOptions& options,
                   const std::function<void(std::string_view piece)>& sink);
// The same for a list held in parts, which is encoded as their concatenation.
void EncodeOutfits(OutfitParts parts, const EncodeOptions& options,
                   const std::function<void(std::string_view piece)>& sink);

// The same for a list still being made while it is written: `count` outfits in all, handed
// over a part at a time by `nextPart`, which gives nothing once they are all given. Parts that
// hold more or fewer outfits than `count` make it throw std::invalid_argument when that shows,
// which may be after some pieces; an exception from `nextPart` comes out as it is.
using NextOutfitPart = std::function<std::optional<std::span<const OutfitData>>()>;
void EncodeOutfits(std::size_t count, const NextOutfitPart& nextPart, const EncodeOptions& options,
                   const std::function<void(std::string_view piece)>& sink);

// The records of `count` outfits from position `first` of a list take this many bytes of its
// stream, whatever the options.
std::size_t OutfitRecordsSize(std::size_t first, std::size_t count);
// Writes the records of `outfits`, from position `first` of their list, at `out`, and returns
// their end (OutfitRecordsSize bytes on): parts of a list can be encoded apart, on other
// threads, and the stream made of them.
char* EncodeOutfitRecords(std::size_t first, std::span<const OutfitData> outfits, char* out);

// A part of a list whose records were encoded ahead by EncodeOutfitRecords.
struct EncodedOutfits {
  std::size_t first = 0;  // the position of its first outfit in the list
  std::size_t count = 0;
  std::string_view records;
};
// The same stream for a list handed over as parts encoded ahead, whose records are passed on
// to `sink` as they are. Parts that do not follow on from the ones before, or whose records
// are not of their outfits' size, throw std::invalid_argument, as do the counts above.
using NextEncodedOutfits = std::function<std::optional<EncodedOutfits>()>;
void EncodeOutfits(std::size_t count, const NextEncodedOutfits& nextPart,
                   const EncodeOptions& options,
                   const std::function<void(std::string_view piece)>& sink);

struct DecodeResult {
  bool ok = false;
  std::vector<OutfitData> outfits;
  std::string error;              // one line, when !ok
  std::size_t trailingBytes = 0;  // bytes after the stream's end, which are ignored
};

// Reads the usual layout straight from the bytes and anything else through the general
// object-graph reader; either way the result is the graph reader's.
DecodeResult DecodeOutfits(std::string_view bytes);

// The general object-graph reader alone, which decides every error: for comparing the two.
DecodeResult DecodeOutfitsThroughGraph(std::string_view bytes);

}  // namespace save
