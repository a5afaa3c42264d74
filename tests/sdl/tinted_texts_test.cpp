// Texts in their colour at the size they are drawn, for the software renderer (which tints and
// scales a white text on every draw otherwise): when a copy is made, that it shows what the
// tinted draw showed, and that it is counted and let go.

#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "engine/sdl/PerspectiveCopy.h"
#include "engine/sdl/TextCache.h"
#include "tests/sdl/SoftwareTarget.h"
#include "tests/sdl/TexturePixels.h"
#include "tests/support/Headless.h"

namespace {
const char* kTitle = "Liora's Wardrobe";
constexpr SDL_Color kPink{176, 24, 94, 255};

struct Texts {
  RecordingLog log;
  TextCache cache;
  Texts(SDL_Renderer* renderer, bool software, size_t maxBytes = size_t{8} << 20)
      : cache(renderer, TextCache::FindFont(GAME_SOURCE_DIR "/assets", false),
              TextCache::FindFont(GAME_SOURCE_DIR "/assets", true), log, 512, maxBytes) {
    cache.DrawInSoftware(software);
  }
  SDL_Texture* Title() { return cache.Get(kTitle, 40, true, 0, TextAlign::Center)->texture; }
  // One frame drawing the title at `w` x `h` in `colour`: what it is drawn from.
  SDL_Texture* Frame(float w, float h, SDL_Color colour = kPink) {
    SDL_Texture* title = Title();
    SDL_Texture* tinted = cache.Tinted(title, colour, w, h);
    cache.EndFrame();
    return tinted ? tinted : title;
  }
};

// The screen after drawing `texture` at `where`, tinted by `colour`, with blending over grey.
std::vector<Uint8> DrawnOverGrey(SoftwareTarget& target, SDL_Texture* texture, SDL_FRect where,
                                 SDL_Color colour) {
  SDL_SetRenderDrawColor(target.renderer, 90, 90, 90, 255);
  SDL_RenderClear(target.renderer);
  SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
  SDL_SetTextureColorMod(texture, colour.r, colour.g, colour.b);
  SDL_RenderCopyF(target.renderer, texture, nullptr, &where);
  SDL_RenderPresent(target.renderer);
  const auto* first = static_cast<const Uint8*>(target.surface->pixels);
  return std::vector<Uint8>(first, first + target.surface->h * target.surface->pitch);
}
}  // namespace

TEST(TintedTexts, ATextDrawnAlikeForThreeFramesIsCopiedInItsColourAtItsDrawnSize) {
  struct Case {
    const char* what;
    bool software;
    std::vector<SDL_FPoint> frames;  // the drawn size in each frame, as a share of the texture's
    SDL_FPoint copy;                 // the copy's size (same share); 0: none
    SDL_Color colour = kPink;
  };
  const Case cases[] = {
      {"1:1, three frames", true, {{1, 1}, {1, 1}, {1, 1}}, {1, 1}},
      {"smaller, three frames", true, {{0.8f, 0.8f}, {0.8f, 0.8f}, {0.8f, 0.8f}}, {0.8f, 0.8f}},
      {"two frames are not yet steady", true, {{1, 1}, {1, 1}}, {0, 0}},
      {"a frame at another size starts over",
       true,
       {{0.8f, 0.8f}, {0.8f, 0.8f}, {0.7f, 0.7f}, {0.8f, 0.8f}, {0.8f, 0.8f}},
       {0, 0}},
      {"white at 1:1: nothing to gain",
       true,
       {{1, 1}, {1, 1}, {1, 1}, {1, 1}},
       {0, 0},
       {255, 255, 255, 255}},
      {"drawn larger: scaled as before", true, {{1.5f, 1.5f}, {1.5f, 1.5f}, {1.5f, 1.5f}}, {0, 0}},
      {"the GL path tints as it draws", false, {{1, 1}, {1, 1}, {1, 1}, {1, 1}}, {0, 0}},
  };
  LinearScaling linear;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SoftwareTarget target(64, 64);
    Texts texts(target.renderer, c.software);
    SDL_Texture* title = texts.Title();
    EXPECT_EQ(PerspectiveCopy::Readable(target.renderer, title), c.software);
    const SDL_Point size = SizeOf(title);
    SDL_Texture* shown = nullptr;
    for (SDL_FPoint share : c.frames)
      shown = texts.Frame(size.x * share.x, size.y * share.y, c.colour);
    if (c.copy.x == 0) {
      EXPECT_EQ(shown, title);
      EXPECT_EQ(texts.cache.tintedMade(), 0);
    } else {
      EXPECT_NE(shown, title);
      EXPECT_EQ(SizeOf(shown).x, static_cast<int>(size.x * c.copy.x));
      EXPECT_EQ(SizeOf(shown).y, static_cast<int>(size.y * c.copy.y));
      const SDL_FPoint last = c.frames.back();
      EXPECT_EQ(texts.Frame(size.x * last.x, size.y * last.y, c.colour), shown) << "made once";
      EXPECT_EQ(texts.cache.tintedMade(), 1);
    }
  }
  SoftwareTarget target(64, 64);
  Texts texts(target.renderer, true);
  SDL_Texture* other = SDL_CreateTexture(target.renderer, SDL_PIXELFORMAT_ARGB8888,
                                         SDL_TEXTUREACCESS_STREAMING, 10, 10);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(texts.cache.Tinted(other, kPink, 10, 10), nullptr);
  SDL_DestroyTexture(other);
}

