/*
 * Draws the engine's object tree through SDL in one pass per frame. Collect walks the hierarchy
 * and hands alpha, shade, clip and canvas order down by value, Add flattens what should be drawn
 * into items_, and DrawItems sorts that list and passes each item to the function for its kind.
 * Those functions turn local rectangles into pixel quads with Project and end in DrawQuad.
 * Signature reuses the walk to hash a frame, and FitTexts reuses PlaceText to measure texts;
 * neither draws. The helpers read camera_, shade_, the clip and the pending background from
 * members, so an entry point must set these first.
 */
#include "engine/sdl/SceneRenderer.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "platform/Particles.h"

namespace {
// In pixels: a quad whose edges are off the axes by less than this takes the plain copy path in
// DrawQuad.
constexpr float kAligned = 0.01f;
constexpr float kPressedShade = 0.72f;  // a pressed button and what it holds, darker

// Clamps before converting, because a float outside the range of Uint8 has no defined conversion;
// adding 0.5 rounds to nearest, so 0.72 gives 183.6 + 0.5, cut to 184.
Uint8 Byte(float v) {
  return static_cast<Uint8>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f);
}

float Distance(SDL_FPoint a, SDL_FPoint b) {
  return std::hypot(a.x - b.x, a.y - b.y);
}

// False means no overlap; Collect then writes an empty rectangle itself. Collect also passes the
// same rectangle as `a` and `out`.
bool Intersect(const SDL_Rect& a, const SDL_Rect& b, SDL_Rect& out) {
  return SDL_IntersectRect(&a, &b, &out) == SDL_TRUE;
}
}  // namespace

// The logical size and the pixel size start out equal; SetScreen gives them separately.
SceneRenderer::SceneRenderer(SDL_Renderer* renderer, TextureCache& textures, TextCache& texts,
                             int width, int height)
    : renderer_(renderer),
      textures_(textures),
      texts_(texts),
      perspective_(renderer),
      scaled_(renderer),
      width_(width),
      height_(height),
      logicalWidth_(width),
      logicalHeight_(height) {}

// Sides are held at 1 or more, so the divisions below never divide by zero. A logical 800 x 600
// shown on 1600 x 1200 pixels gives a scale of 2 both ways.
void SceneRenderer::SetScreen(int width, int height, int pixelWidth, int pixelHeight) {
  logicalWidth_ = std::max(1, width);
  logicalHeight_ = std::max(1, height);
  width_ = std::max(1, pixelWidth);
  height_ = std::max(1, pixelHeight);
  scaleX_ = static_cast<float>(width_) / logicalWidth_;
  scaleY_ = static_cast<float>(height_) / logicalHeight_;
}

void SceneRenderer::Draw(const Engine& engine, std::optional<Color> background) {
  DrawItems(engine, nullptr, background);
}

// A listed object is drawn with its whole subtree. Its ancestors are not drawn, but their alpha,
// shade, clip and canvas order still reach it.
void SceneRenderer::DrawOnly(const Engine& engine, const std::vector<const GameObject*>& subjects,
                             std::optional<Color> background) {
  DrawItems(engine, &subjects, background);
}

void SceneRenderer::DrawItems(const Engine& engine, const std::vector<const GameObject*>* subjects,
                              std::optional<Color> background) {
  // The background is only noted here, not painted. DrawQuad paints it just before the first thing
  // drawn, or drops it if that first picture hides the whole screen.
  background_ = background;
  camera_ = engine.MainCamera();
  pressed_ = engine.PressedButton();
  drawn_ = 0;
  items_.clear();
  subjects_ = subjects;
  Context top;
  // Without a subject list everything counts as drawn from the roots down; with one, Collect
  // switches this on at the listed objects.
  top.drawn = subjects == nullptr;
  for (const GameObject* root : engine.Roots()) Collect(*root, top);
  // Signature also runs Collect and does not set subjects_, so a list left here would filter its
  // walk; the pointer also refers to the caller's vector.
  subjects_ = nullptr;
  // In perspective, of two items with the same order the farther one is drawn first, so a card
  // turning away behind another never covers it; otherwise the hierarchy order decides.
  std::stable_sort(items_.begin(), items_.end(), [](const Item& a, const Item& b) {
    // Add sets a depth only under a perspective camera. Items of order 0 at depths 5 and 3 and one
    // of order 1 at depth 9 are drawn as 5, 3, 9.
    return a.order != b.order ? a.order < b.order : a.depth > b.depth;
  });
  // Brings clipSet_ and SDL's own clip into agreement, since ApplyClip skips SDL calls on the
  // strength of clipSet_.
  clipSet_ = false;
  SDL_RenderSetClipRect(renderer_, nullptr);
  for (const Item& item : items_) {
    ApplyClip(item);
    // DrawQuad reads the shade from the member, so it has to be set before the item is drawn.
    shade_ = item.shade;
    switch (item.kind) {
      case Kind::Sprite:
        DrawSpriteRenderer(static_cast<const SpriteRenderer&>(*item.component), item);
        break;
      case Kind::Image:
        DrawImage(static_cast<const Image&>(*item.component), item);
        break;
      case Kind::Text:
        DrawText(static_cast<const Text&>(*item.component), item);
        break;
      case Kind::Particles:
        DrawParticles(static_cast<const ParticleSystem&>(*item.component), item);
        break;
    }
  }
  shade_ = 1;
  SDL_RenderSetClipRect(renderer_, nullptr);
  FillBackground();  // nothing was drawn
  textures_.EndFrame();
  texts_.EndFrame();
}

