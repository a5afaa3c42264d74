#pragma once
// Sprites and screen-space UI: sprite renderers, images, texts, buttons, scroll lists, the
// canvas, the camera and the screen.
//
// Coordinates: world space is y up. Screen points are in pixels of the logical screen with the
// origin at the lower-left corner. A Canvas object is placed by the engine every frame so that
// its rectangle (the logical screen size, in canvas units) covers the main camera's view at
// `planeDistance`; UI elements are its descendants, positioned in canvas units.

#include <functional>
#include <string>
#include <vector>

#include "platform/Math.h"
#include "platform/Object.h"
#include "platform/Reflection.h"
#include "platform/Sprite.h"

struct Bounds {
  Vector3 center;
  Vector3 extents;  // half the size on each axis
  Vector3 size() const { return extents * 2.0f; }
};

// Draws a sprite at its object's position, pivot on the position, scaled by the transform.
class SpriteRenderer : public Component {
 public:
  Sprite sprite;
  Color color;
  int sortingOrder = 0;
  // World-space bounds of the shown sprite (empty at the position when there is none).
  Bounds bounds() const;
};

// A UI picture filling its object's rectangle (keeping the sprite's aspect if preserveAspect).
// A filled image shows only the left `fillAmount` of itself (clamped to 0..1 when drawn).
class Image : public Component {
 public:
  Sprite sprite;
  Color color;
  bool preserveAspect = true;
  bool filled = false;
  float fillAmount = 1;
  bool raycastTarget = true;  // blocks pointer presses to what lies below
  int sortingOrder = 0;
};

enum class TextAlign { Left = 0, Center = 1, Right = 2 };

// A text; with a `key` the scene's text is looked up in the player's language when it loads.
// Drawn as large as `fontSize` allows: smaller, or wrapped, where it would not fit its
// rectangle.
class Text : public Component {
 public:
  std::string text;
  std::string key;
  float fontSize = 48;  // canvas units
  Color color{0.2f, 0.15f, 0.25f, 1};
  TextAlign alignment = TextAlign::Center;
  bool bold = false;
  int sortingOrder = 0;
};

// A tappable control. A click (press and release inside the object's rectangle, without a
// drag in between) runs the scene-data bindings in order, then the listeners added in code.
// A button smaller than a finger answers over kMinimumHitSide around its centre all the same.
inline constexpr float kMinimumHitSide = 144;  // logical pixels: 48 dp at 1080 wide
class Button : public Component {
 public:
  struct Binding {
    Ref<Component> target;
    std::string method;
    Arg arg;
  };
  bool interactable = true;
  std::vector<Binding> onClick;

  Button() = default;
  Button(const Button& other);  // listeners added in code are not copied
  void AddListener(std::function<void()> listener) { listeners_.push_back(std::move(listener)); }
  void RemoveAllListeners() { listeners_.clear(); }
  size_t ListenerCount() const { return listeners_.size(); }
  void Click();
  void RemapReferences(const std::function<EngineObject*(EngineObject*)>& map) override;

 private:
  std::vector<std::function<void()>> listeners_;
};

// Controls that rest together: while `interactable` is false, no button or scroll list at or
// under this object takes the pointer (whoever puts the group to rest also dims it).
class ControlGroup : public Component {
 public:
  bool interactable = true;
};
// Whether the pointer may act on `object`: no ControlGroup at or above it rests.
bool TakesPointer(const GameObject& object);

// Lays out the object's active children in a row or a column, in child order, each taking its
// own rectangle size, starting at the object's left (or top) edge.
class LayoutGroup : public Component {
 public:
  bool horizontal = true;
  float spacing = 10;
  float padding = 10;
  // Total extent of the laid-out children along the axis, including padding.
  float ContentLength() const;
  void Layout();
};

// A viewport that scrolls its `content` by drag and by mouse wheel along one axis and clips it
// to its own rectangle.
class ScrollList : public Component {
 public:
  Ref<GameObject> content;
  bool horizontal = true;
  float scrollOffset = 0;  // canvas units the content is moved (towards negative x or positive y)
  float wheelStep = 120;
  // Where a drag comes to rest: the nearest offset `snapPhase` + k * `snapStride` (or an end of
  // the list), reached by a short glide after the release. 0: where the finger left it.
  float snapStride = 0;
  float snapPhase = 0;
  void ScrollBy(float delta);  // clamps to the content's extent
  float MaxOffset() const;
  // Moves the content to `offset` (clamped) over `seconds`, easing out; a drag or the wheel
  // takes over from it.
  void GlideTo(float offset, float seconds = 0.3f);
  bool gliding() const { return glide_.active; }

  // Run by the engine: a glide's step for the time `now`, and the rest after a drag.
  void StepGlide(double now);
  void Settle();

 private:
  struct Glide {
    bool active = false;
    float from = 0, to = 0, seconds = 0, set = 0;
    double startedAt = 0;
  } glide_;
};

// Shows what lies under its object only inside the object's rectangle (a picture cropped to the
// frame it stands in).
class RectMask : public Component {};

class Canvas : public Component {
 public:
  float planeDistance = 10;
  int sortingOrder = 0;      // added to the sorting order of everything under it
  bool blocksInput = false;  // while active, pointers reach only this canvas (modal overlays)
};

