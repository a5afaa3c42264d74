/*
 * Bakes scaling and tint into ARGB8888 pixels by locking textures of the software renderer and
 * working on their memory directly. StretchInto does the pixel work for both users: MakeDrawnCopy
 * fills a new texture that the caller keeps, while ScaledCopy refills one scratch texture per draw
 * and leaves colour and alpha to the final copy. Each reports failure instead of drawing something
 * different, so the caller can fall back.
 */
#include "engine/sdl/DrawnCopy.h"

#include <cstdint>

#include "engine/sdl/PerspectiveCopy.h"

namespace {
// Multiplies in place, rounding down: a channel of 200 under a colour of 128 becomes 200 * 128 /
// 255 = 100. The pixel's alpha stays as it is, and colour.a is not used.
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

bool StretchInto(SDL_Renderer* renderer, SDL_Texture* source, const SDL_Rect* part,
                 SDL_Texture* target, int width, int height, SDL_Color colour) {
  SDL_ScaleMode filter = SDL_ScaleModeNearest;
  int w = 0, h = 0, targetW = 0, targetH = 0;
  Uint32 format = 0;
  if (!PerspectiveCopy::Readable(renderer, source) ||
      !PerspectiveCopy::Readable(renderer, target) ||
      SDL_QueryTexture(source, &format, nullptr, &w, &h) != 0 ||
      format != SDL_PIXELFORMAT_ARGB8888 ||
      SDL_QueryTexture(target, nullptr, nullptr, &targetW, &targetH) != 0 ||
      SDL_GetTextureScaleMode(source, &filter) != 0 || width < 1 || height < 1 || width > targetW ||
      height > targetH)
    return false;
  SDL_Rect from = part ? *part : SDL_Rect{0, 0, w, h};
  // A nearest-filtered source still passes when the part already has the wanted size, since
  // nothing is sampled then.
  if (filter != SDL_ScaleModeLinear && (from.w != width || from.h != height)) return false;
  void *in = nullptr, *out = nullptr;
  int inPitch = 0, outPitch = 0;
  bool made = false;
  const SDL_Rect to{0, 0, width, height};
  if (SDL_LockTexture(source, nullptr, &in, &inPitch) == 0) {
    if (SDL_LockTexture(target, &to, &out, &outPitch) == 0) {
      // These surfaces only wrap the locked memory, so they are valid until the unlock and are
      // freed before it; freeing them leaves the pixels in place.
      SDL_Surface* inSurface =
          SDL_CreateRGBSurfaceWithFormatFrom(in, w, h, 32, inPitch, SDL_PIXELFORMAT_ARGB8888);
      SDL_Surface* outSurface = SDL_CreateRGBSurfaceWithFormatFrom(out, width, height, 32, outPitch,
                                                                   SDL_PIXELFORMAT_ARGB8888);
      if (inSurface && outSurface && from.w == width && from.h == height) {
        // SDL gives surfaces with an alpha channel blending by default, which would mix the
        // picture with whatever the target held; this makes it a plain overwrite, alpha included.
        SDL_SetSurfaceBlendMode(inSurface, SDL_BLENDMODE_NONE);
        made = SDL_BlitSurface(inSurface, &from, outSurface, nullptr) == 0;
      } else if (inSurface && outSurface) {
        made = SDL_SoftStretchLinear(inSurface, &from, outSurface, nullptr) == 0;
      }
      if (made) Tint(outSurface, colour);
      SDL_FreeSurface(inSurface);
      SDL_FreeSurface(outSurface);
      SDL_UnlockTexture(target);
    }
    SDL_UnlockTexture(source);
  }
  return made;
}

SDL_Texture* MakeDrawnCopy(SDL_Renderer* renderer, SDL_Texture* source, int width, int height,
                           SDL_Color colour) {
  if (width < 1 || height < 1 || !PerspectiveCopy::Readable(renderer, source)) return nullptr;
  // Streaming access and ARGB8888 are what Readable demands of a target, so StretchInto would
  // refuse any other kind.
  SDL_Texture* copy = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888,
                                        SDL_TEXTUREACCESS_STREAMING, width, height);
  if (!copy) return nullptr;
  if (!StretchInto(renderer, source, nullptr, copy, width, height, colour)) {
    SDL_DestroyTexture(copy);
    return nullptr;
  }
  // Only the blend mode is carried over; the source's own colour and alpha modulation are not, so
  // a tint has to come in through `colour`.
  SDL_BlendMode blend = SDL_BLENDMODE_BLEND;
  SDL_GetTextureBlendMode(source, &blend);
  SDL_SetTextureBlendMode(copy, blend);
  return copy;
}

bool ScaledCopy::Draw(SDL_Texture* texture, const SDL_Rect& src, const SDL_Rect& dst) {
  if (dst.w < 1 || dst.h < 1) return true;  // the renderer draws nothing either
  SDL_Texture* scratch = scratch_.AtLeast(dst.w, dst.h);
  if (!scratch || !StretchInto(renderer_, texture, &src, scratch, dst.w, dst.h)) return false;
  // The stretch was untinted, so the modulation is applied by the copy. All three settings are
  // written on every draw because the scratch texture still has those of the last picture.
  Uint8 r = 255, g = 255, b = 255, a = 255;
  SDL_BlendMode blend = SDL_BLENDMODE_BLEND;
  SDL_GetTextureColorMod(texture, &r, &g, &b);
  SDL_GetTextureAlphaMod(texture, &a);
  SDL_GetTextureBlendMode(texture, &blend);
  SDL_SetTextureColorMod(scratch, r, g, b);
  SDL_SetTextureAlphaMod(scratch, a);
  SDL_SetTextureBlendMode(scratch, blend);
  // Only this corner of the scratch texture was just written; anything beyond it may be left from
  // an earlier draw.
  const SDL_Rect part{0, 0, dst.w, dst.h};
  return SDL_RenderCopy(renderer_, scratch, &part, &dst) == 0;
}