namespace {
// A running hash: each byte is xored in and the value then multiplied, so the order of the Add
// calls matters as much as their content.
struct Digest {
  uint64_t value = 1469598103934665603ull;
  void Bytes(const void* data, size_t n) {
    const auto* p = static_cast<const unsigned char*>(data);
    for (size_t i = 0; i < n; ++i) value = (value ^ p[i]) * 1099511628211ull;
  }
  // Hashes the raw bytes, so it suits types without padding. An array binds by reference with its
  // full size: the four corners of a quad go in whole. A pointer counts by its address, not by
  // what it points to.
  template <class T>
  void Add(const T& v) {
    Bytes(&v, sizeof v);
  }
  void Add(const Color& c) { Add(std::array<float, 4>{c.r, c.g, c.b, c.a}); }
  // The length goes in first, so "ab" followed by "c" differs from "a" followed by "bc".
  void Add(const std::string& s) {
    Add(s.size());
    Bytes(s.data(), s.size());
  }
};
}  // namespace

// Hashes what a full Draw would show, so an unchanged scene can be recognised without drawing it.
// It overwrites camera_, pressed_ and items_, which DrawItems sets afresh. The items are hashed in
// hierarchy order, unsorted; a change of depth alone shows up through the projected corners.
uint64_t SceneRenderer::Signature(const Engine& engine) {
  camera_ = engine.MainCamera();
  pressed_ = engine.PressedButton();
  items_.clear();
  for (const GameObject* root : engine.Roots()) Collect(*root, Context{});
  Digest d;
  if (camera_) d.Add(camera_->background);
  for (const Item& item : items_) {
    d.Add(item.component);
    d.Add(item.order);
    d.Add(item.alpha);
    d.Add(item.shade);
    d.Add(item.clipped);
    if (item.clipped) d.Add(std::array<int, 4>{item.clip.x, item.clip.y, item.clip.w, item.clip.h});
    const GameObject& o = item.component->gameObject();
    Quad unit;  // the object's placement, as seen through the camera
    // The unit square catches position, rotation, scale and camera movement at once, but not the
    // object's size, which is why that is added separately. An object that cannot be projected
    // adds no corners.
    if (Project(o, 0, 0, 1, 1, unit)) d.Add(unit.corners);
    d.Add(o.size().x);
    d.Add(o.size().y);
    switch (item.kind) {
      case Kind::Sprite: {
        const auto& r = static_cast<const SpriteRenderer&>(*item.component);
        d.Add(r.sprite.path());
        d.Add(r.color);
        break;
      }
      case Kind::Image: {
        const auto& i = static_cast<const Image&>(*item.component);
        d.Add(i.sprite.path());
        d.Add(i.color);
        // The fill amount counts only while `filled` is set, so changing it on an ordinary image
        // leaves the hash alone.
        d.Add(std::array<float, 2>{i.filled ? i.fillAmount : 1.0f, i.preserveAspect ? 1.0f : 0.0f});
        break;
      }
      case Kind::Text: {
        const auto& t = static_cast<const Text&>(*item.component);
        d.Add(t.text);
        d.Add(t.color);
        d.Add(std::array<float, 3>{t.fontSize, static_cast<float>(t.alignment),
                                   t.bold ? 1.0f : 0.0f});
        break;
      }
      case Kind::Particles: {
        const auto& p = static_cast<const ParticleSystem&>(*item.component);
        d.Add(p.sprite.path());
        for (const ParticleSystem::Particle& particle : p.particles()) {
          d.Add(particle.position);
          d.Add(std::array<float, 2>{particle.size, particle.spin});
          d.Add(particle.color);
        }
        break;
      }
    }
  }
  return d.value;
}

