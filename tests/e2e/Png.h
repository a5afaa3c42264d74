#pragma once
// A screenshot read back with SDL2_image, as RGBA pixels with a top-left origin.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

struct Rgba {
  uint8_t r = 0, g = 0, b = 0, a = 0;
  // Close to a "#rrggbb" colour within `tolerance` on every channel.
  bool Near(const char* hex, int tolerance = 12) const;
  int Distance(const Rgba& o) const;
};

struct Picture {
  int width = 0, height = 0;
  std::vector<Rgba> pixels;
  Rgba At(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
  // Pixels in a rectangle that differ from `reference` by more than `tolerance` (sum of channels).
  int CountDiffering(int x0, int y0, int x1, int y1, Rgba reference, int tolerance = 24) const;
  // The longest run of pixels near `hex` along row `y`.
  int LongestRun(int y, const char* hex) const;
};

std::optional<Picture> ReadPng(const std::string& path);
