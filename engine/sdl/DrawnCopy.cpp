#include "engine/sdl/DrawnCopy.h"

#include <cstdint>

#include "engine/sdl/PerspectiveCopy.h"

namespace {
void Tint(SDL_Surface* s, SDL_Color colour) {
  if (colour.r == 255 && colour.g == 255 && colour.b == 255) return;
  for (int y = 0; y < s->h; ++y) {
    auto* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(s->pixels) + y * s->pitch);
    for (int x = 0; x < s->w; ++x) {
      const uint32_t p = row[x];
      const uint32_t r = ((p >> 16) & 0xff) * colour.r / 255,
                     g = ((p >> 8) & 0xff) * colour.g / 255, b = (p & 0xff) * colour.b / 255;
      row[x] = (p & 0xff000000u) | r << 16 | g << 8 | b;
    }
  }
}
}  // namespace

SDL_Texture* MakeDrawnCopy(SDL_Renderer* renderer, SDL_Texture* source, int width, int height,
                           SDL_Color colour) {
  SDL_ScaleMode filter = SDL_ScaleModeNearest;
  int w = 0, h = 0;
  Uint32 format = 0;
  if (!PerspectiveCopy::Readable(renderer, source) ||
      SDL_QueryTexture(source, &format, nullptr, &w, &h) != 0 ||
      format != SDL_PIXELFORMAT_ARGB8888 || SDL_GetTextureScaleMode(source, &filter) != 0 ||
      (filter != SDL_ScaleModeLinear && (w != width || h != height)) || width < 1 || height < 1)
    return nullptr;
  SDL_Texture* copy = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888,
                                        SDL_TEXTUREACCESS_STREAMING, width, height);
  if (!copy) return nullptr;
  void *from = nullptr, *to = nullptr;
  int fromPitch = 0, toPitch = 0;
  bool made = false;
  if (SDL_LockTexture(source, nullptr, &from, &fromPitch) == 0) {
    if (SDL_LockTexture(copy, nullptr, &to, &toPitch) == 0) {
      SDL_Surface* in =
          SDL_CreateRGBSurfaceWithFormatFrom(from, w, h, 32, fromPitch, SDL_PIXELFORMAT_ARGB8888);
      SDL_Surface* out = SDL_CreateRGBSurfaceWithFormatFrom(to, width, height, 32, toPitch,
                                                            SDL_PIXELFORMAT_ARGB8888);
      if (in && out && w == width && h == height) {
        SDL_SetSurfaceBlendMode(in, SDL_BLENDMODE_NONE);
        made = SDL_BlitSurface(in, nullptr, out, nullptr) == 0;
      } else if (in && out) {
        made = SDL_SoftStretchLinear(in, nullptr, out, nullptr) == 0;
      }
      if (made) Tint(out, colour);
      SDL_FreeSurface(in);
      SDL_FreeSurface(out);
      SDL_UnlockTexture(copy);
    }
    SDL_UnlockTexture(source);
  }
  if (!made) {
    SDL_DestroyTexture(copy);
    return nullptr;
  }
  SDL_BlendMode blend = SDL_BLENDMODE_BLEND;
  SDL_GetTextureBlendMode(source, &blend);
  SDL_SetTextureBlendMode(copy, blend);
  return copy;
}