// The context is a copy, so what an object changes reaches its descendants but not its siblings.
// An object's own components are added before its children's, which gives the hierarchy order the
// sort falls back on.
void SceneRenderer::Collect(const GameObject& object, Context context) {
  if (!object.activeSelf()) return;
  // Once a listed object is met the flag stays on below it. Unlisted objects are still walked,
  // because a subject may lie deeper.
  if (subjects_ && !context.drawn)
    context.drawn = std::find(subjects_->begin(), subjects_->end(), &object) != subjects_->end();
  // Alpha multiplies down the tree: 0.5 inside 0.5 gives 0.25.
  context.alpha *= object.alpha();
  if (context.alpha <= 0) return;  // a faded-out subtree draws nothing
  if (pressed_ && &pressed_->gameObject() == &object) context.shade *= kPressedShade;
  // Canvases are read in a loop of their own, so that a canvas also orders the components listed
  // before it on the same object. An inner canvas replaces the outer order instead of adding to
  // it.
  for (const auto& c : object.components()) {
    if (!c->enabled || !c->IsAlive()) continue;
    if (auto* canvas = dynamic_cast<const Canvas*>(c.get()))
      context.canvasOrder = canvas->sortingOrder;
  }
  for (const auto& c : object.components()) {
    if (!c->enabled || !c->IsAlive()) continue;
    const Component& comp = *c;
    if (auto* s = dynamic_cast<const SpriteRenderer*>(&comp))
      Add(Kind::Sprite, comp, s->sortingOrder, context);
    else if (auto* i = dynamic_cast<const Image*>(&comp))
      Add(Kind::Image, comp, i->sortingOrder, context);
    else if (auto* t = dynamic_cast<const Text*>(&comp))
      Add(Kind::Text, comp, t->sortingOrder, context);
    else if (auto* p = dynamic_cast<const ParticleSystem*>(&comp))
      Add(Kind::Particles, comp, p->sortingOrder, context);
  }
  // A scroll list shows its content only inside its own rectangle, and so does a mask.
  const auto* list = object.GetComponent<ScrollList>();
  const auto* mask = object.GetComponent<RectMask>();
  // This comes after the object's own components were added, so its rectangle limits only its
  // children; its own image keeps the clip inherited from above.
  if ((list && list->enabled) || (mask && mask->enabled)) {
    Vector2 size = object.size();
    Quad q;
    // If a corner lies behind the camera there is no usable rectangle, and the children keep the
    // inherited clip.
    if (Project(object, -size.x / 2, -size.y / 2, size.x / 2, size.y / 2, q)) {
      float minX = q.corners[0].x, maxX = minX, minY = q.corners[0].y, maxY = minY;
      for (const SDL_FPoint& p : q.corners) {
        minX = std::min(minX, p.x), maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y), maxY = std::max(maxY, p.y);
      }
      // The clip is the upright box around the four corners, widened to whole pixels: from 10.4 to
      // 20.2 it starts at 10 with width ceil(10.2) = 11, so partly covered pixels stay visible. A
      // turned mask therefore clips to its bounding box.
      SDL_Rect own{static_cast<int>(std::floor(minX)), static_cast<int>(std::floor(minY)),
                   static_cast<int>(std::ceil(maxX - std::floor(minX))),
                   static_cast<int>(std::ceil(maxY - std::floor(minY)))};
      if (context.clipped) {
        // Nested clips shrink to their overlap. Without one the rectangle becomes empty while
        // `clipped` stays true, so it is not mistaken for having no clip.
        if (!Intersect(context.clip, own, context.clip)) context.clip = SDL_Rect{0, 0, 0, 0};
      } else {
        context.clip = own;
      }
      context.clipped = true;
    }
  }
  for (const GameObject* child : object.children()) Collect(*child, context);
}

// Items not to be drawn stop here, after Collect has already applied their effect on the context.
void SceneRenderer::Add(Kind kind, const Component& component, int order, const Context& context) {
  if (!context.drawn) return;
  Item item;
  item.kind = kind;
  // The canvas order is an offset: a sprite of order 2 in a canvas of order 10 sorts at 12.
  item.order = order + context.canvasOrder;
  item.sequence = static_cast<int>(items_.size());
  if (camera_ && !camera_->orthographic) {
    // A text sorts at the depth of the sprite it is written on (its nearest ancestor with a
    // sprite renderer), after it: a tilted card's name stays on its card however it turns.
    const GameObject* at = &component.gameObject();
    if (kind == Kind::Text)
      for (const GameObject* o = at->parent(); o; o = o->parent())
        if (o->GetComponent<SpriteRenderer>()) {
          // The text now has exactly the sprite's depth, and a parent is collected before its
          // children, so with equal orders the stable sort keeps the text after the sprite.
          at = o;
          break;
        }
    item.depth = ToScreen(at->position()).z;
  }
  item.component = &component;
  item.alpha = context.alpha;
  item.shade = context.shade;
  item.clipped = context.clipped;
  item.clip = context.clip;
  items_.push_back(item);
}

Vector3 SceneRenderer::ToScreen(Vector3 world) const {
  // Without a camera the engine lays canvases out in screen pixels.
  return camera_ ? camera_->WorldToScreenPoint(world) : world;
}

// The flip happens in logical units, before scaling: with a logical height of 600 and a scale of
// 2, y = 100 becomes (600 - 100) * 2 = 1000.
SDL_FPoint SceneRenderer::ToPixels(Vector3 screen) const {
  // The engine's screen has a lower-left origin; SDL's a top-left one.
  return {screen.x * scaleX_, (static_cast<float>(logicalHeight_) - screen.y) * scaleY_};
}

// Corners run lower left, lower right, upper right, upper left in local space; callers rely on
// this when they take 0 to 1 as the width and 0 to 3 as the height. One corner at or before the
// near plane rejects the whole quad, and `quad` may then be partly written, so it must not be used
// after false.
bool SceneRenderer::Project(const GameObject& object, float x0, float y0, float x1, float y1,
                            Quad& quad) const {
  const Vector3 local[4] = {{x0, y0, 0}, {x1, y0, 0}, {x1, y1, 0}, {x0, y1, 0}};
  for (int i = 0; i < 4; ++i) {
    Vector3 s = ToScreen(object.TransformPoint(local[i]));
    if (camera_ && !camera_->orthographic && s.z <= camera_->nearClip) return false;  // behind
    quad.corners[i] = ToPixels(s);
  }
  // The object and local rectangle are kept so that DrawPerspectiveGrid can project points between
  // the corners.
  quad.object = &object;
  quad.x0 = x0, quad.y0 = y0, quad.x1 = x1, quad.y1 = y1;
  return true;
}

// Compares the quad's bounding box with the screen, narrowed by the item's clip. Merely touching
// an edge does not count as visible, while a turned quad may pass though only its box overlaps.
bool SceneRenderer::Visible(const Quad& quad, const Item& item) const {
  float minX = quad.corners[0].x, maxX = minX, minY = quad.corners[0].y, maxY = minY;
  for (const SDL_FPoint& p : quad.corners) {
    minX = std::min(minX, p.x), maxX = std::max(maxX, p.x);
    minY = std::min(minY, p.y), maxY = std::max(maxY, p.y);
  }
  float left = 0, top = 0, right = static_cast<float>(width_), bottom = static_cast<float>(height_);
  if (item.clipped) {
    left = std::max(left, static_cast<float>(item.clip.x));
    top = std::max(top, static_cast<float>(item.clip.y));
    right = std::min(right, static_cast<float>(item.clip.x + item.clip.w));
    bottom = std::min(bottom, static_cast<float>(item.clip.y + item.clip.h));
  }
  return maxX > left && minX < right && maxY > top && minY < bottom;
}

