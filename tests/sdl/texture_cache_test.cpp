// The texture cache: one rasterisation per picture at its largest drawn size, art made ahead on
// workers, the disk cache between launches, and what the budget keeps.

#include "tests/support/ScratchFolder.h"
#include "engine/sdl/TextureCache.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <algorithm>
#include <fstream>

#include "engine/sdl/PerspectiveCopy.h"
#include "tests/sdl/SoftwareTarget.h"
#include "tests/sdl/TexturePixels.h"
#include "tests/support/Headless.h"

namespace fs = std::filesystem;

namespace {
const std::string kAssets = GAME_SOURCE_DIR "/tests/e2e/fixtures/doll";

struct Target : SoftwareTarget {
  Target() : SoftwareTarget(64, 64) {}
};

// Art made ahead on `workers` threads, uploaded a frame's share at a time as in the game.
TextureCacheOptions OnWorkers(int workers) {
  TextureCacheOptions options;
  options.workerThreads = workers;
  options.waitForArt = false;
  return options;
}

// Waits for the workers and uploads all they made.
void Settle(TextureCache& cache) {
  for (int i = 0; i < 2000 && cache.Busy(); ++i) {
    cache.UploadFinished();
    SDL_Delay(1);
  }
  cache.UploadFinished();
}
}  // namespace

TEST(TextureCache, APictureIsMadeOnceAtItsLargestSizeAndScaledDownElsewhere) {
  Target target;
  RecordingLog log;
  TextureCache cache(target.renderer, kAssets, log);
  SDL_Texture* big = cache.Get("art/dress.svg", 200, 400);
  ASSERT_NE(big, nullptr);
  // Smaller sizes (a card at the back of the ring, an item in flight) reuse the texture.
  for (float w : {180.f, 120.f, 60.f, 201.f}) EXPECT_EQ(cache.Get("art/dress.svg", w, w * 2), big);
  EXPECT_EQ(cache.rasterisations(), 1);
  EXPECT_EQ(SizeOf(big).x, 200);

  // Growing past it makes it again, one step larger, replacing the old texture.
  SDL_Texture* bigger = cache.Get("art/dress.svg", 220, 440);
  EXPECT_EQ(cache.rasterisations(), 2);
  EXPECT_GE(SizeOf(bigger).x, 238);  // 1.19 times 200: a growing card is not made every frame
  for (float w = 220; w < 238; w += 3) cache.Get("art/dress.svg", w, w * 2);
  EXPECT_EQ(cache.rasterisations(), 2);
  EXPECT_EQ(cache.bytes(), static_cast<size_t>(SizeOf(bigger).x) * SizeOf(bigger).y * 4);
}

TEST(TextureCache, PreparedArtIsMadeOnWorkersAtItsOwnSizeThenAtTheDrawnOne) {
  Target target;
  RecordingLog log;
  TextureCacheOptions options = OnWorkers(2);
  TextureCache cache(target.renderer, kAssets, log, options);
  cache.Prepare(
      "Doll",
      {{"art/dress.svg", 400, 800}, {"art/body.svg", 400, 800}, {"art/missing.svg", 10, 10}});
  Settle(cache);
  EXPECT_EQ(cache.rasterisations(), 2);
  EXPECT_TRUE(log.Contains("art/missing.svg")) << "a missing asset is logged";

  // Drawn smaller than made ahead: used as it is, nothing new is made.
  SDL_Texture* dress = cache.Get("art/dress.svg", 300, 600);
  EXPECT_EQ(SizeOf(dress).x, 400);
  // Drawn larger: the made one is shown (scaled) until the larger one arrives, never nothing.
  SDL_Texture* body = cache.Get("art/body.svg", 500, 1000);
  EXPECT_EQ(SizeOf(body).x, 400);
  Settle(cache);
  EXPECT_EQ(SizeOf(cache.Get("art/body.svg", 500, 1000)).x, 500);
  EXPECT_EQ(cache.Get("art/missing.svg", 10, 10), nullptr);
  EXPECT_EQ(cache.rasterisations(), 3);
}

