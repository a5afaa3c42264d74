// Drawing a texture onto a quad by hand for the software renderer: which texel lands on which
// pixel (the texture's orientation on the quad, the edges, what lies outside), where it may draw,
// and that it only reads pixels where the renderer really keeps them.

#include "engine/sdl/PerspectiveCopy.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <vector>

#include "tests/sdl/SoftwareTarget.h"

namespace {
// A 4 x 2 picture, every texel its own opaque colour: 0xff0000XY for column X and row Y.
constexpr int kW = 4, kH = 2;
uint32_t Texel(int x, int y) {
  return 0xff000000u | static_cast<uint32_t>(x << 4 | y);
}
std::vector<uint32_t> Picture() {
  std::vector<uint32_t> p;
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) p.push_back(Texel(x, y));
  return p;
}

struct Mapped {
  std::vector<uint32_t> pixels;
  SDL_Rect area;
  uint32_t at(int x, int y) const {
    return pixels[static_cast<size_t>(y - area.y) * area.w + (x - area.x)];
  }
};

Mapped Map(const SDL_FPoint (&corners)[4], float u0, float u1, float t0, float t1, SDL_Rect area) {
  const std::vector<uint32_t> picture = Picture();
  Mapped m{std::vector<uint32_t>(static_cast<size_t>(area.w) * area.h, 0xdeadbeef), area};
  EXPECT_TRUE(MapQuad(PixelView{picture.data(), kW, kH, kW * 4}, u0, u1, t0, t1, corners, area,
                      m.pixels.data(), area.w * 4));
  return m;
}
}  // namespace