// Calls SDL only when the clip changes. clipSet_ and clipNow_ mirror what SDL was last told, and
// Screen and DrawQuad read them too.
void SceneRenderer::ApplyClip(const Item& item) {
  if (!item.clipped) {
    if (clipSet_) SDL_RenderSetClipRect(renderer_, nullptr);
    clipSet_ = false;
    return;
  }
  if (clipSet_ && SDL_RectEquals(&clipNow_, &item.clip)) return;
  clipNow_ = item.clip;
  clipSet_ = true;
  SDL_RenderSetClipRect(renderer_, &clipNow_);
}

// The pixels that may be written now: the screen cut by the current clip, or an empty rectangle if
// they do not meet.
SDL_Rect SceneRenderer::Screen() const {
  SDL_Rect screen{0, 0, width_, height_}, shown = screen;
  if (clipSet_ && !SDL_IntersectRect(&screen, &clipNow_, &shown)) return SDL_Rect{0, 0, 0, 0};
  return shown;
}

// Paints the pending background at most once per frame. It has to run before each real drawing,
// since it covers the whole screen.
void SceneRenderer::FillBackground() {
  if (!background_) return;
  const Color c = *background_;
  // Cleared before painting, so later calls return at once.
  background_.reset();
  SDL_Rect clip;
  SDL_RenderGetClipRect(renderer_, &clip);
  const bool clipped = clipSet_;
  // The first item drawn may be clipped, but the background must fill the whole screen, so the
  // clip is lifted and then put back.
  if (clipped) SDL_RenderSetClipRect(renderer_, nullptr);
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);  // opaque: nothing to blend with
  SDL_SetRenderDrawColor(renderer_, Byte(c.r), Byte(c.g), Byte(c.b), 255);
  SDL_Rect all{0, 0, width_, height_};
  SDL_RenderFillRect(renderer_, &all);
  // DrawQuad fills plain rectangles without setting a blend mode, so blending must be back on for
  // translucent ones.
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
  if (clipped) SDL_RenderSetClipRect(renderer_, &clipNow_);
}

void SceneRenderer::DrawSpriteRenderer(const SpriteRenderer& r, const Item& item) {
  if (!r.sprite) return;
  const SpriteData& d = r.sprite.data();
  // The pivot is a fraction of the size that lands on the object's origin: a 2 x 4 sprite with
  // pivot (0.5, 0) spans x from -1 to 1 and y from 0 to 4.
  float x0 = -d.pivot.x * d.size.x, y0 = -d.pivot.y * d.size.y;
  Quad q;
  if (!Project(r.gameObject(), x0, y0, x0 + d.size.x, y0 + d.size.y, q) || !Visible(q, item))
    return;
  DrawBackdrop(r.gameObject(), d.path, q, r.color, item.alpha);
  // The texture is requested for the size the quad has on screen, measured along its lower and
  // left edges.
  SDL_Texture* t = textures_.Get(d.path, Distance(q.corners[0], q.corners[1]),
                                 Distance(q.corners[0], q.corners[3]));
  if (t) DrawQuad(t, q, 0, 1, 0, 1, r.color, item.alpha);
}

void SceneRenderer::DrawImage(const Image& image, const Item& item) {
  const GameObject& o = image.gameObject();
  Vector2 size = o.size();
  // An object with a zero side takes the sprite's own size.
  if ((size.x == 0 || size.y == 0) && image.sprite) size = image.sprite->size;
  float w = size.x, h = size.y;
  if (image.sprite && image.preserveAspect && image.sprite->size.x > 0 &&
      image.sprite->size.y > 0) {
    // Fits the picture inside the rectangle: a square sprite in 200 x 100 has aspect 1, and 200 /
    // 100 is greater, so the width drops to 100. The height cannot be zero here, since a zero side
    // was replaced by the sprite's positive size.
    float aspect = image.sprite->size.x / image.sprite->size.y;
    if (w / h > aspect)
      w = h * aspect;
    else
      h = w / aspect;
  }
  float fill = image.filled ? std::clamp(image.fillAmount, 0.0f, 1.0f) : 1.0f;
  // An empty fill also has to leave here because the width is divided by `fill` below.
  if (fill <= 0 || w == 0 || h == 0) return;
  float x0 = -w / 2, y0 = -h / 2;
  Quad q;
  // The fill grows from the left. Quad and texture are cut at the same fraction, so the picture is
  // revealed and not squeezed.
  if (!Project(o, x0, y0, x0 + w * fill, y0 + h, q) || !Visible(q, item)) return;
  if (!image.sprite) {
    DrawQuad(nullptr, q, 0, fill, 0, 1, image.color, item.alpha);
    return;
  }
  if (fill == 1) DrawBackdrop(o, image.sprite.path(), q, image.color, item.alpha);
  // Size the texture by the whole image, not the filled part, so filling never re-rasterises.
  float wholeWidth = Distance(q.corners[0], q.corners[1]) / fill;
  // A quarter-filled bar 50 pixels wide asks for 50 / 0.25 = 200 pixels, the same as when it is
  // full.
  if (SDL_Texture* t =
          textures_.Get(image.sprite.path(), wholeWidth, Distance(q.corners[0], q.corners[3])))
    DrawQuad(t, q, 0, fill, 0, 1, image.color, item.alpha);
}

