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
#include <vector>

#include "platform/Graphics.h"
#include "platform/Log.h"

#include <SDL.h>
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
  // SDL's software renderer draws: texts are made as streaming textures, whose pixels it keeps
  // readable (for Tinted, and for drawing in perspective by hand). Set before the first Get.
  void DrawInSoftware(bool software) { software_ = software; }
  // What to draw, untinted, for a text's `texture` drawn upright at `width` x `height` pixels
  // in `colour`, with the software renderer: a text drawn at one size in one colour for a few
  // frames running gets a copy with the colour in it at the size it is drawn (its own when
  // within a pixel and a half, as the renderer then copies it 1:1), which the renderer copies
  // instead of tinting and scaling on every draw. Counted in the bytes; it goes with its text
  // or after two seconds unused. Null: draw `texture` tinted, as before.
  SDL_Texture* Tinted(SDL_Texture* texture, SDL_Color colour, float width, float height);
  int tintedMade() const { return tintedMade_; }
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
    int lines = 1;     // as wrapped at that size
    int lineSkip = 0;  // from one line to the next at the size asked for (0: not measured)
    int width = 0;     // of the widest line at that size (0: not measured)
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
  struct TintedCopy {  // without a texture: a size and colour drawn lately, not copied yet
    SDL_Texture* texture = nullptr;
    Uint32 colour = 0;
    int width = 0, height = 0;
    long firstFrame = 0, lastFrame = 0;
  };
  struct Entry {
    Rendered rendered;
    std::list<Key>::iterator order;
    long lastFrame = 0;
    std::vector<TintedCopy> tinted;
  };
  void Forget(Entry& entry);
  void DropTinted(Entry& entry, long unusedSince);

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
  bool software_ = false;
  std::unordered_map<SDL_Texture*, Entry*> owners_;  // the entry of each text's texture
  size_t tintedThisFrame_ = 0;                       // pixels
  int tintedMade_ = 0;
};
