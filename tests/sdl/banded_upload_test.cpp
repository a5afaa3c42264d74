// A picture uploaded in bands of rows ends up with exactly the pixels of a one-piece upload, and
// the texture is handed out only once every band is in: with the software renderer and, where
// the machine has one, with the GL renderer the game uses when told to.

#include "engine/sdl/BandedUpload.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <memory>

#include "tests/sdl/SoftwareTarget.h"
#include "tests/sdl/TexturePixels.h"

namespace {
// Every pixel different in colour and alpha, so a band put in the wrong rows, shifted or left
// out cannot go unnoticed.
SDL_Surface* PatternSurface(int w, int h) {
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
  for (int y = 0; y < h; ++y) {
    auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) + y * s->pitch);
    for (int x = 0; x < w; ++x)
      row[x] = (Uint32(40 + (x * 7 + y * 3) % 216) << 24) | (Uint32(x * 5 % 256) << 16) |
               (Uint32(y * 5 % 256) << 8) | Uint32((x ^ y) & 0xff);
  }
  return s;
}

struct Case {
  const char* what;
  int w, h;
  size_t bandBytes;
  int bands;
};

void CheckBands(SDL_Renderer* renderer) {
  const Case cases[] = {
      {"the last band shorter", 40, 30, 40 * 4 * 7, 5},
      {"the bands fill the picture exactly", 40, 28, 40 * 4 * 7, 4},
      {"a band smaller than a row: one row each", 13, 9, 1, 9},
      {"a band larger than the picture: one piece", 40, 30, size_t{1} << 20, 1},
      {"a screen-sized background in megabyte bands", 1080, 1920, size_t{1} << 20, 8},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::unique_ptr<SDL_Surface, void (*)(SDL_Surface*)> surface(PatternSurface(c.w, c.h),
                                                                 SDL_FreeSurface);
    BandedUpload upload(renderer, surface.get(), c.bandBytes);
    ASSERT_EQ(upload.error(), "");
    int steps = 0;
    while (!upload.done()) {
      EXPECT_EQ(upload.Take(), nullptr) << "handed out after " << steps << " bands";
      upload.Step();
      ++steps;
    }
    EXPECT_EQ(steps, c.bands);
    EXPECT_EQ(upload.error(), "");
    SDL_Texture* banded = upload.Take();
    ASSERT_NE(banded, nullptr);
    SDL_Texture* whole = SDL_CreateTextureFromSurface(renderer, surface.get());
    const std::vector<uint32_t> wholePixels = TexturePixels(renderer, whole);
    ASSERT_EQ(wholePixels.size(), static_cast<size_t>(c.w) * c.h);
    EXPECT_TRUE(TexturePixels(renderer, banded) == wholePixels);
    EXPECT_EQ(wholePixels[static_cast<size_t>(c.w) * (c.h - 1) + 3],
              static_cast<const Uint32*>(surface->pixels)[surface->pitch / 4 * (c.h - 1) + 3])
        << "the read-back shows the picture's own pixels";
    SDL_DestroyTexture(banded);
    SDL_DestroyTexture(whole);
  }
}
}  // namespace

TEST(BandedUpload, BandsGiveThePixelsOfAOnePieceUploadWithTheSoftwareRenderer) {
  SoftwareTarget target(16, 16);
  CheckBands(target.renderer);
}

TEST(BandedUpload, BandsGiveThePixelsOfAOnePieceUploadWithTheGlRenderer) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "the GL driver's own allocations read as leaks under the sanitizer";
#else
  if (SDL_VideoInit("offscreen") != 0) GTEST_SKIP() << "no offscreen video: " << SDL_GetError();
  SDL_SetHint(SDL_HINT_RENDER_DRIVER, "opengl");
  SDL_Window* window =
      SDL_CreateWindow("bands", 0, 0, 64, 64, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
  SDL_Renderer* renderer =
      window ? SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE)
             : nullptr;
  SDL_RendererInfo info{};
  if (renderer && SDL_GetRendererInfo(renderer, &info) == 0 && std::string(info.name) == "opengl") {
    CheckBands(renderer);
  }
  const bool ran = renderer && std::string(info.name) == "opengl";
  if (renderer) SDL_DestroyRenderer(renderer);
  if (window) SDL_DestroyWindow(window);
  SDL_VideoQuit();
  SDL_ResetHint(SDL_HINT_RENDER_DRIVER);
  if (!ran) GTEST_SKIP() << "no GL renderer here";
#endif
}