class Camera : public Component {
 public:
  bool orthographic = true;
  float orthographicSize = 5;  // half the view's height in world units
  float fieldOfView = 60;      // vertical, degrees
  float nearClip = 0.3f;
  float farClip = 1000;
  Color background{0.1f, 0.1f, 0.1f, 1};
  // The world's size on screen where the safe area is 1440 or 2520 tall, relative to the design
  // screen's (reached gradually, like the anchors' values), so the world keeps its place between
  // the anchored UI on short and tall screens.
  float compactZoom = 1;
  float tallZoom = 1;
  float wideZoom = 1;  // on a wide (landscape) screen
  // The scene's view is that of the 1920-high design screen; the engine widens or narrows it with
  // the logical screen's height and the zoom (by this factor, last applied).
  float viewScale = 1;

  // x, y in screen pixels (lower-left origin); z is the distance in front of the camera.
  Vector3 WorldToScreenPoint(Vector3 world) const;
  Vector3 ScreenToWorldPoint(Vector3 screen) const;
  Ray ScreenPointToRay(Vector2 screen) const;
};

// The logical screen in pixels (lower-left origin). Its width is 1080 on portrait screens and its
// height follows the real screen's aspect. Landscape screens of 16:10 and wider (a phone turned
// on its side) are 1080 high, so a logical pixel is as large as upright, and the scenes lay
// themselves out across the width. Between the two (squarish windows, a tablet on its side) the
// height is 1440 and the portrait game stands in a centred column. `safeArea` is where controls
// and texts may lie: clear of notches, rounded corners and the home indicator, and on squarish
// screens no wider than the column.
struct ScreenInfo {
  int width = 1080;
  int height = 1920;
  Rect safeArea{0, 0, 1080, 1920};
};

// The screen the scenes are laid out for; anchors move and scale elements from there.
inline constexpr float kDesignWidth = 1080;
inline constexpr float kDesignHeight = 1920;
inline constexpr float kCompactHeight = 1440;  // 3:4, where `compact*` values of anchors apply
inline constexpr float kTallHeight = 2520;     // 9:21, where `tall*` values apply
inline constexpr float kWideHeight = 1080;     // landscape, where `wide*` values apply
inline constexpr float kWideAspect = 1.6f;     // 16:10: the narrowest landscape laid out so

// The logical screen for a real one of `width` x `height` pixels, with `insets` (top, right,
// bottom, left, in logical pixels) kept clear.
struct SafeInsets {
  float top = 0, right = 0, bottom = 0, left = 0;
};
ScreenInfo FitScreen(int width, int height, SafeInsets insets = {});
// A landscape screen laid out across its width.
bool IsWide(const ScreenInfo& screen);

// Keeps a UI element (or a world object) in place on every screen shape: against an edge of the
// safe area, or centred in it; `cover` scales a background to cover the whole screen instead.
// Positions, scales and sizes in the scene are those of the 1080 x 1920 design screen; the
// `compact*` and `tall*` values are the changes wanted where the safe area is 1440 and 2520 tall,
// reached gradually between them. On a wide (landscape) screen the `wide*` values apply instead:
// the element keeps to the edges `wideHorizontal` and `wideVertical` (-1: the same as upright)
// and moves, scales and grows by its `wide*` changes; a covering background takes `wideScale`. The
// engine applies it when the scene loads and whenever the screen changes, as changes to the current
// values, so code may move the element in between; what it adds depends on the current screen only,
// never on the screens before.
class Anchor : public Component {
 public:
  enum Edge { Low = 0, Middle = 1, High = 2 };
  int horizontal = Middle;  // Low: left edge, High: right edge
  int vertical = Middle;    // Low: bottom edge, High: top edge
  bool cover = false;
  bool backdrop = false;  // covered: on screens wider than the column, a blurred copy fills them
  // A strip as wide as the design screen (a list, the tabs) narrows to the safe area's width.
  bool fitWidth = false;
  Vector3 compactShift;
  float compactScale = 1;
  Vector3 compactGrow;  // added to the rectangle's size
  Vector3 tallShift;
  float tallScale = 1;
  Vector3 tallGrow;
  int wideHorizontal = -1;
  int wideVertical = -1;
  Vector3 wideShift;
  float wideScale = 1;
  Vector3 wideGrow;
  // Above 0: the element (a pop-up, a panel) takes at most this share of the safe area's width
  // and height, shrinking as a whole where its design size would not fit.
  float fitArea = 0;

  // The placement the screen asks for: offset from the design position, scale factor, size
  // change. The engine keeps the last one it applied.
  struct Placement {
    Vector3 offset;
    float scale = 1;
    Vector2 grow;
    bool operator==(const Placement&) const = default;
  };
  Placement applied;
  Vector3 appliedLocal;  // the offset as added to the local position
  bool measured = false;
  Vector2 designSize;  // the element's extent before the first placement
};

// The anchors' placement for `screen`: offsets in logical pixels. `designSize` is the element's
// extent on the design screen, in logical pixels (needed by `fitArea`).
Anchor::Placement PlacementFor(const Anchor& anchor, const ScreenInfo& screen,
                               Vector2 designSize = {});

// The point under a screen position on the plane of `rect`, in the rect object's local
// coordinates. False when the ray misses the plane.
bool ScreenPointToLocalPointInRectangle(const GameObject& rect, Vector2 screen, const Camera& cam,
                                        Vector2& local);