// The picture twice its size on a quad from (10, 20) to (18, 24), every way round it is drawn:
// each pixel shows the texel its centre falls on, and the ring of pixels around the quad is
// cleared (the scratch texture is reused, so nothing may be left there).
TEST(PerspectiveCopy, EachPixelShowsTheTexelItsCentreFallsOnAndNothingOutsideTheQuad) {
  struct Case {
    const char* what;
    SDL_FPoint corners[4];
    float u0, u1, t0, t1;
    bool mirrored, upsideDown;
  };
  const Case cases[] = {
      {"upright", {{10, 20}, {18, 20}, {18, 24}, {10, 24}}, 0, 1, 0, 1, false, false},
      {"mirrored (a card seen from behind)",
       {{18, 20}, {10, 20}, {10, 24}, {18, 24}},
       0,
       1,
       0,
       1,
       true,
       false},
      {"rows read bottom to top",
       {{10, 20}, {18, 20}, {18, 24}, {10, 24}},
       0,
       1,
       1,
       0,
       false,
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Mapped m = Map(c.corners, c.u0, c.u1, c.t0, c.t1, {9, 19, 10, 6});
    for (int y = 19; y < 25; ++y)
      for (int x = 9; x < 19; ++x) {
        const bool inside = x >= 10 && x < 18 && y >= 20 && y < 24;
        if (!inside) {
          EXPECT_EQ(m.at(x, y), 0u) << x << "," << y;
          continue;
        }
        int tx = (x - 10) / 2, ty = (y - 20) / 2;
        if (c.mirrored) tx = kW - 1 - tx;
        if (c.upsideDown) ty = kH - 1 - ty;
        EXPECT_EQ(m.at(x, y), Texel(tx, ty)) << x << "," << y;
      }
  }
}

// A card turned away in perspective: the far side is shorter, and the texels crowd towards it
// (a straight split into two triangles would keep them evenly spaced).
TEST(PerspectiveCopy, ATrapezoidCrowdsTheTexelsTowardsItsFarSide) {
  // The right side is half as tall: seen in perspective, it is twice as far away.
  const SDL_FPoint corners[4] = {{0, 0}, {60, 15}, {60, 45}, {0, 60}};
  const Mapped m = Map(corners, 0, 1, 0, 1, {0, 0, 60, 60});
  // Along the middle row, where does each column of the picture start?
  std::vector<int> starts;
  for (int x = 0, column = -1; x < 60; ++x) {
    const int now = static_cast<int>(m.at(x, 30) >> 4 & 0xf);
    if (now != column) starts.push_back(x), column = now;
  }
  ASSERT_EQ(starts.size(), 4u);
  // At depth 1 + s for the point s of the way across, column k starts at x = 120 s / (1 + s)
  // with s = k / 4: 0, 24, 40 and 51.4 (evenly spaced would be 0, 15, 30, 45).
  EXPECT_EQ(starts[0], 0);
  EXPECT_NEAR(starts[1], 24, 1);
  EXPECT_NEAR(starts[2], 40, 1);
  EXPECT_NEAR(starts[3], 51, 1);
  // Above the slanted top edge nothing is drawn.
  EXPECT_EQ(m.at(59, 5), 0u);
  EXPECT_NE(m.at(59, 20), 0u);
}

TEST(PerspectiveCopy, AFlatOrFoldedQuadIsRefused) {
  const std::vector<uint32_t> picture = Picture();
  std::vector<uint32_t> out(100, 7);
  const PixelView view{picture.data(), kW, kH, kW * 4};
  const SDL_FPoint line[4] = {{0, 0}, {5, 5}, {10, 10}, {2, 2}};
  EXPECT_FALSE(MapQuad(view, 0, 1, 0, 1, line, {0, 0, 10, 10}, out.data(), 40));
  const SDL_FPoint bowTie[4] = {{0, 0}, {10, 10}, {10, 0}, {0, 10}};
  EXPECT_FALSE(MapQuad(view, 0, 1, 0, 1, bowTie, {0, 0, 10, 10}, out.data(), 40));
  EXPECT_EQ(out[0], 7u) << "nothing written";
}

// Drawing needs a texture whose pixels the renderer keeps in memory: a streaming texture of the
// software renderer, whose lock hands out the very pixels it was given. Anything else (a static
// texture, as the GL path makes) is left to SDL's own triangles.
TEST(PerspectiveCopy, DrawsOnlyWithinTheClipFromTexturesWhosePixelsItCanRead) {
  SoftwareTarget target(40, 40);
  SDL_Renderer* r = target.renderer;
  const std::vector<uint32_t> picture = Picture();
  SDL_Texture* streaming =
      SDL_CreateTexture(r, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, kW, kH);
  SDL_Texture* fixed =
      SDL_CreateTexture(r, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, kW, kH);
  for (SDL_Texture* t : {streaming, fixed}) SDL_UpdateTexture(t, nullptr, picture.data(), kW * 4);
  EXPECT_TRUE(PerspectiveCopy::Readable(r, streaming));
  EXPECT_FALSE(PerspectiveCopy::Readable(r, fixed));

  SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
  SDL_RenderClear(r);
  PerspectiveCopy copy(r);
  const SDL_FPoint corners[4] = {{0, 0}, {40, 0}, {40, 40}, {0, 40}};
  EXPECT_FALSE(copy.Draw(fixed, 0, 1, 0, 1, corners, {0, 0, 40, 40}, {255, 255, 255, 255}));
  // Only the left half may change; the picture's texels show there, read from the texture.
  ASSERT_TRUE(copy.Draw(streaming, 0, 1, 0, 1, corners, {0, 0, 20, 40}, {255, 255, 255, 255}));
  SDL_RenderPresent(r);
  const auto pixel = [&](int x, int y) {
    const auto* p =
        static_cast<const Uint8*>(target.surface->pixels) + y * target.surface->pitch + x * 4;
    return SDL_Color{p[0], p[1], p[2], p[3]};  // RGBA32
  };
  EXPECT_EQ(pixel(5, 5).b, Texel(0, 0) & 0xff);
  EXPECT_EQ(pixel(15, 25).b, Texel(1, 1) & 0xff);
  EXPECT_EQ(pixel(25, 5).b, 0) << "outside the clip";
  EXPECT_EQ(pixel(35, 35).b, 0) << "outside the clip";
  SDL_DestroyTexture(streaming);
  SDL_DestroyTexture(fixed);
}