TEST(TextureCache, ASecondLaunchReadsArtFromTheDiskCacheAtItsRememberedSize) {
  ScratchFolder folder("texcache");
  Target target;
  RecordingLog log;
  TextureCacheOptions options;
  options.workerThreads = 1;
  options.waitForArt = true;
  options.diskCacheFolder = folder.path().string();
  options.diskCacheMinFreeBytes = 0;  // whatever the machine's disk holds
  {
    TextureCache first(target.renderer, kAssets, log, options);
    first.Prepare("Doll", {{"art/dress.svg", 400, 800}});
    first.Get("art/dress.svg", 250, 500);  // smaller than its own size: the prepared one serves
    first.Get("art/hair.svg", 150, 300);
    EXPECT_EQ(first.rasterisations(), 2);
    first.SaveSizes();
  }
  TextureCache second(target.renderer, kAssets, log, options);
  second.Prepare("Doll", {{"art/dress.svg", 400, 800}, {"art/hair.svg", 10, 10}});
  SDL_Texture* hair = second.Get("art/hair.svg", 150, 300);
  EXPECT_EQ(SizeOf(hair).y, 300) << "made ahead at the remembered size, not the declared one";
  second.Get("art/dress.svg", 250, 500);
  EXPECT_EQ(second.rasterisations(), 0);
  EXPECT_EQ(second.diskHits(), 2);

  // A damaged entry is made again (and stored again), with a log line.
  for (const auto& entry : fs::directory_iterator(folder.path()))
    if (entry.path().extension() == ".art") std::ofstream(entry.path(), std::ios::trunc) << "ART1x";
  TextureCache third(target.renderer, kAssets, log, options);
  third.Prepare("Doll", {{"art/hair.svg", 10, 10}});
  EXPECT_EQ(SizeOf(third.Get("art/hair.svg", 150, 300)).y, 300);
  EXPECT_EQ(third.rasterisations(), 1);
  EXPECT_TRUE(log.Contains("Art cache entry was unreadable")) << "the damage is logged";
  TextureCache fourth(target.renderer, kAssets, log, options);
  fourth.Prepare("Doll", {{"art/hair.svg", 10, 10}});
  fourth.Get("art/hair.svg", 150, 300);
  EXPECT_EQ(fourth.rasterisations(), 0);
}

TEST(TextureCache, TheBudgetKeepsTheArtOfTheSceneShownAndTheNextOne) {
  Target target;
  RecordingLog log;
  TextureCacheOptions options;
  options.minimumBudgetBytes = 1;  // only what the scenes declare
  TextureCache cache(target.renderer, kAssets, log, options);
  cache.Prepare("Menu", {{"art/hair.svg", 400, 400}});
  cache.SceneShown("Menu");
  cache.Prepare("Liora", {{"art/dress.svg", 400, 800}});
  SDL_Texture* hair = cache.Get("art/hair.svg", 400, 400);
  SDL_Texture* body = cache.Get("art/body.svg", 400, 800);  // declared by no scene
  cache.EndFrame();
  cache.SceneShown("Liora");
  cache.Get("art/dress.svg", 400, 800);
  for (int i = 0; i < 200; ++i) cache.EndFrame();  // long after anything else was drawn
  const int before = cache.rasterisations();
  EXPECT_EQ(cache.Get("art/dress.svg", 400, 800) != nullptr, true);
  EXPECT_EQ(cache.rasterisations(), before) << "the shown scene's art stays";
  (void)hair, (void)body;
  EXPECT_LE(cache.bytes(), cache.budget());
  cache.Get("art/body.svg", 400, 800);
  EXPECT_EQ(cache.rasterisations(), before + 1) << "art no scene declares was dropped";
}