// Serves both DrawText and FitTexts, so what is measured is what is drawn. It moves between three
// units: local units, screen pixels (pxX and pxY per local unit) and the pixels the text is
// rendered at (`down` screen pixels each).
std::optional<SceneRenderer::PlacedText> SceneRenderer::PlaceText(const Text& text) {
  if (text.text.empty()) return std::nullopt;
  const GameObject& o = text.gameObject();
  Quad unit;
  if (!Project(o, 0, 0, 1, 1, unit)) return std::nullopt;
  float pxX = Distance(unit.corners[0], unit.corners[1]);
  float pxY = Distance(unit.corners[0], unit.corners[3]);
  // A text scaled to almost nothing or seen edge-on has no readable size, and the sizes below are
  // divided by these factors.
  if (pxX < 1e-4f || pxY < 1e-4f) return std::nullopt;
  PlacedText placed;
  placed.wantedSize = static_cast<int>(std::lround(text.fontSize * pxY));
  // An unplaced canvas, not a text anyone could read.
  if (placed.wantedSize > 2 * height_) return std::nullopt;
  const Vector2 box = o.size();
  // Rendered a little larger and drawn scaled down (a text whose size keeps changing is not
  // rendered anew every frame); longer texts (other languages) shrink until they fit their
  // rectangle, wrapped at word ends, measured at the size they are rendered at.
  const int renderSize = TextCache::RenderSize(placed.wantedSize);
  const float down =
      placed.wantedSize > 0 ? static_cast<float>(placed.wantedSize) / renderSize : 1.0f;
  // The box is converted to render pixels: a text wanted at 30 and rendered at 40 has `down` 0.75,
  // so a box 300 screen pixels wide wraps at 400.
  const int wrap = box.x > 0 ? static_cast<int>(box.x * pxX / down) : 0;
  const TextCache::Fit fit = texts_.FitSize(text.text, renderSize, text.bold, wrap,
                                            box.y > 0 ? static_cast<int>(box.y * pxY / down) : 0);
  // Scaled back to screen pixels, so that it can be compared with wantedSize.
  placed.pixelSize = static_cast<int>(std::lround(fit.pixelSize * down));
  placed.fits = fit.fits;
  placed.lines = fit.lines;
  placed.lineSkip = static_cast<float>(fit.lineSkip) * down;
  placed.rendered = texts_.Get(text.text, fit.pixelSize, text.bold, wrap, text.alignment);
  if (!placed.rendered) return std::nullopt;
  // Back to local units: 400 rendered pixels at `down` 0.75 and 1.5 pixels per unit are 200 units.
  const float w = placed.rendered->width * down / pxX, h = placed.rendered->height * down / pxY;
  // Centred unless a box with a width gives the left or right alignment an edge to hold to;
  // vertically the text is always centred on the object.
  float x0 = -w / 2;
  if (box.x > 0 && text.alignment == TextAlign::Left) x0 = -box.x / 2;
  if (box.x > 0 && text.alignment == TextAlign::Right) x0 = box.x / 2 - w;
  if (!Project(o, x0, -h / 2, x0 + w, h / 2, placed.quad)) return std::nullopt;
  // The widest extent of the lines themselves, never more than the texture; without a measured
  // width the whole texture counts.
  placed.inkWidth = fit.width > 0 ? std::min(w, fit.width * down / pxX) : w;
  if (box.x > 0 && box.y > 0 &&
      !Project(o, -box.x / 2, -box.y / 2, box.x / 2, box.y / 2, placed.box))
    return std::nullopt;
  return placed;
}

void SceneRenderer::DrawText(const Text& text, const Item& item) {
  const std::optional<PlacedText> placed = PlaceText(text);
  if (!placed || !Visible(placed->quad, item)) return;
  // The cached text is requested without a colour; the colour is applied here as the quad's tint.
  DrawQuad(placed->rendered->texture, placed->quad, 0, 1, 0, 1, text.color, item.alpha);
}

namespace {
SDL_FRect BoundsOf(const SDL_FPoint (&corners)[4]) {
  float minX = corners[0].x, maxX = minX, minY = corners[0].y, maxY = minY;
  for (const SDL_FPoint& p : corners) {
    minX = std::min(minX, p.x), maxX = std::max(maxX, p.x);
    minY = std::min(minY, p.y), maxY = std::max(maxY, p.y);
  }
  return {minX, minY, maxX - minX, maxY - minY};
}

// What a text is drawn on: a sibling named after it with "Plate" (the part of an art that
// carries it, such as a pill painted into an ad), else one named "Plate" (a strip drawn beside
// the texts it carries), else its own object's image or the nearest one above it that its centre
// lies on (a caption below an icon is not on the icon).
const GameObject* PlateOf(const GameObject& object) {
  if (const GameObject* parent = object.parent()) {
    // The names form the outer loop, so a sibling named after the text wins over a plain "Plate"
    // even if it stands later in the list.
    for (const std::string& name : {object.name() + "Plate", std::string("Plate")})
      for (const GameObject* sibling : parent->children())
        if (sibling != &object && sibling->name() == name) return sibling;
  }
  for (const GameObject* o = &object; o; o = o->parent()) {
    if (!o->GetComponent<Image>()) continue;
    // The text's origin is taken into the candidate's local space, so rotation and scale are
    // accounted for. For the text's own object it is (0, 0), which always lies inside.
    const Vector3 centre = o->InverseTransformPoint(object.TransformPoint({0, 0, 0}));
    const Vector2 size = o->size();
    if (std::abs(centre.x) <= size.x / 2 && std::abs(centre.y) <= size.y / 2) return o;
  }
  return nullptr;
}
}  // namespace

