#pragma once
// The sizes art was last drawn at, kept beside the disk cache ("sizes.txt") so the next start
// makes each picture ahead at the size it will be drawn: one line per asset, "WIDTH HEIGHT PATH".

#include <string>
#include <unordered_map>

struct ArtSize {
  int w = 0, h = 0;
};
using ArtSizes = std::unordered_map<std::string, ArtSize>;

// The lines that hold a size from 1 to `maxSide` and a path; the others are passed over (a
// damaged file only loses what it remembered).
ArtSizes ParseArtSizes(const std::string& text, int maxSide);
std::string FormatArtSizes(const ArtSizes& sizes);