// The copy holds the colour the renderer would have multiplied in and the size it would have
// stretched to. Drawn untinted, it differs from the tinted draw only by the blend's rounding
// (SDL blends a tinted texture with other arithmetic than a plain one): a level or few of 255.
TEST(TintedTexts, TheCopyDrawnUntintedShowsWhatTheTintedDrawShowed) {
  LinearScaling linear;
  SoftwareTarget target(400, 80);
  Texts texts(target.renderer, true);
  SDL_Texture* title = texts.Title();
  const SDL_Point size = SizeOf(title);
  for (const SDL_FRect drawn :
       {SDL_FRect{4, 6, static_cast<float>(size.x), static_cast<float>(size.y)},
        SDL_FRect{4.6f, 6.3f, size.x * 0.77f, size.y * 0.77f}}) {
    SDL_Texture* copy = nullptr;
    for (int i = 0; i < 3; ++i) copy = texts.Frame(drawn.w, drawn.h);
    ASSERT_NE(copy, title);
    const bool scaled = SizeOf(copy).x != size.x;
    const SDL_FRect at = scaled ? SDL_FRect{4, 6, std::trunc(drawn.w), std::trunc(drawn.h)} : drawn;
    const std::vector<Uint8> tinted = DrawnOverGrey(target, title, drawn, kPink),
                             copied = DrawnOverGrey(target, copy, at, {255, 255, 255, 255});
    int most = 0;
    size_t changed = 0;
    const std::vector<Uint8> grey = DrawnOverGrey(target, copy, {0, 0, 0, 0}, {255, 255, 255, 255});
    for (size_t i = 0; i < tinted.size(); ++i) {
      most = std::max(most, std::abs(tinted[i] - copied[i]));
      if (tinted[i] != grey[i]) ++changed;
    }
    EXPECT_LE(most, 4) << (scaled ? "scaled" : "1:1");
    EXPECT_GT(changed, 1000u) << "the text was drawn";
  }
}

TEST(TintedTexts, CopiesAreCountedAndGoWhenUnusedOrWithTheirText) {
  LinearScaling linear;
  SoftwareTarget target(64, 64);
  Texts texts(target.renderer, true, size_t{1} << 20);
  const SDL_Point size = SizeOf(texts.Title());
  const size_t text = static_cast<size_t>(size.x) * size.y * 4;
  for (int i = 0; i < 3; ++i) texts.Frame(size.x, size.y);
  EXPECT_EQ(texts.cache.bytes(), 2 * text);

  // Two seconds (120 frames) drawn white only: the copy goes.
  for (int i = 0; i < 125; ++i) texts.Frame(size.x, size.y, {255, 255, 255, 255});
  EXPECT_EQ(texts.cache.bytes(), text);

  // Copied again; then texts at many sizes push the title out, and its copy with it.
  for (int i = 0; i < 3; ++i) texts.Frame(size.x, size.y);
  EXPECT_EQ(texts.cache.tintedMade(), 2);
  for (int frame = 0; frame < 3; ++frame) {
    for (int px = 60; px <= 120; px += 6) texts.cache.Get(kTitle, px, true, 0, TextAlign::Center);
    texts.cache.EndFrame();
  }
  size_t left = 0;
  for (int px = 60; px <= 120; px += 6)
    if (const TextCache::Rendered* r = texts.cache.Get(kTitle, px, true, 0, TextAlign::Center))
      left += static_cast<size_t>(r->width) * r->height * 4;
  EXPECT_LE(texts.cache.bytes(), left) << "nothing of the title is left";
}