// Measures every text that can be placed, without drawing. Unlike Collect it does not look at
// active state or alpha, so hidden texts are reported too.
std::vector<SceneRenderer::TextFit> SceneRenderer::FitTexts(const Engine& engine) {
  camera_ = engine.MainCamera();
  std::vector<TextFit> out;
  std::vector<const GameObject*> stack(engine.Roots().rbegin(), engine.Roots().rend());
  // A depth-first walk with its own stack. Roots and children are pushed in reverse, so they come
  // off in hierarchy order.
  while (!stack.empty()) {
    const GameObject* o = stack.back();
    stack.pop_back();
    for (auto it = o->children().rbegin(); it != o->children().rend(); ++it) stack.push_back(*it);
    const Text* text = o->GetComponent<Text>();
    if (!text) continue;
    const std::optional<PlacedText> placed = PlaceText(*text);
    if (!placed) continue;
    TextFit fit;
    fit.text = text;
    fit.wantedSize = placed->wantedSize;
    fit.pixelSize = placed->pixelSize;
    fit.fits = placed->fits;
    fit.lines = placed->lines;
    fit.lineSkip = placed->lineSkip;
    fit.drawn = BoundsOf(placed->quad.corners);
    {
      // The lines stand in the drawn texture as the text is aligned.
      const Quad& q = placed->quad;
      // In a texture 200 wide with 120 of ink, centred lines start 40 in; left-aligned ones start
      // at x0 and right-aligned ones end at x1.
      const float local = q.x1 - q.x0, ink = placed->inkWidth;
      float from = q.x0 + (local - ink) / 2;
      if (text->alignment == TextAlign::Left) from = q.x0;
      if (text->alignment == TextAlign::Right) from = q.x1 - ink;
      Quad inked;
      fit.ink =
          Project(*o, from, q.y0, from + ink, q.y1, inked) ? BoundsOf(inked.corners) : fit.drawn;
    }
    fit.box = BoundsOf(placed->box.corners);
    if (const GameObject* plate = PlateOf(*o)) {
      Vector2 size = plate->size();
      // A picture that keeps its aspect shows in the middle of its rectangle.
      if (const Image* image = plate->GetComponent<Image>();
          image && image->preserveAspect && image->sprite && size.x > 0 && size.y > 0) {
        const Vector2 art = image->sprite->size;
        if (art.x > 0 && art.y > 0) {
          // The smaller ratio makes the whole picture fit: 50 x 50 art in 200 x 100 gives min(4,
          // 2) = 2, a plate of 100 x 100.
          const float k = std::min(size.x / art.x, size.y / art.y);
          size = art * k;
        }
      }
      Quad q;
      if (size.x > 0 && size.y > 0 &&
          Project(*plate, -size.x / 2, -size.y / 2, size.x / 2, size.y / 2, q)) {
        fit.plate = BoundsOf(q.corners);
        fit.plateObject = plate;
      }
    }
    out.push_back(fit);
  }
  return out;
}

// Applies only to an object whose enabled Anchor asks for both cover and backdrop. The callers run
// it before drawing the picture itself.
void SceneRenderer::DrawBackdrop(const GameObject& object, const std::string& path,
                                 const Quad& quad, Color color, float alpha) {
  const Anchor* anchor = object.GetComponent<Anchor>();
  if (!anchor || !anchor->cover || !anchor->backdrop || !anchor->enabled) return;
  float minX = quad.corners[0].x, maxX = minX;
  for (const SDL_FPoint& p : quad.corners) minX = std::min(minX, p.x), maxX = std::max(maxX, p.x);
  const float w = maxX - minX;
  // Nothing to fill if the picture already reaches both sides. Requiring a width above one pixel
  // also keeps the number of copies below bounded.
  if (w <= 1 || (minX <= 0 && maxX >= static_cast<float>(width_))) return;
  SDL_Texture* t = textures_.Get(path, w, Distance(quad.corners[0], quad.corners[3]));
  if (!t) return;
  // The picture goes on beside itself, each copy turned about the edge it shares with the next,
  // so the background runs on to the screen's sides without a seam.
  for (int k = 1; minX - (k - 1) * w > 0 || maxX + (k - 1) * w < static_cast<float>(width_); ++k)
    for (int side : {-1, 1}) {
      // On a screen 1000 wide, a picture from 300 to 700 gets copies at -100 to 300 and 700 to
      // 1100; for k = 2 both sides are already reached and the loop ends.
      Quad copy = quad;
      for (SDL_FPoint& p : copy.corners) p.x += side * k * w;
      // Odd copies are mirrored by swapping their left and right corners, which DrawQuad sees as a
      // horizontal flip. Even copies have been turned twice and look like the original.
      if (k % 2 == 1) {
        std::swap(copy.corners[0], copy.corners[1]);
        std::swap(copy.corners[2], copy.corners[3]);
      }
      DrawQuad(t, copy, 0, 1, 0, 1, color, alpha);
    }
}

