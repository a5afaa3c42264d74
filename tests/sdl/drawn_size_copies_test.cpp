// Copies of a picture at the size it is steadily drawn at, for the software renderer: when one
// is made (and when not), that it shows what the scaled draw showed, and that the budget counts
// it and lets it go.

#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "engine/sdl/TextureCache.h"
#include "tests/sdl/SoftwareTarget.h"
#include "tests/sdl/TexturePixels.h"
#include "tests/support/Headless.h"

namespace {
const std::string kAssets = GAME_SOURCE_DIR "/tests/e2e/fixtures/doll";
const std::string kDress = "art/dress.svg";  // made at 200 x 400 below

TextureCacheOptions Software(bool software) {
  TextureCacheOptions options;
  options.softwareRenderer = software;
  return options;
}

// One frame that draws the dress at `w` x `h`: what it is drawn from.
SDL_Texture* Frame(TextureCache& cache, float w, float h) {
  SDL_Texture* shown = cache.AtDrawnSize(cache.Get(kDress, w, h), w, h);
  cache.EndFrame();
  return shown;
}

// The screen after drawing `texture` at `where` (the renderer drops the fractions) with
// blending over grey.
std::vector<Uint32> DrawnOverGrey(SoftwareTarget& target, SDL_Texture* texture, SDL_FRect where) {
  SDL_SetRenderDrawColor(target.renderer, 90, 90, 90, 255);
  SDL_RenderClear(target.renderer);
  SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
  SDL_RenderCopyF(target.renderer, texture, nullptr, &where);
  SDL_RenderPresent(target.renderer);
  const auto* first = static_cast<const Uint32*>(target.surface->pixels);
  return std::vector<Uint32>(first, first + target.surface->h * target.surface->pitch / 4);
}
}  // namespace

TEST(DrawnSizeCopies, APictureDrawnSmallerAtOneSizeForThreeFramesIsCopiedAtThatSize) {
  struct Case {
    const char* what;
    bool software;
    std::vector<SDL_FPoint> frames;  // the drawn size in each frame
    SDL_Point copy;                  // what the last frame draws from; 0 x 0: the texture itself
    SDL_FPoint made{200, 400};       // the size the texture is made (and asked) at
  };
  const Case cases[] = {
      {"steady, smaller", true, {{120, 240}, {120, 240}, {120, 240}}, {120, 240}},
      {"two frames are not yet steady", true, {{120, 240}, {120, 240}}, {0, 0}},
      {"a frame at another size starts over",
       true,
       {{120, 240}, {120, 240}, {90, 180}, {120, 240}, {120, 240}},
       {0, 0}},
      {"stretched to a strip (a panel), fractions dropped",
       true,
       {{180, 60}, {180.7f, 60}, {180.4f, 60.9f}},
       {180, 60}},
      {"within a pixel and a half of the texture: copied 1:1 anyway",
       true,
       {{199, 399}, {199, 399}, {199, 399}, {199, 399}},
       {0, 0}},
      {"made small and drawn large on purpose (a blurred backdrop)",
       true,
       {{200, 400}, {200, 400}, {200, 400}, {200, 400}},
       {0, 0},
       {20, 40}},
      {"a new size every frame (an item in flight)",
       true,
       {{100, 200}, {110, 220}, {120, 240}, {130, 260}, {140, 280}},
       {0, 0}},
      {"the GL path draws the texture, always",
       false,
       {{120, 240}, {120, 240}, {120, 240}, {120, 240}},
       {0, 0}},
  };
  LinearScaling linear;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SoftwareTarget target(64, 64);
    RecordingLog log;
    TextureCache cache(target.renderer, kAssets, log, Software(c.software));
    SDL_Texture* texture = cache.Get(kDress, c.made.x, c.made.y);
    ASSERT_EQ(SizeOf(texture).x, c.made.x);
    cache.EndFrame();
    SDL_Texture* shown = nullptr;
    for (SDL_FPoint size : c.frames) {
      shown = cache.AtDrawnSize(cache.Get(kDress, c.made.x, c.made.y), size.x, size.y);
      cache.EndFrame();
    }
    if (c.copy.x == 0) {
      EXPECT_EQ(shown, texture);
      EXPECT_EQ(cache.copiesMade(), 0);
    } else {
      EXPECT_NE(shown, texture);
      EXPECT_EQ(SizeOf(shown).x, c.copy.x);
      EXPECT_EQ(SizeOf(shown).y, c.copy.y);
      EXPECT_EQ(cache.copiesMade(), 1);
      EXPECT_EQ(Frame(cache, c.frames.back().x, c.frames.back().y), shown) << "made once";
    }
  }
}

