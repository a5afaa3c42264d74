#pragma once
// A texture's picture made ahead the way SDL's software renderer would draw it (stretched to a
// size, tinted by a colour), so that drawing the copy 1:1 and untinted, the renderer's plain
// blended copy, shows the same: scaling costs it about six times as much as a 1:1 copy, and
// tinting about eight times even at 1:1.

#include <SDL.h>

// A streaming ARGB8888 texture of `width` x `height` from the readable `source` (see
// PerspectiveCopy::Readable), blending as `source` does: stretched as the renderer scales a
// linearly filtered texture (it then blends the stretched picture), and each colour channel
// multiplied by `colour`'s as the renderer tints (c * m / 255, before blending). Null when
// `source` cannot be read or is filtered otherwise (nearest-texel scaling samples as it blends,
// which a copy cannot match).
SDL_Texture* MakeDrawnCopy(SDL_Renderer* renderer, SDL_Texture* source, int width, int height,
                           SDL_Color colour = {255, 255, 255, 255});
