#include "engine/sdl/TextCache.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include "engine/sdl/DrawnCopy.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>

TextCache::TextCache(SDL_Renderer* renderer, std::string fontPath, std::string boldFontPath,
                     ILog& log, size_t maxEntries, size_t maxBytes)
    : renderer_(renderer),
      fontPath_(std::move(fontPath)),
      boldFontPath_(std::move(boldFontPath)),
      log_(log),
      maxEntries_(maxEntries),
      maxBytes_(maxBytes) {
  // TTF_Init counts its calls, so each cache balances its own.
  ttfReady_ = TTF_Init() == 0;
  if (!ttfReady_) log_.Error(std::string("Fonts unavailable: ") + TTF_GetError());
}

TextCache::~TextCache() {
  for (auto& [key, entry] : entries_) Forget(entry);
  for (auto& [key, font] : fonts_)
    if (font) TTF_CloseFont(font);
  for (TTF_Font* font : measurers_)
    if (font) TTF_CloseFont(font);
  if (ttfReady_) TTF_Quit();
}

size_t TextCache::KeyHash::operator()(const Key& k) const {
  size_t h = std::hash<std::string>()(std::get<0>(k));
  h = h * 31 + static_cast<size_t>(std::get<1>(k));
  h = h * 31 + static_cast<size_t>(std::get<2>(k));
  h = h * 31 + static_cast<size_t>(std::get<3>(k));
  return h * 31 + static_cast<size_t>(std::get<4>(k));
}

std::string TextCache::FindFont(const std::string& assetsRoot, bool bold) {
  const char* name = bold ? "DejaVuSans-Bold.ttf" : "DejaVuSans.ttf";
  for (std::string dir : {assetsRoot + "/fonts", std::string("/usr/share/fonts/truetype/dejavu")}) {
    std::string path = dir + "/" + name;
    std::error_code ec;
    if (std::filesystem::exists(path, ec)) return path;
  }
  return std::string("/usr/share/fonts/truetype/dejavu/") + name;
}

TTF_Font* TextCache::Font(int pixelSize, bool bold) {
  auto key = std::make_pair(pixelSize, bold);
  if (auto it = fonts_.find(key); it != fonts_.end()) return it->second;
  if (fontFailed_[bold]) return nullptr;
  const std::string& path = bold ? boldFontPath_ : fontPath_;
  TTF_Font* font = TTF_OpenFont(path.c_str(), pixelSize);
  if (!font) {
    log_.Error("Font could not be opened: " + path + " (" + TTF_GetError() + ")");
    fontFailed_[bold] = true;
    return nullptr;
  }
  fonts_.emplace(key, font);
  return font;
}

const TextCache::Rendered* TextCache::Get(const std::string& text, int pixelSize, bool bold,
                                          int wrapWidth, TextAlign align) {
  if (text.empty() || pixelSize < 2) return nullptr;
  Key key{text, pixelSize, bold, wrapWidth, static_cast<int>(align)};
  if (auto it = entries_.find(key); it != entries_.end()) {
    recency_.splice(recency_.begin(), recency_, it->second.order);
    it->second.lastFrame = frame_;
    return it->second.rendered.texture ? &it->second.rendered : nullptr;
  }
  Rendered rendered;
  if (TTF_Font* font = ttfReady_ ? Font(pixelSize, bold) : nullptr) {
    TTF_SetFontWrappedAlign(font, align == TextAlign::Left    ? TTF_WRAPPED_ALIGN_LEFT
                                  : align == TextAlign::Right ? TTF_WRAPPED_ALIGN_RIGHT
                                                              : TTF_WRAPPED_ALIGN_CENTER);
    SDL_Surface* s =
        TTF_RenderUTF8_Blended_Wrapped(font, text.c_str(), SDL_Color{255, 255, 255, 255},
                                       static_cast<Uint32>(std::max(0, wrapWidth)));
    if (s && software_) {
      rendered.texture =
          SDL_CreateTexture(renderer_, s->format->format, SDL_TEXTUREACCESS_STREAMING, s->w, s->h);
      if (rendered.texture && SDL_UpdateTexture(rendered.texture, nullptr, s->pixels, s->pitch)) {
        SDL_DestroyTexture(rendered.texture);
        rendered.texture = nullptr;
      }
    } else if (s) {
      rendered.texture = SDL_CreateTextureFromSurface(renderer_, s);
    }
    if (s) {
      rendered.width = s->w;
      rendered.height = s->h;
      SDL_FreeSurface(s);
      if (rendered.texture) SDL_SetTextureBlendMode(rendered.texture, SDL_BLENDMODE_BLEND);
    } else {
      log_.Warning("Text could not be rendered: \"" + text + "\" (" + TTF_GetError() + ")");
    }
  }
  recency_.push_front(key);
  auto& entry = entries_[key];
  entry = {rendered, recency_.begin(), frame_, {}};
  if (rendered.texture) owners_[rendered.texture] = &entry;
  bytes_ += BytesOf(rendered);
  return rendered.texture ? &entry.rendered : nullptr;
}