// Of a scene's six screen-sized backgrounds one is shown whole and the others as thumbnails:
// made at their own size, before they were ever drawn, they would hold 48 MB.
TEST(TextureCache, LargeArtIsEstimatedSmallerAndMadeAgainAtTheSizeItIsDrawn) {
  Target target;
  RecordingLog log;
  TextureCacheOptions options = OnWorkers(1);
  TextureCache cache(target.renderer, kAssets, log, options);
  cache.Prepare("Doll", {{"art/hair.svg", 1600, 1600}, {"art/body.svg", 1600, 1600}});
  Settle(cache);
  for (const char* art : {"art/hair.svg", "art/body.svg"}) {
    const SDL_Point made = SizeOf(cache.Get(art, 1, 1));
    EXPECT_LE(static_cast<size_t>(made.x) * made.y * 4, size_t{2} << 20) << art;
    EXPECT_GE(std::max(made.x, made.y), 600) << art;
  }
  EXPECT_EQ(cache.rasterisations(), 2);

  // One is drawn as a thumbnail only: made again at that size. The other is drawn whole.
  cache.Get("art/hair.svg", 120, 120);
  cache.Get("art/body.svg", 1600, 1600);
  cache.EndFrame();
  Settle(cache);
  const SDL_Point thumbnail = SizeOf(cache.Get("art/hair.svg", 120, 120));
  EXPECT_LE(std::max(thumbnail.x, thumbnail.y), 121);
  const SDL_Point whole = SizeOf(cache.Get("art/body.svg", 1600, 1600));
  EXPECT_GE(std::max(whole.x, whole.y), 1600);
  const int made = cache.rasterisations();
  EXPECT_EQ(made, 4);
  for (int i = 0; i < 5; ++i) {
    cache.Get("art/hair.svg", 100, 100);
    cache.EndFrame();
  }
  Settle(cache);
  EXPECT_EQ(cache.rasterisations(), made) << "art made at its drawn size is not made again smaller";
  EXPECT_LT(cache.bytes(), size_t{12} << 20);
}

// The background a scene shows from its first frame is made at that size ahead, after the
// quick estimate: the software renderer's first frames need not scale up a smaller picture.
// A GPU scales for nothing: there it is made when drawn, as before.
TEST(TextureCache, ArtShownWholeFromTheFirstFrameIsMadeAheadAtTheSizeItIsShown) {
  Target target;
  RecordingLog log;
  TextureCacheOptions options = OnWorkers(1);
  const DeclaredArt background{"art/hair.svg", 1600, 1600, 1600, 1600};
  {
    TextureCache gpu(target.renderer, kAssets, log, options);
    gpu.Prepare("Doll", {background});
    Settle(gpu);
    EXPECT_EQ(gpu.rasterisations(), 1) << "the estimate only";
  }
  options.softwareRenderer = true;
  TextureCache cache(target.renderer, kAssets, log, options);
  cache.Prepare("Doll", {background, {"art/body.svg", 1600, 1600}});
  Settle(cache);
  EXPECT_EQ(cache.rasterisations(), 3)
      << "the background's estimate and whole, the body's estimate";
  const SDL_Point whole = SizeOf(cache.Get("art/hair.svg", 1600, 1600));
  EXPECT_GE(std::max(whole.x, whole.y), 1600);
  const SDL_Point estimate = SizeOf(cache.Get("art/body.svg", 600, 600));
  EXPECT_LE(static_cast<size_t>(estimate.x) * estimate.y * 4, size_t{2} << 20);
  cache.EndFrame();
  Settle(cache);
  EXPECT_EQ(cache.rasterisations(), 3) << "drawing it whole makes nothing again";
}

// The software renderer scales a picture on every draw: a covering background on a phone taller
// than 2048 pixels (1755 x 3120 at 1440 x 3120) is made at that size rather than stretched to it
// each frame. A GPU scales for nothing, and every phone's takes textures of 2048.
TEST(TextureCache, TallScreensGetArtAtTheirSizeOnlyWhereTheSoftwareRendererDraws) {
  Target target;
  RecordingLog log;
  for (const bool software : {false, true}) {
    TextureCacheOptions options;
    options.softwareRenderer = software;
    TextureCache cache(target.renderer, kAssets, log, options);
    const SDL_Point made = SizeOf(cache.Get("art/body.svg", 1560, 3120));
    EXPECT_EQ(made.y, software ? 3120 : 2048) << "software renderer: " << software;
    EXPECT_EQ(made.x * 2, made.y) << "the picture keeps its shape";
  }
}