void SceneRenderer::DrawParticles(const ParticleSystem& system, const Item& item) {
  if (system.particles().empty()) return;
  const Quaternion camRotation = camera_ ? camera_->gameObject().rotation() : Quaternion{};
  // Particles are squares spanned by the camera's right and up axes, so they face it however it
  // turns; without a camera they lie in the world's x-y plane.
  const Vector3 right = camRotation.Rotate({1, 0, 0}), up = camRotation.Rotate({0, 1, 0});
  for (const ParticleSystem::Particle& p : system.particles()) {
    float half = p.size / 2, c = std::cos(p.spin * 3.14159265f / 180),
          s = std::sin(p.spin * 3.14159265f / 180);
    const float offsets[4][2] = {{-half, -half}, {half, -half}, {half, half}, {-half, half}};
    Quad q;
    bool inFront = true;
    for (int i = 0; i < 4; ++i) {
      // The spin, in degrees, turns each corner within the square's own plane before it is placed
      // in the world.
      float x = offsets[i][0] * c - offsets[i][1] * s, y = offsets[i][0] * s + offsets[i][1] * c;
      Vector3 sp = ToScreen(p.position + right * x + up * y);
      // One corner at or before the near plane drops the whole particle, as Project does for
      // objects.
      if (camera_ && !camera_->orthographic && sp.z <= camera_->nearClip) inFront = false;
      q.corners[i] = ToPixels(sp);
    }
    if (!inFront || !Visible(q, item)) continue;
    float px = Distance(q.corners[0], q.corners[1]);
    SDL_Texture* t =
        system.sprite ? textures_.Get(system.sprite.path(), px, px) : textures_.SoftDot();
    if (t) DrawQuad(t, q, 0, 1, 0, 1, p.color, item.alpha);
  }
}