int TextCache::RenderSize(int pixelSize) {
  constexpr int kExact = 24;
  if (pixelSize <= kExact) return pixelSize;
  const double steps = std::ceil(std::log(pixelSize / double(kExact)) / std::log(1.1) - 1e-9);
  return std::max(pixelSize, static_cast<int>(std::lround(kExact * std::pow(1.1, steps))));
}

size_t TextCache::BytesOf(const Rendered& r) {
  return r.texture ? static_cast<size_t>(r.width) * static_cast<size_t>(r.height) * 4 : 0;
}

namespace {
// Lines of `text` wrapped at word ends to `width`, as the wrapped renderer lays them out, and the
// width of the widest; false when a word alone is wider.
bool WrappedLines(TTF_Font* font, const std::string& text, int width, int& lines, int& widest) {
  lines = 0;
  widest = 0;
  size_t start = 0;
  while (start <= text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    const std::string paragraph = text.substr(start, end - start);
    std::string line;
    int lineWidth = 0;
    int count = 1;
    size_t at = 0;
    while (at <= paragraph.size()) {
      size_t space = paragraph.find(' ', at);
      if (space == std::string::npos) space = paragraph.size();
      const std::string word = paragraph.substr(at, space - at);
      const std::string candidate = line.empty() ? word : line + " " + word;
      int w = 0, h = 0;
      TTF_SizeUTF8(font, candidate.c_str(), &w, &h);
      if (width > 0 && w > width) {
        int alone = 0;
        TTF_SizeUTF8(font, word.c_str(), &alone, &h);
        if (alone > width) return false;
        if (!line.empty()) ++count;
        widest = std::max(widest, lineWidth);
        line = word;
        lineWidth = alone;
      } else {
        line = candidate;
        lineWidth = w;
      }
      at = space + 1;
    }
    widest = std::max(widest, lineWidth);
    lines += count;
    start = end + 1;
  }
  return true;
}
}  // namespace

TTF_Font* TextCache::Measurer(bool bold) {
  TTF_Font*& font = measurers_[bold];
  if (!font) font = TTF_OpenFont((bold ? boldFontPath_ : fontPath_).c_str(), 32);
  return font;
}

TextCache::Fit TextCache::FitSize(const std::string& text, int pixelSize, bool bold, int boxWidth,
                                  int boxHeight) {
  Key key{text, pixelSize, bold, boxWidth, boxHeight};
  if (auto it = fits_.find(key); it != fits_.end()) return it->second;
  Fit fit{pixelSize, true};
  if (!text.empty() && ttfReady_ && (boxWidth > 0 || boxHeight > 0)) {
    const int smallest = std::max(2, pixelSize / 2);
    const int step = std::max(1, pixelSize / 32);
    fit.fits = false;
    // One font per weight is resized for measuring, rather than a font opened per size tried.
    TTF_Font* font = Font(pixelSize, bold) ? Measurer(bold) : nullptr;
    if (font && TTF_SetFontSize(font, pixelSize) == 0) fit.lineSkip = TTF_FontLineSkip(font);
    // A little narrower than the box: the renderer's own line breaking measures a little
    // differently, and a line it breaks once more no longer fits.
    const int measureWidth = boxWidth > 0 ? boxWidth - std::max(2, boxWidth / 40) : 0;
    // Sizes from the largest down: the first at which the text fits, wrapped or (`wrap` false)
    // on the lines it has. False when there is nothing to measure with.
    auto search = [&](bool wrap, int least) {
      for (int size = pixelSize; size >= least; size -= step) {
        if (!font || TTF_SetFontSize(font, size) != 0) return false;
        int lines = 0, widest = 0;
        fit.pixelSize = size;
        if (!WrappedLines(font, text, wrap ? measureWidth : 0, lines, widest)) continue;
        if (!wrap && measureWidth > 0 && widest > measureWidth) continue;
        if (boxHeight > 0 && lines * TTF_FontLineSkip(font) > boxHeight) continue;
        fit.fits = true;
        fit.lines = lines;
        fit.width = widest;
        return true;
      }
      return true;
    };
    // A box too low for two lines at the size asked for is made for one: its text shrinks on
    // its line rather than wrapping into two cramped ones, as long as it stays two thirds of its
    // size; beyond that it wraps after all.
    const bool oneLine = boxHeight > 0 && fit.lineSkip > 0 && boxHeight < 2 * fit.lineSkip;
    bool measured = !oneLine || search(false, std::max(smallest, (pixelSize * 2 + 2) / 3));
    if (measured && !fit.fits) measured = search(true, smallest);
    if (!measured) fit = {pixelSize, true, 1, 0, 0};  // nothing to measure with: draw as asked
  }
  if (fits_.size() > 4 * maxEntries_) fits_.clear();
  fits_.emplace(key, fit);
  return fit;
}

