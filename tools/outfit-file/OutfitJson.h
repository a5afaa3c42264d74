#pragma once
// The outfit-file tool's text form: one JSON object per outfit per line, keyed by field name.

#include <iosfwd>
#include <string>
#include <vector>

#include "save/OutfitData.h"

namespace outfit_file {

void WriteJsonLines(const std::vector<save::OutfitData>& outfits, std::ostream& out);

// Reads lines until the end of `in`; blank lines are skipped. Returns false with `error` set
// (naming the line) for anything but objects with exactly the fifteen int fields.
bool ReadJsonLines(std::istream& in, std::vector<save::OutfitData>& outfits, std::string& error);

}  // namespace outfit_file
