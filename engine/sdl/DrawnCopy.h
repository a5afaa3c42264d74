#pragma once
// A texture's picture made ahead the way SDL's software renderer would draw it (stretched to a
// size, tinted by a colour), so that drawing the copy 1:1 and untinted, the renderer's plain
// blended copy, shows the same: scaling costs it about six times as much as a 1:1 copy, and
// tinting about eight times even at 1:1.

#include <SDL.h>

#include "engine/sdl/ScratchTexture.h"

// Writes the part `part` (null: all) of the readable `source` (see PerspectiveCopy::Readable)
// into the top-left `width` x `height` of the readable `target`, stretched as the renderer
// scales a linearly filtered texture, each colour channel multiplied by `colour`'s as the
// renderer tints (c * m / 255). False when either cannot be read, or `source` is filtered
// otherwise and would have to be scaled (nearest-texel scaling samples as it blends, which a
// copy cannot match).
bool StretchInto(SDL_Renderer* renderer, SDL_Texture* source, const SDL_Rect* part,
                 SDL_Texture* target, int width, int height,
                 SDL_Color colour = {255, 255, 255, 255});

// A streaming ARGB8888 texture of `width` x `height` made by StretchInto from all of `source`,
// blending as `source` does. Null where StretchInto cannot make it.
SDL_Texture* MakeDrawnCopy(SDL_Renderer* renderer, SDL_Texture* source, int width, int height,
                           SDL_Color colour = {255, 255, 255, 255});

// A picture drawn at another size than its own, at a size that changes (an item in flight, a
// card coming to the front). For every scaled copy that blends, is tinted or goes onto a screen
// of another pixel format (the window's has no alpha), SDL's software renderer makes a
// temporary picture of the drawn size, and for one that crosses the screen's edge another:
// allocating them, a fresh page at a time, cost more than the scaling. Here the picture is
// stretched the same way into a scratch texture, reused, and copied from it 1:1, which shows
// the same pixels.
class ScaledCopy {
 public:
  explicit ScaledCopy(SDL_Renderer* renderer) : renderer_(renderer), scratch_(renderer) {}
  // Draws the part `src` of `texture` over `dst` (whole pixels, as the renderer rounds them)
  // with the texture's blend mode, colour and alpha. False when it could not (the caller lets
  // SDL draw it).
  bool Draw(SDL_Texture* texture, const SDL_Rect& src, const SDL_Rect& dst);

 private:
  SDL_Renderer* renderer_;
  ScratchTexture scratch_;
};