// The last step for everything drawn. u runs left to right and v from the bottom up, while texture
// rows run down, hence the 1 - v below. Upright quads are copied as rectangles; turned or
// perspective ones are mapped or drawn as triangles. Tint combines the colour with the button
// shade and the inherited alpha.
void SceneRenderer::DrawQuad(SDL_Texture* texture, const Quad& q, float u0, float u1, float v0,
                             float v1, Color color, float alpha) {
  const SDL_FPoint* c = q.corners;
  SDL_Color tint{Byte(color.r * shade_), Byte(color.g * shade_), Byte(color.b * shade_),
                 Byte(color.a * alpha)};
  // Leaving before anything else keeps the background pending, so an invisible first item does not
  // force it to be painted.
  if (tint.a == 0 || (texture && textures_.IsClear(texture))) return;
  ++drawn_;
  bool aligned = std::abs(c[0].y - c[1].y) < kAligned && std::abs(c[2].y - c[3].y) < kAligned &&
                 std::abs(c[0].x - c[3].x) < kAligned && std::abs(c[1].x - c[2].x) < kAligned;
  if (aligned) {
    // Mirrored quads have their corners swapped, so the rectangle comes from minimum and absolute
    // difference, and the mirroring is kept in the flip flags.
    SDL_FRect dst{std::min(c[0].x, c[1].x), std::min(c[0].y, c[3].y), std::abs(c[1].x - c[0].x),
                  std::abs(c[3].y - c[0].y)};
    if (!texture) {
      // Must precede the colour call, because FillBackground changes the renderer's draw colour.
      FillBackground();
      SDL_SetRenderDrawColor(renderer_, tint.r, tint.g, tint.b, tint.a);
      SDL_RenderFillRectF(renderer_, &dst);
      return;
    }
    int flip = SDL_FLIP_NONE;
    if (c[1].x < c[0].x) flip |= SDL_FLIP_HORIZONTAL;
    if (c[3].y > c[0].y) flip |= SDL_FLIP_VERTICAL;  // local up points down the screen
    // Only a complete picture may be exchanged for a copy made at the drawn size; a partial one is
    // cut out of the original by `src`.
    const bool whole = u0 == 0 && u1 == 1 && v0 == 0 && v1 == 1;
    int tw = 0, th = 0;
    SDL_QueryTexture(texture, nullptr, nullptr, &tw, &th);
    SDL_Texture* atSize = texture;
    if (whole) {
      atSize = textures_.AtDrawnSize(texture, dst.w, dst.h);
      if (SDL_Texture* tinted =
              atSize == texture ? texts_.Tinted(texture, tint, dst.w, dst.h) : nullptr) {
        atSize = tinted;
        // Left in place, the colour would be multiplied in a second time. The alpha is not reset
        // and still applies.
        tint.r = tint.g = tint.b = 255;  // the colour is in the copy
      }
    }
    int cw = tw, ch = th;
    if (atSize != texture) SDL_QueryTexture(atSize, nullptr, nullptr, &cw, &ch);
    texture = atSize;
    const bool copied = cw != tw || ch != th;
    if (copied) {
      // A copy made at the size the renderer scales to, placed where it puts the scaled
      // picture (both drop the fractions): the same pixels, without the scaling.
      dst = {std::trunc(dst.x), std::trunc(dst.y), std::trunc(dst.w), std::trunc(dst.h)};
      // `src` below is measured in pixels of the texture actually used, so the size must follow
      // the exchange.
      tw = cw, th = ch;
    }
    // A texture made at the drawn size is placed on whole pixels, so it is copied, not scaled.
    if (whole && !copied && std::abs(dst.w - tw) < 1.5f && std::abs(dst.h - th) < 1.5f) {
      // The centre is kept: 100.6 wide at x = 10 with a texture of 101 gives round(10 - 0.2) = 10
      // and a width of 101.
      dst = {std::round(dst.x + (dst.w - tw) / 2), std::round(dst.y + (dst.h - th) / 2),
             static_cast<float>(tw), static_cast<float>(th)};
    }
    // A quarter fill of a 200-pixel texture copies columns 0 to 50. At least one pixel is taken,
    // so a very thin fill still shows something.
    SDL_Rect src{static_cast<int>(std::lround(u0 * tw)),
                 static_cast<int>(std::lround((1 - v1) * th)),
                 std::max(1, static_cast<int>(std::lround((u1 - u0) * tw))),
                 std::max(1, static_cast<int>(std::lround((v1 - v0) * th)))};
    const bool opaque = tint.a == 255 && textures_.IsOpaque(texture);
    if (background_) {
      // Under a clip even a picture larger than the screen leaves parts uncovered, so the
      // background may be dropped only when no clip is set.
      const bool coversScreen = opaque && !clipSet_ && dst.x <= 0 && dst.y <= 0 &&
                                dst.x + dst.w >= width_ && dst.y + dst.h >= height_;
      if (coversScreen)
        background_.reset();
      else
        FillBackground();
    }
    // These settings stay on the texture, which may be drawn again with another colour, so they
    // are set anew for every copy.
    SDL_SetTextureColorMod(texture, tint.r, tint.g, tint.b);
    SDL_SetTextureAlphaMod(texture, tint.a);
    SDL_SetTextureBlendMode(texture, opaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    // The software renderer's plain copy is much faster; it keeps the whole pixels of `dst`.
    const SDL_Rect pixels{static_cast<int>(dst.x), static_cast<int>(dst.y), static_cast<int>(dst.w),
                          static_cast<int>(dst.h)};
    // Tried only for unmirrored copies that really change size; if it declines, SDL does the
    // scaling.
    if (flip == SDL_FLIP_NONE && (pixels.w != src.w || pixels.h != src.h) &&
        scaled_.Draw(texture, src, pixels))
      return;
    if (flip == SDL_FLIP_NONE)
      SDL_RenderCopyF(renderer_, texture, &src, &dst);
    else
      SDL_RenderCopyExF(renderer_, texture, &src, &dst, 0, nullptr,
                        static_cast<SDL_RendererFlip>(flip));
    return;
  }
  // Turned or in perspective: mapped by hand where the software renderer draws (its triangles
  // cost several times as much), else textured triangles.
  FillBackground();
  if (texture && perspective_.Draw(texture, u0, u1, 1 - v0, 1 - v1, q.corners, Screen(), tint))
    return;
  // The vertices carry the tint, so modulation left by an earlier aligned copy must be cleared or
  // the colour would be applied twice.
  if (texture) {
    SDL_SetTextureColorMod(texture, 255, 255, 255);
    SDL_SetTextureAlphaMod(texture, 255);
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
  }
  if (DrawPerspectiveGrid(texture, q, u0, u1, v0, v1, tint)) return;
  // In corner order: the two lower corners take 1 - v0, the bottom row of the texture when v0 is
  // 0.
  const float u[4] = {u0, u1, u1, u0};
  const float v[4] = {1 - v0, 1 - v0, 1 - v1, 1 - v1};
  SDL_Vertex vertices[4];
  for (int i = 0; i < 4; ++i) vertices[i] = SDL_Vertex{c[i], tint, SDL_FPoint{u[i], v[i]}};
  // Two triangles that share the diagonal from corner 0 to corner 2.
  static const int indices[6] = {0, 1, 2, 0, 2, 3};
  SDL_RenderGeometry(renderer_, texture, vertices, 4, indices, 6);
}

// SDL interpolates texture coordinates linearly on screen within a triangle, which bends a tilted
// picture along its diagonal. Projecting an 8 x 8 grid of local points keeps that error small
// within each cell. Returns false, with nothing drawn, when the grid does not apply.
bool SceneRenderer::DrawPerspectiveGrid(SDL_Texture* texture, const Quad& q, float u0, float u1,
                                        float v0, float v1, SDL_Color tint) {
  // Without an object there is no local rectangle to divide, and an orthographic view has no
  // foreshortening to correct; the caller then draws two triangles.
  if (!q.object || !camera_ || camera_->orthographic) return false;
  constexpr int kCells = 8;
  constexpr int kSide = kCells + 1;
  SDL_Vertex vertices[kSide * kSide];
  for (int j = 0; j < kSide; ++j)
    for (int i = 0; i < kSide; ++i) {
      const float fx = static_cast<float>(i) / kCells, fy = static_cast<float>(j) / kCells;
      const Vector3 s = ToScreen(
          q.object->TransformPoint({q.x0 + (q.x1 - q.x0) * fx, q.y0 + (q.y1 - q.y0) * fy, 0}));
      if (s.z <= camera_->nearClip) return false;
      vertices[j * kSide + i] =
          SDL_Vertex{ToPixels(s), tint, SDL_FPoint{u0 + (u1 - u0) * fx, 1 - (v0 + (v1 - v0) * fy)}};
    }
  int indices[kCells * kCells * 6];
  int n = 0;
  for (int j = 0; j < kCells; ++j)
    for (int i = 0; i < kCells; ++i) {
      // With 9 points to a row, the cell at i = 0, j = 1 has the corners 9, 10, 19 and 18; it
      // becomes two triangles, 384 indices for the whole grid.
      const int a = j * kSide + i, b = a + 1, c = a + kSide + 1, d = a + kSide;
      for (int k : {a, b, c, a, c, d}) indices[n++] = k;
    }
  SDL_RenderGeometry(renderer_, texture, vertices, kSide * kSide, indices, n);
  return true;
}
