// Screen fitting: the logical screen for a real one, cameras that keep a logical pixel's worth of
// world, and anchors that keep UI elements against the edges of the safe area.

#include <algorithm>
#include <cmath>

#include "engine/EngineImpl.h"

namespace {
constexpr float kPi = 3.14159265358979f;

// The centred portrait column: as wide as the screen on portrait screens, 3:4 on wider ones.
float ColumnWidth(float width, float height) {
  return std::min(width, std::max(kDesignWidth, height * 0.75f));
}

float Blend(float from, float to, float u) {
  return from + (to - from) * u;
}
// How far a value has gone from the design screen towards the compact (negative) or the tall
// (positive) one, from -1 to 1, by the safe area's height.
float ShapeOf(const ScreenInfo& screen) {
  const float h = screen.safeArea.height;
  if (h < kDesignHeight)
    return -std::clamp((kDesignHeight - h) / (kDesignHeight - kCompactHeight), 0.0f, 1.0f);
  return std::clamp((h - kDesignHeight) / (kTallHeight - kDesignHeight), 0.0f, 1.0f);
}
// An offset in logical pixels as a change of `o`'s local position: canvas units are logical
// pixels, but not below nested scales, and in the world a pixel is what the camera makes of it at
// the object's depth.
Vector3 LocalOffset(const GameObject& o, Vector3 pixels, const Camera* cam) {
  const GameObject* canvasObject = nullptr;
  Vector3 parentScale{1, 1, 1};
  for (const GameObject* p = o.parent(); p; p = p->parent()) {
    if (p->GetComponent<Canvas>()) {
      canvasObject = p;
      break;
    }
    Vector3 k = p->localScale();
    parentScale = {parentScale.x * k.x, parentScale.y * k.y, 1};
  }
  Vector3 move = pixels;
  if (!canvasObject && cam) {
    // Measured from a fixed point at the object's depth, so that the same screen gives the
    // same offset wherever the object stands.
    const float depth = cam->WorldToScreenPoint(o.position()).z;
    Vector3 from = cam->ScreenToWorldPoint({0, 0, depth});
    Vector3 to = cam->ScreenToWorldPoint({pixels.x, pixels.y, depth});
    move = to - from;
    parentScale = o.parent() ? o.parent()->lossyScale() : Vector3{1, 1, 1};
  }
  return {parentScale.x != 0 ? move.x / parentScale.x : 0,
          parentScale.y != 0 ? move.y / parentScale.y : 0, 0};
}
}  // namespace

ScreenInfo FitScreen(int width, int height, SafeInsets insets) {
  width = std::max(1, width);
  height = std::max(1, height);
  ScreenInfo s;
  const bool wide = static_cast<float>(width) >= kWideAspect * static_cast<float>(height);
  if (width * 4 <= height * 3) {
    s.width = static_cast<int>(kDesignWidth);
    s.height = static_cast<int>(std::lround(kDesignWidth * height / width));
  } else {
    s.height = static_cast<int>(wide ? kWideHeight : kCompactHeight);
    s.width = static_cast<int>(std::lround(static_cast<float>(s.height) * width / height));
  }
  const float w = static_cast<float>(s.width), h = static_cast<float>(s.height);
  // A wide screen is laid out across its width; a squarish one keeps the portrait column.
  const float column = wide ? w : ColumnWidth(w, h);
  const float left = std::max(std::max(0.0f, insets.left), (w - column) / 2);
  const float right = std::min(w - std::max(0.0f, insets.right), (w + column) / 2);
  const float bottom = std::max(0.0f, insets.bottom);
  const float top = h - std::max(0.0f, insets.top);
  s.safeArea = {left, bottom, std::max(0.0f, right - left), std::max(0.0f, top - bottom)};
  return s;
}

bool IsWide(const ScreenInfo& screen) {
  return static_cast<float>(screen.width) >= kWideAspect * static_cast<float>(screen.height);
}

