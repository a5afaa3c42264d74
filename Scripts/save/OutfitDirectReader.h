#pragma once
// Decodes the outfit list straight from the bytes when the stream has the layout that the game
// and the .NET formatter write: header, one library, the list, its _items array (references
// to consecutive ids, then nulls), the first outfit with its class description, the others
// referring to it, message end. Building no object graph makes loading several times faster.
// Any other stream, valid or not, is left to the graph reader, which decides every error.

#include <optional>
#include <string_view>

#include "save/OutfitFile.h"

namespace save {

// The list, or nothing when the bytes depart from the usual layout in any way. A list given
// here is exactly what the graph reader gives for the same bytes.
std::optional<DecodeResult> DecodeUsualOutfitLayout(std::string_view bytes);

}  // namespace save
