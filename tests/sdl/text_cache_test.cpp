// The text cache: a text drawn at a changing size (a card's title while the ring turns) makes a
// texture per size; the cache keeps them within its byte budget, and never drops what the frame
// being drawn uses.

#include "engine/sdl/TextCache.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "tests/sdl/SoftwareTarget.h"
#include "tests/support/Headless.h"

namespace {
struct Target : SoftwareTarget {
  Target() : SoftwareTarget(64, 64) {}
};
}  // namespace

TEST(TextCache, TextsAtManySizesStayWithinTheByteBudgetAndThoseOfTheFrameStay) {
  Target target;
  RecordingLog log;
  constexpr size_t kBudget = 1 << 20;
  TextCache texts(target.renderer, TextCache::FindFont(GAME_SOURCE_DIR "/assets", false),
                  TextCache::FindFont(GAME_SOURCE_DIR "/assets", true), log, 512, kBudget);
  // One frame of a title growing through many sizes: all of it is drawn, so all of it stays.
  std::vector<SDL_Texture*> growing;
  for (int size = 20; size <= 140; size += 4) {
    const TextCache::Rendered* r = texts.Get("Liora's Wardrobe", size, true, 0, TextAlign::Center);
    ASSERT_NE(r, nullptr) << size;
    growing.push_back(r->texture);
  }
  const size_t drawnBytes = texts.bytes();
  ASSERT_GT(drawnBytes, kBudget) << "the sizes together are more than the budget";
  texts.EndFrame();
  EXPECT_EQ(texts.bytes(), drawnBytes);
  EXPECT_EQ(texts.Get("Liora's Wardrobe", 20, true, 0, TextAlign::Center)->texture, growing[0]);

  // The next frames draw two of the sizes: the others go, oldest first, down to the budget.
  for (int frame = 0; frame < 2; ++frame) {
    EXPECT_EQ(texts.Get("Liora's Wardrobe", 100, true, 0, TextAlign::Center)->texture, growing[20]);
    EXPECT_EQ(texts.Get("Liora's Wardrobe", 20, true, 0, TextAlign::Center)->texture, growing[0]);
    texts.EndFrame();
    EXPECT_LE(texts.bytes(), kBudget);
  }
  EXPECT_GE(texts.size(), 2u);
  EXPECT_LT(texts.size(), growing.size());
  EXPECT_EQ(log.Texts(LogLevel::Warning), std::vector<std::string>{});
}

// A card's name while the ring turns is wanted at a new size every frame.
TEST(TextCache, AChangingSizeIsRenderedAtAFewSizesEachALittleLarger) {
  std::set<int> rendered;
  for (int wanted = 30; wanted <= 90; ++wanted) {
    const int size = TextCache::RenderSize(wanted);
    EXPECT_GE(size, wanted);
    EXPECT_LE(size, wanted * 1.1 + 1) << "drawn at most a tenth smaller than rendered";
    rendered.insert(size);
  }
  EXPECT_LE(rendered.size(), 13u) << "61 sizes wanted";
  for (int small : {8, 16, 24}) EXPECT_EQ(TextCache::RenderSize(small), small);
}

// How a text is fitted to its rectangle: shrunk on its line where the rectangle is made for one
// line, wrapped at word ends where it holds more, and not fitting where half the size is too big.
TEST(TextCache, ATextShrinksOnItsLineInARectangleForOneAndWrapsInATallerOne) {
  Target target;
  RecordingLog log;
  TextCache texts(target.renderer, TextCache::FindFont(GAME_SOURCE_DIR "/assets", false),
                  TextCache::FindFont(GAME_SOURCE_DIR "/assets", true), log);
  struct Case {
    const char* text;
    int size, width, height;
    bool fits;
    int lines;
    bool shrunk;
  } cases[] = {
      {"Jetzt bewerten", 54, 380, 101, true, 1, true},  // would wrap into two cramped lines
      {"Rate now", 54, 380, 101, true, 1, false},
      {"Light every lamp of the old street", 36, 560, 90, true, 2, false},
      {"Unbreakable", 30, 50, 30, false, 1, true},
  };
  for (const Case& c : cases) {
    const TextCache::Fit fit = texts.FitSize(c.text, c.size, true, c.width, c.height);
    EXPECT_EQ(fit.fits, c.fits) << c.text;
    EXPECT_EQ(fit.pixelSize < c.size, c.shrunk) << c.text << " at " << fit.pixelSize;
    if (c.fits) {
      EXPECT_EQ(fit.lines, c.lines) << c.text;
      EXPECT_LE(fit.width, c.width) << c.text;
    }
  }
}
