/*
 * Draws a textured quad by working backwards from the screen: SquareToQuad builds the transform
 * from the unit square to the corners, Inverse turns it round, and MapQuad uses that to find the
 * texel under each pixel centre. PerspectiveCopy::Draw limits the work to the visible bounds,
 * locks both textures, has MapQuad fill the scratch texture and then copies that to the screen
 * with tint and blending. Pixels outside the quad are written as transparent, so the rectangular
 * copy shows only the quad.
 */
#include "engine/sdl/PerspectiveCopy.h"

#include <algorithm>
#include <cmath>

namespace {
// The projective transform taking the unit square's corners (0,0) (1,0) (1,1) (0,1) to the
// quad's, as a 3 x 3 matrix (row major, the last entry 1).
bool SquareToQuad(const SDL_FPoint (&c)[4], double m[9]) {
  // The result maps (s, t) to x = (a*s + b*t + x0) / (g*s + h*t + 1), and y likewise with d, e and
  // y0.
  const double x0 = c[0].x, y0 = c[0].y, x1 = c[1].x, y1 = c[1].y;
  const double x2 = c[2].x, y2 = c[2].y, x3 = c[3].x, y3 = c[3].y;
  // Both sums are zero for a parallelogram, which needs no perspective, so g and h stay 0. Corners
  // (0,0) (4,0) (3,2) (1,2) give sx = -2, sy = 0, det = -4, hence g = 0 and h = 1.
  const double sx = x0 - x1 + x2 - x3, sy = y0 - y1 + y2 - y3;
  double g = 0, h = 0;
  if (std::abs(sx) > 1e-9 || std::abs(sy) > 1e-9) {
    const double dx1 = x1 - x2, dx2 = x3 - x2, dy1 = y1 - y2, dy2 = y3 - y2;
    const double det = dx1 * dy2 - dx2 * dy1;
    // The two edges meeting at corner 2 are parallel, so g and h have no solution.
    if (std::abs(det) < 1e-12) return false;
    g = (sx * dy2 - dx2 * sy) / det;
    h = (dx1 * sy - sx * dy1) / det;
  }
  // Every corner in front: a quad folded over the horizon is not one picture.
  for (double w : {1.0, 1 + g, 1 + g + h, 1 + h})
    if (w <= 1e-6) return false;
  // Chosen so that the corners still land right after the division by 1 + g or 1 + h. In the
  // example above a = 4, b = 2, d = 0, e = 4: the square's middle goes to (3 / 1.5, 2 / 1.5) = (2,
  // 1.33), nearer the narrow edge, as perspective wants.
  const double a = x1 - x0 + g * x1, b = x3 - x0 + h * x3;
  const double d = y1 - y0 + g * y1, e = y3 - y0 + h * y3;
  const double values[9] = {a, b, x0, d, e, y0, g, h, 1};
  std::copy(values, values + 9, m);
  return true;
}

// The inverse up to a factor (the adjugate): screen point to unit square, after the division.
bool Inverse(const double m[9], double inv[9]) {
  // The missing factor 1 / det cancels when s and t are divided by w, but its sign does not, so
  // MapQuad has to settle the sign before testing pixels.
  inv[0] = m[4] * m[8] - m[5] * m[7];
  inv[1] = m[2] * m[7] - m[1] * m[8];
  inv[2] = m[1] * m[5] - m[2] * m[4];
  inv[3] = m[5] * m[6] - m[3] * m[8];
  inv[4] = m[0] * m[8] - m[2] * m[6];
  inv[5] = m[2] * m[3] - m[0] * m[5];
  inv[6] = m[3] * m[7] - m[4] * m[6];
  inv[7] = m[1] * m[6] - m[0] * m[7];
  inv[8] = m[0] * m[4] - m[1] * m[3];
  const double det = m[0] * inv[0] + m[1] * inv[3] + m[2] * inv[6];
  return std::abs(det) > 1e-9;
}
}  // namespace