// A large picture goes up a band of rows per frame: until every band is in, the frame still gets
// the size made before, and the first time it gets the new one that is whole.
TEST(TextureCache, APictureUploadedInBandsIsDrawnOnlyWhenComplete) {
  Target target;
  RecordingLog log;
  TextureCache onePiece(target.renderer, kAssets, log);
  SDL_Texture* made = onePiece.Get("art/dress.svg", 60, 120);
  const SDL_Point size = SizeOf(made);
  const std::vector<uint32_t> reference = TexturePixels(target.renderer, made);
  ASSERT_EQ(reference.size(), static_cast<size_t>(size.x) * size.y);
  ASSERT_GE(size.y, 120);

  TextureCacheOptions options = OnWorkers(1);
  options.uploadMsPerFrame = 0;               // one band per frame
  options.uploadBandBytes = size.x * 4 * 16;  // 16 rows of the large one; the small one in one
  TextureCache cache(target.renderer, kAssets, log, options);
  cache.Get("art/dress.svg", 20, 40);
  Settle(cache);
  SDL_Texture* small = cache.Get("art/dress.svg", 20, 40);
  ASSERT_LE(SizeOf(small).x, 21);

  SDL_Texture* shown = cache.Get("art/dress.svg", 60, 120);
  int framesWithBandsLeft = 0;
  for (int frame = 0; frame < 5000 && shown == small; ++frame) {
    const bool arrived = cache.UploadFinished();
    shown = cache.Get("art/dress.svg", 60, 120);
    EXPECT_EQ(arrived, shown != small) << "a frame is drawn again when, and only when, it arrived";
    if (shown == small && cache.Busy()) ++framesWithBandsLeft;
    if (shown == small) SDL_Delay(1);
  }
  ASSERT_EQ(SizeOf(shown).x, size.x);
  EXPECT_TRUE(TexturePixels(target.renderer, shown) == reference) << "drawn before it was whole";
  EXPECT_GE(framesWithBandsLeft, (size.y + 15) / 16 - 1) << "a band of 16 rows per frame";
  EXPECT_EQ(cache.bytes(), static_cast<size_t>(size.x) * size.y * 4)
      << "the small one is gone once the large one is in";
}

// For the software renderer the cache makes its textures streaming, in one piece or in bands:
// their pixels are then readable (PerspectiveCopy maps the cards from them) and must be the
// picture's own. The GL path keeps static textures, as before.
TEST(TextureCache, TexturesAreReadableExactlyWhenTheSoftwareRendererDraws) {
  Target target;
  RecordingLog log;
  TextureCache gl(target.renderer, kAssets, log);
  SDL_Texture* reference = gl.Get("art/dress.svg", 60, 120);
  const std::vector<uint32_t> pixels = TexturePixels(target.renderer, reference);
  int access = -1;
  SDL_QueryTexture(reference, nullptr, &access, nullptr, nullptr);
  EXPECT_EQ(access, SDL_TEXTUREACCESS_STATIC);
  EXPECT_FALSE(PerspectiveCopy::Readable(target.renderer, reference));

  for (size_t bandBytes : {size_t{1} << 20, size_t{60 * 4 * 16}}) {
    SCOPED_TRACE(bandBytes < 4096 ? "in bands" : "in one piece");
    TextureCacheOptions options = OnWorkers(1);
    options.softwareRenderer = true;
    options.uploadBandBytes = bandBytes;
    TextureCache cache(target.renderer, kAssets, log, options);
    cache.Get("art/dress.svg", 60, 120);
    Settle(cache);
    SDL_Texture* made = cache.Get("art/dress.svg", 60, 120);
    ASSERT_TRUE(PerspectiveCopy::Readable(target.renderer, made));
    void* locked = nullptr;
    int pitch = 0;
    ASSERT_EQ(SDL_LockTexture(made, nullptr, &locked, &pitch), 0);
    const SDL_Point size = SizeOf(made);
    ASSERT_EQ(pixels.size(), static_cast<size_t>(size.x) * size.y);
    bool same = true;
    for (int y = 0; y < size.y; ++y)
      same =
          same && std::equal(pixels.begin() + static_cast<ptrdiff_t>(y) * size.x,
                             pixels.begin() + static_cast<ptrdiff_t>(y + 1) * size.x,
                             reinterpret_cast<const uint32_t*>(static_cast<const Uint8*>(locked) +
                                                               static_cast<ptrdiff_t>(y) * pitch));
    SDL_UnlockTexture(made);
    EXPECT_TRUE(same) << "the locked pixels are the picture's";
  }
}