// A linearly filtered texture drawn scaled is stretched to the whole pixels of the drawn size
// and then blended where the whole pixels of the drawn place are: a copy made the same way and
// drawn 1:1 there gives exactly the same pixels (what the player saw a frame before stays).
// Nearest-texel scaling samples as it blends, which a copy cannot match: none is made for it.
TEST(DrawnSizeCopies, ACopyDrawn1To1ShowsExactlyWhatTheScaledDrawShowed) {
  SoftwareTarget target(80, 160);
  RecordingLog log;
  TextureCache cache(target.renderer, kAssets, log, Software(true));
  SDL_Texture* texture = cache.Get(kDress, 200, 400);
  const SDL_FRect drawn{5.2f, 1.9f, 66.4f, 150.8f};
  SDL_SetTextureScaleMode(texture, SDL_ScaleModeNearest);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(Frame(cache, drawn.w, drawn.h), texture);

  SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);  // as the game's renderer makes them
  SDL_Texture* copy = nullptr;
  for (int i = 0; i < 3; ++i) copy = Frame(cache, drawn.w, drawn.h);
  ASSERT_NE(copy, texture);
  EXPECT_EQ(SizeOf(copy).x, 66);
  EXPECT_EQ(SizeOf(copy).y, 150);
  const std::vector<Uint32> scaled = DrawnOverGrey(target, texture, drawn),
                            copied = DrawnOverGrey(target, copy, {5, 1, 66, 150});
  size_t differing = 0, first = scaled.size();
  for (size_t i = 0; i < scaled.size(); ++i)
    if (scaled[i] != copied[i]) ++differing, first = std::min(first, i);
  EXPECT_EQ(differing, 0u) << "first at " << first % 80 << "," << first / 80;
}

TEST(DrawnSizeCopies, TheBudgetCountsCopiesWhichGoWhenUnusedOrWhenThePictureIsMadeAgain) {
  LinearScaling linear;
  SoftwareTarget target(64, 64);
  RecordingLog log;
  TextureCache cache(target.renderer, kAssets, log, Software(true));
  const size_t picture = 200 * 400 * 4, copy = 120 * 240 * 4;
  cache.Get(kDress, 200, 400);
  for (int i = 0; i < 3; ++i) Frame(cache, 120, 240);
  EXPECT_EQ(cache.bytes(), picture + copy);

  // Two seconds (120 frames) drawn at the full size only: the copy goes.
  for (int i = 0; i < 125; ++i) Frame(cache, 200, 400);
  EXPECT_EQ(cache.bytes(), picture);

  // Copied again; then drawn larger, the picture is made again and its copies go with it.
  for (int i = 0; i < 3; ++i) Frame(cache, 120, 240);
  EXPECT_EQ(cache.copiesMade(), 2);
  SDL_Texture* larger = cache.Get(kDress, 300, 600);
  const SDL_Point size = SizeOf(larger);
  ASSERT_GE(size.x, 300);
  EXPECT_EQ(cache.bytes(), static_cast<size_t>(size.x) * size.y * 4);
  EXPECT_EQ(cache.AtDrawnSize(larger, 120, 240), larger) << "no copy of the old picture left";
}

// A picture drawn larger than it is made while its larger version is on the way (a scene's
// background in its first frames) is drawn from one copy at the drawn size, made at once and
// showing exactly what the scaled draw showed; drawn larger with nothing on the way (a backdrop
// blurred on purpose), it is scaled as before.
TEST(DrawnSizeCopies, APictureWaitingForItsLargerVersionIsDrawnFromOneCopyAtTheDrawnSize) {
  LinearScaling linear;
  SoftwareTarget target(300, 560);
  RecordingLog log;
  TextureCacheOptions options = Software(true);
  options.workerThreads = 1;
  options.waitForArt = false;
  TextureCache cache(target.renderer, kAssets, log, options);
  cache.Prepare("Doll", {{kDress, 200, 400}});
  for (int i = 0; i < 2000 && cache.Busy(); ++i, SDL_Delay(1)) cache.UploadFinished();
  SDL_Texture* made = cache.Get(kDress, 200, 400);
  ASSERT_EQ(SizeOf(made).x, 200);
  EXPECT_EQ(Frame(cache, 200, 400), made);
  EXPECT_EQ(Frame(cache, 200, 400), made);
  EXPECT_EQ(cache.AtDrawnSize(made, 260, 520), made) << "larger, and nothing on the way";

  const SDL_FRect drawn{3.3f, 2.6f, 260.6f, 521.3f};
  SDL_Texture* standIn = Frame(cache, drawn.w, drawn.h);  // asks for the larger version
  ASSERT_EQ(cache.Get(kDress, drawn.w, drawn.h), made) << "the larger version is not in yet";
  ASSERT_NE(standIn, made);
  EXPECT_EQ(SizeOf(standIn).x, 260);
  EXPECT_EQ(SizeOf(standIn).y, 521);
  EXPECT_EQ(DrawnOverGrey(target, standIn, {3, 2, 260, 521}), DrawnOverGrey(target, made, drawn));

  const size_t picture = 200 * 400 * 4;
  EXPECT_EQ(cache.bytes(), picture + 260 * 521 * 4);
  SDL_Texture* next = Frame(cache, 250, 500);
  EXPECT_EQ(SizeOf(next).x, 250);
  EXPECT_EQ(cache.bytes(), picture + 250 * 500 * 4) << "one stand-in at a time";

  for (int i = 0; i < 2000 && cache.Busy(); ++i, SDL_Delay(1)) cache.UploadFinished();
  SDL_Texture* larger = cache.Get(kDress, drawn.w, drawn.h);
  ASSERT_NE(larger, made);
  EXPECT_EQ(cache.AtDrawnSize(larger, drawn.w, drawn.h), larger) << "the stand-in went";
}
