#pragma once
// Draws the engine's scene tree: sprite renderers, UI images and texts, and particles, ordered
// by sorting order (plus their canvas's) and then by hierarchy order, projected through the
// main camera. Lists that scroll clip their content to their own rectangle.

#include <SDL.h>

#include <cstdint>
#include <optional>
#include <vector>

#include "engine/sdl/DrawnCopy.h"
#include "engine/sdl/PerspectiveCopy.h"
#include "engine/sdl/TextCache.h"
#include "engine/sdl/TextureCache.h"
#include "platform/Engine.h"
#include "platform/Particles.h"

class SceneRenderer {
 public:
  SceneRenderer(SDL_Renderer* renderer, TextureCache& textures, TextCache& texts, int width,
                int height);
  // Draws every visible element of `engine`'s loaded objects into the current render target,
  // over `background` when given. The background is left out when the first element drawn is
  // opaque and covers the whole screen (a dress-up scene's backdrop), which saves the software
  // renderer a full-screen fill.
  void Draw(const Engine& engine, std::optional<Color> background = std::nullopt);
  // Draws only `subjects` and what lies under them (a photo without the controls), the same way.
  void DrawOnly(const Engine& engine, const std::vector<const GameObject*>& subjects,
                std::optional<Color> background = std::nullopt);
  // A digest of everything Draw would show now (what, where, how): equal digests mean the frame
  // would come out the same, so it need not be drawn again.
  uint64_t Signature(const Engine& engine);
  // The logical screen's size and the pixels it is drawn at (the render target's size), after the
  // window changed shape. Elements are drawn at those pixels: a copy the layout puts 1:1 stays
  // 1:1 on every screen, and art and texts are made at the size they are seen.
  void SetScreen(int width, int height, int pixelWidth, int pixelHeight);
  // Drawn at the logical size itself (a photo, a test's screen).
  void SetScreenSize(int width, int height) { SetScreen(width, height, width, height); }
  struct Output {
    int width = 0, height = 0, pixelWidth = 0, pixelHeight = 0;
  };
  Output output() const { return {logicalWidth_, logicalHeight_, width_, height_}; }
  void SetScreen(const Output& o) { SetScreen(o.width, o.height, o.pixelWidth, o.pixelHeight); }
  // Elements drawn by the last Draw (after culling), for tests and the frame statistics.
  int drawnCount() const { return drawn_; }

  // How every text of `engine`'s loaded objects, shown or hidden, comes out when drawn, in
  // screen pixels (top-left origin): for the test that every text fits where it is shown.
  struct TextFit {
    const Text* text = nullptr;
    int wantedSize = 0, pixelSize = 0;  // the font's pixel size asked for and drawn at
    bool fits = true;                   // within its rectangle at the drawn size
    int lines = 1;                      // as wrapped
    float lineSkip = 0;                 // between lines at the size asked for
    SDL_FRect drawn{}, box{};           // the drawn text and its rectangle
    SDL_FRect ink{};                    // what its letters cover: its widest line across
    // What the text is drawn on: a sibling named after it with "Plate" or named "Plate", else
    // the image of its own object or the nearest one above it; null when it stands on the scene.
    const GameObject* plateObject = nullptr;
    SDL_FRect plate{};
  };
  std::vector<TextFit> FitTexts(const Engine& engine);

 private:
  enum class Kind { Sprite, Image, Text, Particles };
  struct Item {
    Kind kind = Kind::Sprite;
    int order = 0;
    int sequence = 0;
    float depth = 0;  // distance in front of a perspective camera; 0 under an orthographic one
    const Component* component = nullptr;
    float alpha = 1;
    float shade = 1;  // what the colours are multiplied by: less under a finger
    SDL_Rect clip{};
    bool clipped = false;
  };
  struct Quad {
    SDL_FPoint corners[4];  // screen pixels, top-left origin: local (x0,y0) (x1,y0) (x1,y1) (x0,y1)
    // What was projected (set by Project): a quad in perspective is drawn as a grid of it.
    const GameObject* object = nullptr;
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  };
  struct PlacedText {
    int wantedSize = 0, pixelSize = 0;
    bool fits = true;
    int lines = 1;
    float lineSkip = 0;
    float inkWidth = 0;  // local units
    const TextCache::Rendered* rendered = nullptr;
    Quad quad;   // where the rendered text goes
    Quad box{};  // its rectangle (unset for a text without one)
  };
  struct Context {
    int canvasOrder = 0;
    float alpha = 1;
    float shade = 1;
    bool clipped = false;
    SDL_Rect clip{};
    bool drawn = true;  // false outside the subjects of DrawOnly
  };

  void DrawItems(const Engine& engine, const std::vector<const GameObject*>* subjects,
                 std::optional<Color> background);
  void Collect(const GameObject& object, Context context);
  void Add(Kind kind, const Component& component, int order, const Context& context);
  Vector3 ToScreen(Vector3 world) const;
  // A point of the engine's screen (logical pixels, lower-left origin) in drawn pixels (top-left
  // origin).
  SDL_FPoint ToPixels(Vector3 screen) const;
  bool Project(const GameObject& object, float x0, float y0, float x1, float y1, Quad& quad) const;
  bool Visible(const Quad& quad, const Item& item) const;
  void DrawSpriteRenderer(const SpriteRenderer& sprite, const Item& item);
  void DrawImage(const Image& image, const Item& item);
  std::optional<PlacedText> PlaceText(const Text& text);
  void DrawText(const Text& text, const Item& item);
  void DrawParticles(const ParticleSystem& particles, const Item& item);
  // Draws `texture` (or a flat colour when null) over `quad`, showing the part u0..u1 (left to
  // right) and v0..v1 (bottom to top) of it.
  void DrawQuad(SDL_Texture* texture, const Quad& quad, float u0, float u1, float v0, float v1,
                Color color, float alpha);
  // A quad in perspective as a grid of small triangles, each projected: two large triangles
  // would map the texture unevenly (and the software renderer breaks up very large ones).
  bool DrawPerspectiveGrid(SDL_Texture* texture, const Quad& quad, float u0, float u1, float v0,
                           float v1, SDL_Color tint);
  void ApplyClip(const Item& item);
  // The part of the screen drawn on now (inside the clip rectangle when one is set).
  SDL_Rect Screen() const;
  void FillBackground();
  // A covering background's mirrored copies that fill a screen wider than the picture.
  void DrawBackdrop(const GameObject& object, const std::string& path, const Quad& quad,
                    Color color, float alpha);

  SDL_Renderer* renderer_;
  TextureCache& textures_;
  TextCache& texts_;
  PerspectiveCopy perspective_;
  ScaledCopy scaled_;
  int width_, height_;  // the pixels drawn
  int logicalWidth_, logicalHeight_;
  float scaleX_ = 1, scaleY_ = 1;  // drawn pixels per logical pixel
  const Camera* camera_ = nullptr;
  const Button* pressed_ = nullptr;  // drawn darker, with all it holds, while a finger is on it
  float shade_ = 1;                  // of the item being drawn
  std::vector<Item> items_;
  const std::vector<const GameObject*>* subjects_ = nullptr;  // of the running DrawOnly
  int drawn_ = 0;
  std::optional<Color> background_;  // still to be filled before the next quad
  bool clipSet_ = false;
  SDL_Rect clipNow_{};
};
