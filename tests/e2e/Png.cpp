/*
 * Reads a screenshot into plain RGBA pixels and measures colours in it, with tolerances that
 * absorb small drawing differences. Alpha is read but takes no part in any comparison.
 */
#include "Png.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstdlib>

namespace {
Rgba Hex(const char* hex) {
  // The comparison adds 1 to the pointer when a '#' leads. "#ff3080" gives 0xff3080, and each cast
  // below keeps the low 8 bits: ff, 30, 80.
  unsigned v = static_cast<unsigned>(std::strtoul(hex + (hex[0] == '#'), nullptr, 16));
  return {static_cast<uint8_t>(v >> 16), static_cast<uint8_t>(v >> 8), static_cast<uint8_t>(v),
          255};
}
}  // namespace

bool Rgba::Near(const char* hex, int tolerance) const {
  Rgba o = Hex(hex);
  return std::abs(r - o.r) <= tolerance && std::abs(g - o.g) <= tolerance &&
         std::abs(b - o.b) <= tolerance;
}

int Rgba::Distance(const Rgba& o) const {
  return std::abs(r - o.r) + std::abs(g - o.g) + std::abs(b - o.b);
}

// The right and bottom edges are exclusive: 340 to 740 covers 400 columns.
int Picture::CountDiffering(int x0, int y0, int x1, int y1, Rgba reference, int tolerance) const {
  int n = 0;
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) n += At(x, y).Distance(reference) > tolerance;
  return n;
}

int Picture::LongestRun(int y, const char* hex) const {
  int best = 0, run = 0;
  for (int x = 0; x < width; ++x) {
    run = At(x, y).Near(hex) ? run + 1 : 0;
    best = std::max(best, run);
  }
  return best;
}

std::optional<Picture> ReadPng(const std::string& path) {
  SDL_Surface* loaded = IMG_Load(path.c_str());
  if (!loaded) return std::nullopt;
  // This format puts the bytes in the order r, g, b, a on any machine, as the copy below expects.
  SDL_Surface* s = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(loaded);
  if (!s) return std::nullopt;
  Picture p;
  p.width = s->w;
  p.height = s->h;
  p.pixels.resize(static_cast<size_t>(s->w) * s->h);
  for (int y = 0; y < s->h; ++y) {
    // Rows are stepped by pitch, since a surface may pad them beyond width * 4 bytes.
    const auto* row = static_cast<const uint8_t*>(s->pixels) + y * s->pitch;
    for (int x = 0; x < s->w; ++x)
      p.pixels[static_cast<size_t>(y) * s->w + x] = {row[x * 4], row[x * 4 + 1], row[x * 4 + 2],
                                                     row[x * 4 + 3]};
  }
  SDL_FreeSurface(s);
  return p;
}