bool MapQuad(const PixelView& source, float u0, float u1, float t0, float t1,
             const SDL_FPoint (&corners)[4], const SDL_Rect& area, uint32_t* out, int outPitch) {
  double m[9], inv[9];
  if (!source.pixels || source.width <= 0 || source.height <= 0 || !SquareToQuad(corners, m) ||
      !Inverse(m, inv))
    return false;
  // Texel = offset + square coordinate * scale, in each direction.
  const float uOffset = u0 * source.width, uScale = (u1 - u0) * source.width;
  // A reversed range gives a negative scale and mirrors the picture: u0 = 1, u1 = 0 on a width of
  // 100 starts at 100 and runs by -100.
  const float tOffset = t0 * source.height, tScale = (t1 - t0) * source.height;
  const int maxX = source.width - 1, maxY = source.height - 1;
  const auto* base = reinterpret_cast<const uint8_t*>(source.pixels);
  // Scaled so that w > 0 inside the quad: a pixel is inside when 0 <= s < w and 0 <= t < w,
  // which needs no division.
  const double centre[3] = {(corners[0].x + corners[2].x) / 2.0,
                            (corners[0].y + corners[2].y) / 2.0, 1};
  // The midpoint of a diagonal lies inside the quad, so w must be positive there; flipping all
  // nine entries keeps the mapping and corrects the sign.
  if (inv[6] * centre[0] + inv[7] * centre[1] + inv[8] < 0)
    for (double& v : inv) v = -v;
  for (int row = 0; row < area.h; ++row) {
    auto* line = reinterpret_cast<uint32_t*>(reinterpret_cast<uint8_t*>(out) +
                                             static_cast<size_t>(row) * outPitch);
    // Half a pixel is added to sample at the pixel's centre; area.x and area.y turn positions in
    // `out` into screen positions.
    const double px = area.x + 0.5, py = area.y + row + 0.5;
    // Along a row the homogeneous coordinates change linearly: one division per pixel inside.
    float s = static_cast<float>(inv[0] * px + inv[1] * py + inv[2]);
    float t = static_cast<float>(inv[3] * px + inv[4] * py + inv[5]);
    float w = static_cast<float>(inv[6] * px + inv[7] * py + inv[8]);
    const auto ds = static_cast<float>(inv[0]), dt = static_cast<float>(inv[3]),
               dw = static_cast<float>(inv[6]);
    for (int x = 0; x < area.w; ++x, s += ds, t += dt, w += dw) {
      // A w of zero or less fails s < w once s >= 0, so the division below only sees positive
      // values. The zero must be written, since `out` may hold an earlier picture.
      if (!(s >= 0 && s < w && t >= 0 && t < w)) {
        line[x] = 0;
        continue;
      }
      const float iw = 1.0f / w;
      const float u = s * iw, v = t * iw;
      // The clamp catches the far edge, which a mirrored range or rounding can reach: texel 100 of
      // a width of 100 becomes 99.
      const int tx = std::min(maxX, static_cast<int>(uOffset + u * uScale));
      const int ty = std::min(maxY, static_cast<int>(tOffset + v * tScale));
      line[x] =
          reinterpret_cast<const uint32_t*>(base + static_cast<size_t>(ty) * source.pitch)[tx];
    }
  }
  return true;
}

bool PerspectiveCopy::Readable(SDL_Renderer* renderer, SDL_Texture* texture) {
  SDL_RendererInfo info;
  Uint32 format = 0;
  int access = 0;
  return texture && SDL_GetRendererInfo(renderer, &info) == 0 &&
         (info.flags & SDL_RENDERER_SOFTWARE) &&
         SDL_QueryTexture(texture, &format, &access, nullptr, nullptr) == 0 &&
         access == SDL_TEXTUREACCESS_STREAMING && format == SDL_PIXELFORMAT_ARGB8888;
}

bool PerspectiveCopy::Draw(SDL_Texture* texture, float u0, float u1, float t0, float t1,
                           const SDL_FPoint (&corners)[4], const SDL_Rect& clip, SDL_Color tint) {
  if (!Readable(renderer_, texture)) return false;
  float minX = corners[0].x, maxX = minX, minY = corners[0].y, maxY = minY;
  for (const SDL_FPoint& p : corners) {
    minX = std::min(minX, p.x), maxX = std::max(maxX, p.x);
    minY = std::min(minY, p.y), maxY = std::max(maxY, p.y);
  }
  // Rounded outwards so that partly covered pixels are included: x from 10.3 to 20.2 gives a left
  // edge of 10 and a width of 21 - 10 = 11.
  const SDL_Rect bounds{static_cast<int>(std::floor(minX)), static_cast<int>(std::floor(minY)),
                        static_cast<int>(std::ceil(maxX) - std::floor(minX)),
                        static_cast<int>(std::ceil(maxY) - std::floor(minY))};
  SDL_Rect area;
  if (!SDL_IntersectRect(&bounds, &clip, &area)) return true;  // nothing of it shows
  SDL_Texture* scratch = scratch_.AtLeast(area.w, area.h);
  if (!scratch) return false;
  PixelView source;
  void* sourcePixels = nullptr;
  if (SDL_QueryTexture(texture, nullptr, nullptr, &source.width, &source.height) != 0 ||
      SDL_LockTexture(texture, nullptr, &sourcePixels, &source.pitch) != 0)
    return false;
  source.pixels = static_cast<const uint32_t*>(sourcePixels);
  const SDL_Rect part{0, 0, area.w, area.h};
  void* outPixels = nullptr;
  int outPitch = 0;
  bool mapped = false;
  // Locking just `part` makes outPixels point at the pixel for the area's top-left corner. Both
  // textures are unlocked again before anything is drawn or returned.
  if (SDL_LockTexture(scratch, &part, &outPixels, &outPitch) == 0) {
    mapped =
        MapQuad(source, u0, u1, t0, t1, corners, area, static_cast<uint32_t*>(outPixels), outPitch);
    SDL_UnlockTexture(scratch);
  }
  SDL_UnlockTexture(texture);
  if (!mapped) return false;
  // Set on each draw because the scratch texture is reused and would otherwise keep the previous
  // tint.
  SDL_SetTextureColorMod(scratch, tint.r, tint.g, tint.b);
  SDL_SetTextureAlphaMod(scratch, tint.a);
  SDL_SetTextureBlendMode(scratch, SDL_BLENDMODE_BLEND);
  SDL_RenderCopy(renderer_, scratch, &part, &area);
  return true;
}
