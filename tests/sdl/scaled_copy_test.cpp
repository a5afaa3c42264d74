// A picture drawn at another size through a scratch texture shows the pixels SDL's software
// renderer would show scaling it itself: smaller or larger, blended, tinted, from a part of it,
// inside the screen or across its edge.

#include "engine/sdl/DrawnCopy.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <vector>

#include "tests/sdl/SoftwareTarget.h"

namespace {
// A streaming picture (as the software renderer's art is made) with colour and alpha that
// change across it, so that any other sampling shows.
SDL_Texture* Gradient(SDL_Renderer* renderer, int w, int h) {
  // Only a streaming texture can be locked for writing, which is how the pixels get in here.
  SDL_Texture* t =
      SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, w, h);
  void* pixels = nullptr;
  int pitch = 0;
  // Locked pixels are write-only and may hold anything at first, so the loop sets each one.
  SDL_LockTexture(t, nullptr, &pixels, &pitch);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      // Alpha wraps at 256, giving hard jumps among the smooth ramps: along the top row it is 252
      // at x = 36 and 3 at x = 37.
      const Uint32 a = (x * 7 + y * 3) % 256, r = x * 255 / w, g = y * 255 / h, b = (x ^ y) & 255;
      // The pitch is in bytes and may exceed the row's width, so it is divided by 4 to step in
      // whole pixels.
      static_cast<Uint32*>(pixels)[y * pitch / 4 + x] = a << 24 | r << 16 | g << 8 | b;
    }
  SDL_UnlockTexture(t);
  SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
  return t;
}

std::vector<Uint32> Screen(SoftwareTarget& target) {
  // Presenting flushes the drawing commands SDL has queued; without it the surface could be read
  // too early.
  SDL_RenderPresent(target.renderer);
  const auto* first = static_cast<const Uint32*>(target.surface->pixels);
  return std::vector<Uint32>(first, first + target.surface->h * target.surface->pitch / 4);
}
}  // namespace

TEST(ScaledCopy, ShowsWhatTheRendererShowsScalingThePictureItself) {
  struct Case {
    const char* what;
    SDL_Rect src, dst;
    SDL_Color tint;
    SDL_BlendMode blend;
  };
  // The last two cases leave the 300 x 240 screen: the first covers columns -37 to 173, of which 0
  // to 173 show, and the second would reach column 369 and row 289.
  const Case cases[] = {
      {"smaller, blended",
       {0, 0, 160, 120},
       {20, 30, 97, 61},
       {255, 255, 255, 255},
       SDL_BLENDMODE_BLEND},
      {"larger, tinted and faded",
       {0, 0, 160, 120},
       {5, 9, 251, 203},
       {250, 120, 40, 170},
       SDL_BLENDMODE_BLEND},
      {"a part of it",
       {30, 20, 70, 50},
       {40, 40, 133, 87},
       {255, 255, 255, 255},
       SDL_BLENDMODE_BLEND},
      {"across the top-left edge",
       {0, 0, 160, 120},
       {-37, -21, 211, 150},
       {255, 255, 255, 255},
       SDL_BLENDMODE_BLEND},
      {"across the bottom-right edge, opaque",
       {0, 0, 160, 120},
       {180, 150, 190, 140},
       {255, 255, 255, 255},
       SDL_BLENDMODE_NONE},
  };
  for (const Case& c : cases) {
    // New targets for each case, equal in size, so the two screens can be compared index by index.
    SoftwareTarget bySdl(300, 240), byCopy(300, 240);
    std::vector<Uint32> screens[2];
    SoftwareTarget* targets[2] = {&bySdl, &byCopy};
    for (int i = 0; i < 2; ++i) {
      SDL_Renderer* r = targets[i]->renderer;
      // A grey, opaque ground makes wrong blending visible in the result.
      SDL_SetRenderDrawColor(r, 90, 90, 90, 255);
      SDL_RenderClear(r);
      SDL_Texture* picture = Gradient(r, 160, 120);
      // Blend mode and tint are set on the picture alone; Draw gets only the rectangles, so it has
      // to take them from there.
      SDL_SetTextureBlendMode(picture, c.blend);
      SDL_SetTextureColorMod(picture, c.tint.r, c.tint.g, c.tint.b);
      SDL_SetTextureAlphaMod(picture, c.tint.a);
      if (i == 0) {
        SDL_RenderCopy(r, picture, &c.src, &c.dst);
      } else {
        // The copy ends with this block, before Screen reads the target, so what it drew must
        // outlast it.
        ScaledCopy copy(r);
        ASSERT_TRUE(copy.Draw(picture, c.src, c.dst)) << c.what;
      }
      screens[i] = Screen(*targets[i]);
      SDL_DestroyTexture(picture);
    }
    int differing = 0;
    // Counts unequal pixels, so a mismatch gives one number instead of a failure per pixel; even
    // one step in one channel counts.
    for (size_t p = 0; p < screens[0].size(); ++p) differing += screens[0][p] != screens[1][p];
    EXPECT_EQ(differing, 0) << c.what;
  }
}

TEST(ScaledCopy, LeavesToSdlWhatItCannotRead) {
  SoftwareTarget target(64, 64);
  // SDL refuses to lock a static texture, so its pixels can't be read that way and Draw has to
  // return false.
  SDL_Texture* fixed = SDL_CreateTexture(target.renderer, SDL_PIXELFORMAT_ARGB8888,
                                         SDL_TEXTUREACCESS_STATIC, 16, 16);
  ScaledCopy copy(target.renderer);
  EXPECT_FALSE(copy.Draw(fixed, {0, 0, 16, 16}, {0, 0, 32, 32}));
  SDL_DestroyTexture(fixed);
}