void TextCache::DropTinted(Entry& entry, long unusedSince) {
  std::erase_if(entry.tinted, [&](const TintedCopy& c) {
    if (c.lastFrame >= unusedSince) return false;
    if (c.texture) {
      bytes_ -= static_cast<size_t>(c.width) * c.height * 4;
      SDL_DestroyTexture(c.texture);
    }
    return true;
  });
}

void TextCache::Forget(Entry& entry) {
  DropTinted(entry, frame_ + 1);
  bytes_ -= BytesOf(entry.rendered);
  if (entry.rendered.texture) {
    owners_.erase(entry.rendered.texture);
    SDL_DestroyTexture(entry.rendered.texture);
  }
}

namespace {
constexpr long kSteadyFrames = 3;    // drawn alike this many frames running: copied
constexpr long kUnusedFrames = 120;  // a copy not drawn for this long goes
constexpr size_t kMostTinted = 4;    // sizes and colours of one text
constexpr size_t kTintedPixelsPerFrame = size_t{1} << 20;
constexpr float kSnap = 1.5f;  // the renderer copies a texture 1:1 when drawn this close to it
}  // namespace

SDL_Texture* TextCache::Tinted(SDL_Texture* texture, SDL_Color colour, float width, float height) {
  auto owner = owners_.find(texture);
  if (!software_ || owner == owners_.end()) return nullptr;
  Entry& e = *owner->second;
  const Rendered& r = e.rendered;
  const bool oneToOne = std::abs(width - r.width) < kSnap && std::abs(height - r.height) < kSnap;
  // The renderer drops the fractions of a size it scales to.
  const int w = oneToOne ? r.width : static_cast<int>(width);
  const int h = oneToOne ? r.height : static_cast<int>(height);
  const Uint32 rgb = Uint32{colour.r} << 16 | Uint32{colour.g} << 8 | colour.b;
  if ((oneToOne && rgb == 0xffffff) || w < 1 || h < 1 || w > r.width || h > r.height)
    return nullptr;  // nothing to gain, or drawn larger: scaled as it is
  auto it = std::find_if(e.tinted.begin(), e.tinted.end(), [&](const TintedCopy& c) {
    return c.colour == rgb && c.width == w && c.height == h;
  });
  if (it == e.tinted.end()) {
    // A size or colour seen once (a text growing as it comes in) is forgotten after a frame.
    std::erase_if(e.tinted,
                  [&](const TintedCopy& c) { return !c.texture && c.lastFrame < frame_ - 1; });
    e.tinted.push_back({nullptr, rgb, w, h, frame_, frame_});
    return nullptr;
  }
  if (it->lastFrame < frame_ - 1) it->firstFrame = frame_;
  it->lastFrame = frame_;
  if (it->texture) return it->texture;
  const size_t pixels = static_cast<size_t>(w) * h;
  const bool allowed = tintedThisFrame_ == 0 || tintedThisFrame_ + pixels <= kTintedPixelsPerFrame;
  const size_t copies = std::count_if(e.tinted.begin(), e.tinted.end(),
                                      [](const TintedCopy& c) { return c.texture; });
  if (frame_ - it->firstFrame + 1 < kSteadyFrames || !allowed || copies >= kMostTinted)
    return nullptr;
  it->texture = MakeDrawnCopy(renderer_, texture, w, h, {colour.r, colour.g, colour.b, 255});
  if (!it->texture) {
    e.tinted.erase(it);
    return nullptr;
  }
  bytes_ += pixels * 4;
  tintedThisFrame_ += pixels;
  ++tintedMade_;
  return it->texture;
}

void TextCache::EndFrame() {
  tintedThisFrame_ = 0;
  for (auto& [key, entry] : entries_)
    if (!entry.tinted.empty()) DropTinted(entry, frame_ - kUnusedFrames);
  while (!recency_.empty() && (entries_.size() > maxEntries_ || bytes_ > maxBytes_)) {
    auto it = entries_.find(recency_.back());
    if (it->second.lastFrame == frame_) break;  // the oldest was drawn now: so is every other
    Forget(it->second);
    entries_.erase(it);
    recency_.pop_back();
  }
  ++frame_;
}
