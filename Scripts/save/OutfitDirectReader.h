#pragma once
// Decodes the outfit list straight from the bytes when the stream has the layout that the game
// and the .NET formatter write: header, one library, the list, its _items array (references
// to consecutive ids, then nulls), the first outfit with its class description, the others
// referring to it, message end. Building no object graph makes loading several times faster.
// Any other stream, valid or not, is left to the graph reader, which decides every error.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

#include "Scripts/save/OutfitFile.h"

namespace save {

// Where a stream of the usual layout keeps its outfits, found once the whole stream has been
// checked. Points into the checked bytes, which must outlive it.
struct UsualOutfitRecords {
  const std::uint8_t* first = nullptr;  // the first outfit's fifteen values
  const std::uint8_t* later = nullptr;  // the records of the outfits after it, back to back
  std::size_t size = 0;                 // outfits in the list (_size)
  std::size_t trailingBytes = 0;        // bytes after the stream's end

  // Copies outfits [begin, begin + count) of the list to `out`.
  void Copy(std::size_t begin, std::size_t count, OutfitData* out) const;
};

// The records, or nothing when the bytes depart from the usual layout in any way; what they
// hold is exactly what the graph reader gives for the same bytes.
std::optional<UsualOutfitRecords> FindUsualOutfitRecords(std::string_view bytes);

// The list, or nothing when the bytes depart from the usual layout in any way. A list given
// here is exactly what the graph reader gives for the same bytes.
std::optional<DecodeResult> DecodeUsualOutfitLayout(std::string_view bytes);

}  // namespace save