Anchor::Placement PlacementFor(const Anchor& anchor, const ScreenInfo& screen, Vector2 designSize) {
  const float w = static_cast<float>(screen.width), h = static_cast<float>(screen.height);
  const bool wide = IsWide(screen);
  Anchor::Placement p;
  if (anchor.cover) {
    // On a wide screen the background keeps the world's scale; the renderer extends it sideways.
    p.scale =
        wide ? anchor.wideScale : std::max(ColumnWidth(w, h) / kDesignWidth, h / kDesignHeight);
    return p;
  }
  const Rect& a = screen.safeArea;
  // The safe area's edges in canvas units (origin at the screen's centre, y up).
  const float left = a.x - w / 2, right = a.x + a.width - w / 2;
  const float bottom = a.y - h / 2, top = a.y + a.height - h / 2;
  const int horizontal =
      wide && anchor.wideHorizontal >= 0 ? anchor.wideHorizontal : anchor.horizontal;
  const int vertical = wide && anchor.wideVertical >= 0 ? anchor.wideVertical : anchor.vertical;
  p.offset.x = horizontal == Anchor::Low    ? left + kDesignWidth / 2
               : horizontal == Anchor::High ? right - kDesignWidth / 2
                                            : (left + right) / 2;
  p.offset.y = vertical == Anchor::Low    ? bottom + kDesignHeight / 2
               : vertical == Anchor::High ? top - kDesignHeight / 2
                                          : (top + bottom) / 2;
  Vector3 shift, grow;
  float scale = 1;
  if (wide) {
    shift = anchor.wideShift;
    grow = anchor.wideGrow;
    scale = anchor.wideScale;
  } else if (float shape = ShapeOf(screen); shape < 0) {
    shift = anchor.compactShift * -shape;
    grow = anchor.compactGrow * -shape;
    scale = Blend(1, anchor.compactScale, -shape);
  } else {
    shift = anchor.tallShift * shape;
    grow = anchor.tallGrow * shape;
    scale = Blend(1, anchor.tallScale, shape);
  }
  p.offset = p.offset + Vector3{shift.x, shift.y, 0};
  if (anchor.fitArea > 0 && designSize.x > 0 && designSize.y > 0)
    scale = std::min(scale, std::min(anchor.fitArea * a.width / designSize.x,
                                     anchor.fitArea * a.height / designSize.y));
  p.scale = scale;
  p.grow = {grow.x, grow.y};
  // On a wide screen a strip takes the width its wide changes give it.
  if (anchor.fitWidth && !wide) p.grow.x += a.width - kDesignWidth;
  return p;
}

void Engine::Impl::FitCameras() {
  if (!options.fitCamerasToScreen) return;
  const float shape = ShapeOf(screen);
  const bool wide = IsWide(screen);
  for (auto& ref : cameras) {
    Camera* c = ref.get();
    if (!c) continue;
    const float zoom = wide        ? c->wideZoom
                       : shape < 0 ? Blend(1, c->compactZoom, -shape)
                                   : Blend(1, c->tallZoom, shape);
    if (zoom <= 0) continue;
    const float factor = static_cast<float>(screen.height) / kDesignHeight / zoom;
    if (c->viewScale == factor || c->viewScale <= 0) continue;
    const float change = factor / c->viewScale;
    if (c->orthographic) {
      c->orthographicSize *= change;
    } else {
      float halfTan = std::tan(c->fieldOfView * kPi / 360.0f) * change;
      c->fieldOfView = std::atan(halfTan) * 360.0f / kPi;
    }
    c->viewScale = factor;
  }
}

void Engine::Impl::ApplyAnchors() {
  const Camera* cam = self.MainCamera();
  for (auto& ref : anchors) {
    Anchor* anchor = ref.get();
    if (!anchor) continue;
    GameObject& o = anchor->gameObject();
    const Anchor::Placement& had = anchor->applied;
    // What the element measures on the design screen, taken before the anchor first changes it.
    if (!anchor->measured) {
      anchor->designSize = o.size() * std::abs(o.localScale().x);
      anchor->measured = true;
    }
    const Vector3 k = o.localScale();
    const Anchor::Placement want = PlacementFor(*anchor, screen, anchor->designSize);
    // The offset in the object's own parent units, converted with today's camera and parent
    // scales: applied as the difference from what was added before, so the position depends on
    // the current screen only (and keeps what code moved in between).
    const Vector3 local = LocalOffset(o, want.offset, cam);
    if (want == had && local == anchor->appliedLocal) continue;
    o.SetLocalPosition(o.localPosition() + (local - anchor->appliedLocal));
    anchor->appliedLocal = local;
    if (had.scale != 0 && want.scale != had.scale) {
      float change = want.scale / had.scale;
      o.SetLocalScale({k.x * change, k.y * change, k.z});
    }
    if (want.grow != had.grow) o.SetSize(o.size() + (want.grow - had.grow));
    anchor->applied = want;
  }
}
