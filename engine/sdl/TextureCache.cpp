#include "engine/sdl/TextureCache.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>

namespace {
constexpr int kMinStep = 16;
constexpr int kMaxStep = 2048;
constexpr int kSettledFrames = 6;  // frames at one size before it gets an exact rasterisation

bool IsVector(const std::string& path) {
  return path.size() >= 4 && SDL_strcasecmp(path.c_str() + path.size() - 4, ".svg") == 0;
}
}  // namespace

TextureCache::TextureCache(SDL_Renderer* renderer, std::string assetsRoot, ILog& log,
                           size_t budgetBytes)
    : renderer_(renderer), assetsRoot_(std::move(assetsRoot)), log_(log), budget_(budgetBytes) {}

TextureCache::~TextureCache() {
  for (auto& [key, entry] : entries_) SDL_DestroyTexture(entry.texture);
  if (softDot_) SDL_DestroyTexture(softDot_);
}

int TextureCache::SizeStep(float pixels) {
  if (!(pixels > kMinStep)) return kMinStep;
  if (pixels >= kMaxStep) return kMaxStep;
  // Steps of 2^(1/4) from kMinStep: drawn at most about 19% smaller than rasterised.
  float quarters = std::ceil(std::log2(pixels / kMinStep) * 4.0f - 1e-4f);
  int step = static_cast<int>(std::ceil(kMinStep * std::exp2(quarters / 4.0f)));
  return std::clamp(step, kMinStep, kMaxStep);
}

SDL_Texture* TextureCache::Find(const std::string& key) {
  auto it = entries_.find(key);
  if (it == entries_.end()) return nullptr;
  Touch(it->second, key);
  return it->second.texture;
}

SDL_Texture* TextureCache::Get(const std::string& path, float pixelWidth, float pixelHeight) {
  if (path.empty() || failed_.count(path)) return nullptr;
  const bool vector = IsVector(path);
  int boxW = 0, boxH = 0;
  std::string key = path;
  if (vector) {
    int w = std::clamp(static_cast<int>(std::lround(pixelWidth)), 1, kMaxStep);
    int h = std::clamp(static_cast<int>(std::lround(pixelHeight)), 1, kMaxStep);
    std::string exact = path + "@" + std::to_string(w) + "x" + std::to_string(h);
    Seen& seen = exactSizes_[exact];
    if (seen.lastFrame != frame_) seen.frames = seen.lastFrame == frame_ - 1 ? seen.frames + 1 : 1;
    seen.lastFrame = frame_;
    if (seen.frames >= kSettledFrames) {
      key = exact;
      boxW = w, boxH = h;
    } else {
      int step = SizeStep(std::max(pixelWidth, pixelHeight));
      key = path + "@" + std::to_string(step);
      boxW = boxH = step;
    }
  }
  if (SDL_Texture* t = Find(key)) return t;
  SDL_Texture* texture = Load(path, boxW, boxH);
  if (!texture) {
    failed_.insert(path);
    return nullptr;
  }
  int w = 0, h = 0;
  SDL_QueryTexture(texture, nullptr, nullptr, &w, &h);
  recency_.push_front(key);
  Entry entry{texture, static_cast<size_t>(w) * h * 4, frame_, recency_.begin()};
  bytes_ += entry.bytes;
  entries_.emplace(std::move(key), entry);
  return texture;
}

void TextureCache::Touch(Entry& entry, const std::string& key) {
  entry.lastFrame = frame_;
  if (entry.order != recency_.begin()) {
    recency_.erase(entry.order);
    recency_.push_front(key);
    entry.order = recency_.begin();
  }
}

