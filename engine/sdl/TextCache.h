#pragma once
// Texts rendered with SDL2_ttf into white textures (tinted when drawn), cached by text, pixel
// size, weight, wrap width and alignment. Fonts open once per pixel size.
//
// A text drawn at a changing size (a card's title while the ring turns) makes a texture per
// size, so the cache is bounded by its textures' bytes as well as their number; what the frame
// being drawn uses is never dropped.

#include <list>
#include <map>
#include <string>
#include <tuple>
#include <unordered_map>

#include "platform/Graphics.h"
#include "platform/Log.h"

struct SDL_Renderer;
struct SDL_Texture;
typedef struct _TTF_Font TTF_Font;

class TextCache {
 public:
  // `fontPath` and `boldFontPath` are TrueType files; a missing one is logged once and its
  // texts draw nothing.
  TextCache(SDL_Renderer* renderer, std::string fontPath, std::string boldFontPath, ILog& log,
            size_t maxEntries = 512, size_t maxBytes = size_t{8} << 20);
  ~TextCache();
  TextCache(const TextCache&) = delete;
  TextCache& operator=(const TextCache&) = delete;

  struct Rendered {
    SDL_Texture* texture = nullptr;
    int width = 0, height = 0;
  };
  // `wrapWidth` 0 breaks lines only at newlines. Null for empty text or when rendering fails.
  const Rendered* Get(const std::string& text, int pixelSize, bool bold, int wrapWidth,
                      TextAlign align);
  void EndFrame();
  size_t bytes() const { return bytes_; }
  size_t size() const { return entries_.size(); }

  // The size a text wanted at `pixelSize` is rendered at (and drawn scaled down from): sizes
  // up to 24 are their own, larger ones go up in steps of a tenth, so a text whose size keeps
  // changing (a card's name while the ring turns) is rendered, and its font opened, a few
  // times rather than every frame.
  static int RenderSize(int pixelSize);

  // The largest pixel size from `pixelSize` down to half of it at which `text`, wrapped at word
  // ends to `boxWidth`, fits a box of `boxWidth` x `boxHeight` pixels with no word broken
  // (a box side of 0 does not limit). When even half the size does not fit, `fits` is false
  // and the size is that half.
  struct Fit {
    int pixelSize = 0;
    bool fits = true;
  };
  Fit FitSize(const std::string& text, int pixelSize, bool bold, int boxWidth, int boxHeight);

  // The first of the usual font files that exists (assets' own font first).
  static std::string FindFont(const std::string& assetsRoot, bool bold);

 private:
  TTF_Font* Font(int pixelSize, bool bold);
  TTF_Font* Measurer(bool bold);
  static size_t BytesOf(const Rendered& rendered);
  using Key = std::tuple<std::string, int, bool, int, int>;
  struct KeyHash {
    size_t operator()(const Key& k) const;
  };
  struct Entry {
    Rendered rendered;
    std::list<Key>::iterator order;
    long lastFrame = 0;
  };

  SDL_Renderer* renderer_;
  std::string fontPath_, boldFontPath_;
  ILog& log_;
  size_t maxEntries_;
  size_t maxBytes_;
  size_t bytes_ = 0;
  long frame_ = 0;
  std::map<std::pair<int, bool>, TTF_Font*> fonts_;
  bool ttfReady_ = false;
  bool fontFailed_[2] = {false, false};
  std::unordered_map<Key, Entry, KeyHash> entries_;
  std::list<Key> recency_;  // most recent first
  std::unordered_map<Key, Fit, KeyHash> fits_;
  TTF_Font* measurers_[2] = {nullptr, nullptr};  // regular, bold; resized to measure
};
