#pragma once
// A texture drawn onto a quad in perspective (a card of the menu's ring) for SDL's software
// renderer. Its own triangle blitter spends about 17 ns on every pixel (two 64-bit divisions
// and a generic blend each), most of a menu frame. Here every pixel of the quad's bounds is
// mapped through the quad's exact projective transform and sampled (nearest texel, as the
// triangles do) into a scratch texture, which is then copied 1:1 with blending: SDL's fast
// path.

#include <SDL.h>

#include <cstdint>

#include "engine/sdl/ScratchTexture.h"

// Pixels of a picture, one ARGB8888 value each; `pitch` in bytes.
struct PixelView {
  const uint32_t* pixels = nullptr;
  int width = 0, height = 0, pitch = 0;
};

// Maps the part of `source` between u0..u1 across and t0..t1 down (fractions of its size, either
// way round) onto the quad `corners` (screen pixels): texel (u0, t0) goes to corners[0], (u1, t0)
// to corners[1], (u1, t1) to corners[2] and (u0, t1) to corners[3]. Writes the pixels of
// `area` (screen pixels) into `out` (ARGB8888, `outPitch` bytes a row): the texel that each
// pixel's centre falls on, fully transparent outside the quad. False when the quad is flat or
// folded (nothing was written).
bool MapQuad(const PixelView& source, float u0, float u1, float t0, float t1,
             const SDL_FPoint (&corners)[4], const SDL_Rect& area, uint32_t* out, int outPitch);

class PerspectiveCopy {
 public:
  explicit PerspectiveCopy(SDL_Renderer* renderer) : renderer_(renderer), scratch_(renderer) {}

  // Whether `texture`'s pixels can be read here: a streaming texture of the software renderer
  // (which keeps them in memory and hands them out when locked).
  static bool Readable(SDL_Renderer* renderer, SDL_Texture* texture);

  // Draws like MapQuad, within `clip` (screen pixels), with `tint` modulating colour and alpha.
  // False when it could not (the caller draws another way).
  bool Draw(SDL_Texture* texture, float u0, float u1, float t0, float t1,
            const SDL_FPoint (&corners)[4], const SDL_Rect& clip, SDL_Color tint);

 private:
  SDL_Renderer* renderer_;
  ScratchTexture scratch_;
};
