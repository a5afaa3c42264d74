#pragma once
// Reading textures back in tests: their size, and the pixels they hold.

#include <SDL.h>

#include <cstdint>
#include <vector>

inline SDL_Point SizeOf(SDL_Texture* t) {
  SDL_Point p{0, 0};
  if (t) SDL_QueryTexture(t, nullptr, nullptr, &p.x, &p.y);
  return p;
}

// Textures filtered linearly when scaled, as the game's renderer makes them.
struct LinearScaling {
  LinearScaling() { SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear"); }
  ~LinearScaling() { SDL_ResetHint(SDL_HINT_RENDER_SCALE_QUALITY); }
};

// The pixels a texture holds, read back through the renderer that made it: copied without
// blending into a target texture of the same size, one ARGB8888 value per pixel, row by row.
inline std::vector<uint32_t> TexturePixels(SDL_Renderer* renderer, SDL_Texture* texture) {
  int w = 0, h = 0;
  if (!texture || SDL_QueryTexture(texture, nullptr, nullptr, &w, &h) != 0) return {};
  SDL_Texture* target =
      SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, h);
  if (!target) return {};
  std::vector<uint32_t> pixels(static_cast<size_t>(w) * h);
  SDL_Texture* before = SDL_GetRenderTarget(renderer);
  SDL_BlendMode blend = SDL_BLENDMODE_BLEND;
  SDL_GetTextureBlendMode(texture, &blend);
  SDL_SetRenderTarget(renderer, target);
  SDL_SetRenderDrawColor(renderer, 0, 0, 0, 0);
  SDL_RenderClear(renderer);
  SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_NONE);
  SDL_RenderCopy(renderer, texture, nullptr, nullptr);
  const bool read =
      SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, pixels.data(), w * 4) == 0;
  SDL_SetTextureBlendMode(texture, blend);
  SDL_SetRenderTarget(renderer, before);
  SDL_DestroyTexture(target);
  return read ? pixels : std::vector<uint32_t>{};
}
