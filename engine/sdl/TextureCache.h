#pragma once
// Textures of sprite assets, made once per asset and drawn size. Vector art (SVG) that keeps
// its drawn size for a few frames is rasterised at exactly that size (a software renderer
// then copies it without scaling); while its size changes it uses a step of a ladder just
// above the drawn size, so an animated scale costs a few rasterisations rather than one per
// frame. Bitmaps load once at their own size. Textures
// unused for a while are dropped when the cache grows beyond its budget.

#include <cstddef>
#include <list>
#include <string>
#include <unordered_map>
#include <unordered_set>

#include "platform/Log.h"

struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Surface;

class TextureCache {
 public:
  TextureCache(SDL_Renderer* renderer, std::string assetsRoot, ILog& log,
               size_t budgetBytes = 64u << 20);
  ~TextureCache();
  TextureCache(const TextureCache&) = delete;
  TextureCache& operator=(const TextureCache&) = delete;

  // The texture of asset `path` for drawing at about `pixelWidth` x `pixelHeight`; null when the
  // asset cannot be loaded (logged once per asset).
  SDL_Texture* Get(const std::string& path, float pixelWidth, float pixelHeight);
  // A white disc with soft edges, for particles without a sprite.
  SDL_Texture* SoftDot();
  // Every pixel of the texture is opaque (it may be drawn without blending), or transparent
  // (drawing it changes nothing).
  bool IsOpaque(SDL_Texture* texture) const;
  bool IsClear(SDL_Texture* texture) const;
  // Drops least recently used textures while above the budget (keeps those used this frame).
  void EndFrame();

  size_t bytes() const { return bytes_; }
  int rasterisations() const { return rasterisations_; }

  // The rasterising size for a drawn extent: the next step of a ladder of quarter octaves.
  static int SizeStep(float pixels);

 private:
  struct Entry {
    SDL_Texture* texture = nullptr;
    size_t bytes = 0;
    long lastFrame = 0;
    std::list<std::string>::iterator order;
  };
  SDL_Texture* Load(const std::string& path, int boxWidth, int boxHeight);
  enum class Coverage { Mixed, Opaque, Clear };
  static Coverage CoverageOf(SDL_Surface* surface);
  SDL_Texture* Find(const std::string& key);
  struct Seen {
    long lastFrame = 0;
    int frames = 0;
  };
  std::unordered_map<std::string, Seen> exactSizes_;  // how long each exact size has been drawn
  void Touch(Entry& entry, const std::string& key);

  SDL_Renderer* renderer_;
  std::string assetsRoot_;
  ILog& log_;
  size_t budget_;
  size_t bytes_ = 0;
  long frame_ = 0;
  int rasterisations_ = 0;
  std::unordered_map<std::string, Entry> entries_;
  std::list<std::string> recency_;  // most recent first
  std::unordered_set<std::string> failed_;
  SDL_Texture* softDot_ = nullptr;
  std::unordered_map<SDL_Texture*, Coverage> coverage_;
};