// Backgrounds cover every pixel and the base state of a clothing category covers none: the
// software renderer saves most of a frame by copying the first without blending and skipping
// the second.
TextureCache::Coverage TextureCache::CoverageOf(SDL_Surface* surface) {
  if (!SDL_ISPIXELFORMAT_ALPHA(surface->format->format)) return Coverage::Opaque;
  if (surface->format->BytesPerPixel != 4 || SDL_LockSurface(surface) != 0) return Coverage::Mixed;
  bool opaque = true, clear = true;
  const Uint32 mask = surface->format->Amask;
  for (int y = 0; y < surface->h && (opaque || clear); ++y) {
    const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(surface->pixels) +
                                                      y * surface->pitch);
    for (int x = 0; x < surface->w; ++x) {
      const Uint32 alpha = row[x] & mask;
      opaque = opaque && alpha == mask;
      clear = clear && alpha == 0;
    }
  }
  SDL_UnlockSurface(surface);
  return opaque ? Coverage::Opaque : clear ? Coverage::Clear : Coverage::Mixed;
}

bool TextureCache::IsOpaque(SDL_Texture* texture) const {
  auto it = coverage_.find(texture);
  return it != coverage_.end() && it->second == Coverage::Opaque;
}

bool TextureCache::IsClear(SDL_Texture* texture) const {
  auto it = coverage_.find(texture);
  return it != coverage_.end() && it->second == Coverage::Clear;
}

SDL_Texture* TextureCache::Load(const std::string& path, int boxWidth, int boxHeight) {
  const std::string file = assetsRoot_ + "/" + path;
  SDL_RWops* rw = SDL_RWFromFile(file.c_str(), "rb");
  if (!rw) {
    log_.Error("Sprite could not be opened: " + path + " (" + SDL_GetError() + ")");
    return nullptr;
  }
  SDL_Surface* surface = nullptr;
  if (boxWidth > 0) {
    // The SVG loader keeps the art's aspect ratio inside the box and does not close the stream.
    surface = IMG_LoadSizedSVG_RW(rw, boxWidth, boxHeight);
    SDL_RWclose(rw);
    ++rasterisations_;
  } else {
    surface = IMG_Load_RW(rw, 1);
  }
  if (!surface) {
    log_.Error("Sprite could not be decoded: " + path + " (" + IMG_GetError() + ")");
    return nullptr;
  }
  SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer_, surface);
  const Coverage coverage = texture ? CoverageOf(surface) : Coverage::Mixed;
  SDL_FreeSurface(surface);
  if (!texture) {
    log_.Error("Sprite texture could not be made: " + path + " (" + SDL_GetError() + ")");
    return nullptr;
  }
  SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
  if (coverage != Coverage::Mixed) coverage_[texture] = coverage;
  return texture;
}

SDL_Texture* TextureCache::SoftDot() {
  if (softDot_) return softDot_;
  constexpr int kSize = 64;
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, kSize, kSize, 32, SDL_PIXELFORMAT_RGBA32);
  if (!s) return nullptr;
  auto* pixels = static_cast<Uint8*>(s->pixels);
  for (int y = 0; y < kSize; ++y)
    for (int x = 0; x < kSize; ++x) {
      float dx = (x + 0.5f) / kSize * 2 - 1, dy = (y + 0.5f) / kSize * 2 - 1;
      float edge = std::clamp((1.0f - std::sqrt(dx * dx + dy * dy)) * 4.0f, 0.0f, 1.0f);
      Uint8* p = pixels + y * s->pitch + x * 4;
      p[0] = p[1] = p[2] = 255;
      p[3] = static_cast<Uint8>(edge * 255);
    }
  softDot_ = SDL_CreateTextureFromSurface(renderer_, s);
  SDL_FreeSurface(s);
  if (softDot_) SDL_SetTextureBlendMode(softDot_, SDL_BLENDMODE_BLEND);
  return softDot_;
}

void TextureCache::EndFrame() {
  while (bytes_ > budget_ && !recency_.empty()) {
    auto it = entries_.find(recency_.back());
    if (it->second.lastFrame == frame_) break;  // everything left is in use this frame
    bytes_ -= it->second.bytes;
    coverage_.erase(it->second.texture);
    SDL_DestroyTexture(it->second.texture);
    recency_.pop_back();
    entries_.erase(it);
  }
  if (frame_ % 120 == 0)
    std::erase_if(exactSizes_, [&](const auto& kv) { return kv.second.lastFrame < frame_ - 2; });
  ++frame_;
}