// A scene is ready once every picture it declared is made (or cannot be): on workers, and, where
// there are none (a browser), on the drawing thread at most a picture or a frame's allowance per
// frame, the art its file shows at its start first and alone counting.
TEST(TextureCache, ASceneIsReadyOnceItsDeclaredArtIsMade) {
  for (const bool withWorkers : {true, false}) {
    SCOPED_TRACE(withWorkers ? "on workers" : "on the drawing thread");
    Target target;
    RecordingLog log;
    TextureCacheOptions options = OnWorkers(withWorkers ? 2 : 0);
    options.makeAheadWithoutWorkers = !withWorkers;
    options.makeMsPerFrame = 0;  // one picture a frame
    options.uploadMsPerFrame = 0;
    TextureCache cache(target.renderer, kAssets, log, options);
    DeclaredArt dress{"art/dress.svg", 400, 800}, body{"art/body.svg", 400, 800},
        missing{"art/missing.svg", 10, 10};
    dress.shownAtStart = body.shownAtStart = missing.shownAtStart = true;
    const DeclaredArt hair{"art/hair.svg", 400, 800};  // on a hidden object
    cache.Prepare("Doll", {hair, dress, body, missing});
    EXPECT_FALSE(cache.Ready("Doll"));
    if (withWorkers) {
      Settle(cache);
      EXPECT_TRUE(cache.Ready("Doll"));
      EXPECT_EQ(cache.rasterisations(), 3) << "the hidden object's art too";
      continue;
    }
    // Shown art first, one picture a frame (the missing one fails); the hair after them.
    for (int frame = 1; frame <= 3; ++frame) {
      EXPECT_FALSE(cache.Ready("Doll")) << "frame " << frame;
      const int before = cache.rasterisations();
      cache.UploadFinished();
      cache.EndFrame();
      EXPECT_LE(cache.rasterisations() - before, 1) << "frame " << frame;
    }
    EXPECT_TRUE(cache.Ready("Doll"));
    EXPECT_EQ(cache.rasterisations(), 2);
    cache.UploadFinished();
    EXPECT_EQ(cache.rasterisations(), 3);
  }
}

// Making art on the drawing thread (the browser), a frame that draws a picture larger than made
// (a scene's art estimated before its layout scaled it) draws what is there and leaves the larger
// version to the next frames' allowance: made in the frame, thirty such pictures held a scene's
// first frame for a quarter of a second. A run that asked to wait (a steady frame duration, the
// same frames everywhere) still gets the larger one at once.
TEST(TextureCache, WithoutWorkersALargerVersionIsMadeAheadUnlessTheRunWaitsForArt) {
  for (const bool waits : {false, true}) {
    SCOPED_TRACE(waits ? "waiting for art" : "in real time");
    Target target;
    RecordingLog log;
    TextureCacheOptions options = OnWorkers(0);
    options.makeAheadWithoutWorkers = true;
    options.waitForArt = waits;
    TextureCache cache(target.renderer, kAssets, log, options);
    cache.Prepare("Doll", {{"art/dress.svg", 100, 200}});
    cache.UploadFinished();
    ASSERT_EQ(cache.rasterisations(), 1);
    SDL_Texture* estimate = cache.Get("art/dress.svg", 100, 200);
    ASSERT_NE(estimate, nullptr);
    const SDL_Point drawn = SizeOf(cache.Get("art/dress.svg", 130, 260));
    EXPECT_EQ(drawn.y, waits ? 260 : 200);
    EXPECT_EQ(cache.rasterisations(), waits ? 2 : 1);
    cache.EndFrame();
    cache.UploadFinished();
    EXPECT_EQ(SizeOf(cache.Get("art/dress.svg", 130, 260)).y, 260) << "made in the next frame";
    EXPECT_EQ(cache.rasterisations(), 2);
  }
}
