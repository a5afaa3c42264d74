/*
 * Covers what is drawn and touched: sprite bounds, button clicks, layouts, scrolling lists,
 * cameras and canvases. Scroll input and glides only change scrollOffset; RunLayouts turns it into
 * a position of the content. PlaceCanvases uses the main camera to fit outermost canvases to the
 * view. The camera conversions share one model, half the height and width of the view at a given
 * depth, so that screen and world points convert both ways.
 */
#include <algorithm>
#include <cmath>

#include "engine/EngineImpl.h"

Bounds SpriteRenderer::bounds() const {
  const GameObject& o = gameObject();
  if (!sprite) return {o.position(), {}};
  Vector2 size = sprite->size;
  // The pivot is a fraction of the size: a 4 by 2 sprite with pivot (0, 0) has its centre at (2,
  // 1), and pivot (0.5, 0.5) puts it at the origin.
  Vector3 localCenter{(0.5f - sprite->pivot.x) * size.x, (0.5f - sprite->pivot.y) * size.y, 0};
  Vector3 scale = o.lossyScale();
  // The absolute value keeps the extents positive for a sprite mirrored by a negative scale.
  return {o.TransformPoint(localCenter),
          {std::abs(size.x * scale.x) / 2, std::abs(size.y * scale.y) / 2, 0}};
}

// listeners_ is left out, so the copy does not call the listeners added to the original.
Button::Button(const Button& other)
    : Component(other), interactable(other.interactable), onClick(other.onClick) {}

bool TakesPointer(const GameObject& object) {
  // The walk starts at the object itself, and a single group that is not interactable, at any
  // level, is enough to refuse.
  for (const GameObject* o = &object; o; o = o->parent())
    if (const auto* group = o->GetComponent<ControlGroup>(); group && !group->interactable)
      return false;
  return true;
}

void Button::Click() {
  if (!interactable) return;
  for (const Binding& b : onClick) {
    // Bindings whose target is gone or whose method is unknown are passed over, and the rest still
    // run.
    Component* target = b.target.get();
    if (!target) continue;
    if (const MethodInfo* m = target->type().FindMethod(b.method)) m->invoke(*target, b.arg);
  }
  // One removed during a click is therefore still called in that click, and one added waits for
  // the next.
  auto listeners = listeners_;  // a listener may add or remove listeners
  for (auto& l : listeners) l();
}

// The map may be handed null for a target that is gone. A result that is not a Component leaves
// the binding without a target.
void Button::RemapReferences(const std::function<EngineObject*(EngineObject*)>& map) {
  for (Binding& b : onClick)
    b.target = Ref<Component>(dynamic_cast<Component*>(map(b.target.get())));
}

float LayoutGroup::ContentLength() const {
  float length = padding * 2;
  int n = 0;
  for (GameObject* child : gameObject().children()) {
    if (!child->activeSelf()) continue;
    Vector2 s = child->size();
    Vector3 k = child->localScale();
    length += horizontal ? s.x * k.x : s.y * k.y;
    ++n;
  }
  // Gaps lie only between children: three of width 100 with padding 10 and spacing 5 need 20 + 300
  // + 10 = 330.
  if (n > 1) length += spacing * (n - 1);
  return length;
}

void LayoutGroup::Layout() {
  GameObject& o = gameObject();
  Vector2 own = o.size();
  float length = ContentLength();
  // The group grows to fit its children but is not shrunk here when they need less.
  if (horizontal)
    own.x = std::max(own.x, length);
  else
    own.y = std::max(own.y, length);
  o.SetSize(own);
  // Positions count from the group's centre, to the right or downwards. At width 330 and padding
  // 10 the cursor starts at -155, and children of width 100 with spacing 5 are centred at -105, 0
  // and 105.
  float cursor = horizontal ? -own.x / 2 + padding : own.y / 2 - padding;
  for (GameObject* child : o.children()) {
    if (!child->activeSelf()) continue;
    Vector2 s = child->size();
    Vector3 k = child->localScale();
    Vector3 p = child->localPosition();
    if (horizontal) {
      float w = s.x * k.x;
      child->SetLocalPosition({cursor + w / 2, 0, p.z});
      cursor += w + spacing;
    } else {
      float h = s.y * k.y;
      child->SetLocalPosition({0, cursor - h / 2, p.z});
      cursor -= h + spacing;
    }
  }
}

float ScrollList::MaxOffset() const {
  GameObject* c = content.get();
  if (!c) return 0;
  Vector2 view = gameObject().size();
  Vector2 inner = c->size();
  float extra =
      horizontal ? inner.x * c->localScale().x - view.x : inner.y * c->localScale().y - view.y;
  // Content of 800 in a view of 300 can scroll by 500; content shorter than the view gives 0 and
  // cannot scroll.
  return std::max(0.0f, extra);
}

void ScrollList::ScrollBy(float delta) {
  scrollOffset = std::clamp(scrollOffset + delta, 0.0f, MaxOffset());
}

void ScrollList::GlideTo(float offset, float seconds) {
  const float to = std::clamp(offset, 0.0f, MaxOffset());
  if (std::abs(to - scrollOffset) < 0.5f) {
    glide_.active = false;
    return;
  }
  // Starts from the current offset, so a new target during a glide causes no jump. The lower limit
  // on seconds keeps StepGlide from dividing by zero.
  glide_ = {true, scrollOffset, to, std::max(seconds, 1e-3f), scrollOffset, engine().time()};
}

void ScrollList::StepGlide(double now) {
  if (!glide_.active) return;
  // Moved by anything but the glide since its last step (a drag, the wheel): that wins.
  if (std::abs(scrollOffset - glide_.set) > 0.5f) {
    glide_.active = false;
    return;
  }
  const double t = std::clamp((now - glide_.startedAt) / glide_.seconds, 0.0, 1.0);
  // Fast at first, slow at the end: halfway through the time, 1 - 0.125 = 0.875 of the way is
  // done.
  const auto eased = static_cast<float>(1 - (1 - t) * (1 - t) * (1 - t));
  scrollOffset = std::clamp(glide_.from + (glide_.to - glide_.from) * eased, 0.0f, MaxOffset());
  // Stores the clamped value, so a limit reached here is not taken for a move from outside on the
  // next step.
  glide_.set = scrollOffset;
  if (t >= 1) glide_.active = false;
}

void ScrollList::Settle() {
  if (snapStride <= 0) return;
  // Rest positions are snapPhase plus whole strides. With phase 20 and stride 100, offset 160
  // gives 1.4, rounds to 1 and rests at 120.
  const float steps = std::round((scrollOffset - snapPhase) / snapStride);
  float rest = snapPhase + steps * snapStride;
  // Near an end the list rests at the end: nothing lies beyond it to show a part of.
  const float end = MaxOffset();
  if (scrollOffset < snapStride / 2 || rest < 0) rest = 0;
  if (end - scrollOffset < snapStride / 2 || rest > end) rest = end;
  GlideTo(rest, 0.2f);
}

namespace {
float Aspect(const Camera& c) {
  const ScreenInfo& s = c.engine().screen();
  return static_cast<float>(s.width) / static_cast<float>(s.height);
}
float TanHalfFov(const Camera& c) {
  // Degrees times pi / 360 is half the angle in radians; a 60 degree view gives tan 30, about
  // 0.577.
  return std::tan(c.fieldOfView * 3.14159265358979f / 360.0f);
}
}  // namespace

Vector3 Camera::WorldToScreenPoint(Vector3 world) const {
  const GameObject& o = gameObject();
  const ScreenInfo& s = engine().screen();
  Vector3 v = o.rotation().Inverse().Rotate(world - o.position());
  // An orthographic view has the same height at each depth, while a perspective one grows with the
  // distance. The z returned is that depth, negative behind the camera.
  float halfH = orthographic ? orthographicSize : v.z * TanHalfFov(*this);
  float halfW = halfH * Aspect(*this);
  // A point level with a perspective camera has no place on the screen, and dividing would fail.
  if (halfH == 0 || halfW == 0) return {0, 0, v.z};
  return {(v.x / halfW * 0.5f + 0.5f) * static_cast<float>(s.width),
          (v.y / halfH * 0.5f + 0.5f) * static_cast<float>(s.height), v.z};
}

Vector3 Camera::ScreenToWorldPoint(Vector3 screen) const {
  const GameObject& o = gameObject();
  const ScreenInfo& s = engine().screen();
  // Here screen.z is the depth wanted. At depth 0 a perspective view shrinks to the camera's own
  // position, which is why ScreenPointToRay asks for depth 1.
  float halfH = orthographic ? orthographicSize : screen.z * TanHalfFov(*this);
  float halfW = halfH * Aspect(*this);
  Vector3 local{(screen.x / static_cast<float>(s.width) - 0.5f) * 2 * halfW,
                (screen.y / static_cast<float>(s.height) - 0.5f) * 2 * halfH, screen.z};
  return o.position() + o.rotation().Rotate(local);
}

Ray Camera::ScreenPointToRay(Vector2 screen) const {
  const GameObject& o = gameObject();
  // Orthographic rays are parallel and start on the near plane; perspective rays all leave from
  // the camera.
  if (orthographic) return {ScreenToWorldPoint({screen.x, screen.y, nearClip}), o.forward()};
  Vector3 far = ScreenToWorldPoint({screen.x, screen.y, 1});
  return {o.position(), (far - o.position()).Normalized()};
}

bool ScreenPointToLocalPointInRectangle(const GameObject& rect, Vector2 screen, const Camera& cam,
                                        Vector2& local) {
  Ray ray = cam.ScreenPointToRay(screen);
  Vector3 normal = rect.forward();
  float denom = Vector3::Dot(normal, ray.direction);
  // A ray along the rectangle's plane has no single crossing; local is then left untouched.
  if (std::abs(denom) < 1e-9f) return false;
  float t = Vector3::Dot(rect.position() - ray.origin, normal) / denom;
  Vector3 hit = ray.origin + ray.direction * t;
  Vector3 p = rect.InverseTransformPoint(hit);
  local = {p.x, p.y};
  // True means that the plane was met, not that the point lies inside the rectangle's size.
  return true;
}

void Engine::Impl::PlaceCanvases() {
  FitCameras();
  ApplyAnchors();
  Camera* cam = self.MainCamera();
  for (auto& ref : canvases) {
    Canvas* canvas = ref.get();
    if (!canvas) continue;
    GameObject& o = canvas->gameObject();
    if (o.parent() && o.parent()->GetComponentInParent<Canvas>()) continue;  // nested canvas
    float w = static_cast<float>(screen.width), h = static_cast<float>(screen.height);
    o.SetSize({w, h});
    // Without a camera one unit is one pixel, with the canvas centred on the screen.
    if (!cam) {
      o.SetPosition({w / 2, h / 2, 0});
      o.SetRotation({});
      o.SetLocalScale({1, 1, 1});
      continue;
    }
    const GameObject& c = cam->gameObject();
    float viewHeight =
        cam->orthographic
            ? cam->orthographicSize * 2
            : 2 * canvas->planeDistance * std::tan(cam->fieldOfView * 3.14159265358979f / 360.0f);
    // World units per pixel: orthographicSize 5 on a screen 1000 high gives 10 / 1000 = 0.01, so
    // the canvas exactly fills the view.
    float k = viewHeight / h;
    o.SetRotation(c.rotation());
    o.SetPosition(c.position() + c.forward() * canvas->planeDistance);
    Vector3 ps = o.parent() ? o.parent()->lossyScale() : Vector3{1, 1, 1};
    // Dividing by the parent's scale makes the world scale come out as k; a zero axis cannot be
    // divided out and takes k itself.
    o.SetLocalScale({ps.x ? k / ps.x : k, ps.y ? k / ps.y : k, ps.z ? k / ps.z : k});
  }
}

void Engine::Impl::RunLayouts() {
  // Layouts run before the scroll lists, because they may resize the content whose length limits
  // the scrolling.
  for (auto& ref : layouts)
    if (LayoutGroup* l = ref.get(); l && l->gameObject().activeInHierarchy()) l->Layout();
  for (auto& ref : scrollLists) {
    ScrollList* s = ref.get();
    if (!s || !s->gameObject().activeInHierarchy()) continue;
    GameObject* content = s->content.get();
    if (!content) continue;
    s->StepGlide(time);
    // Other code may set scrollOffset freely, and content may shrink, so the range is enforced
    // each time before the offset is used.
    s->scrollOffset = std::clamp(s->scrollOffset, 0.0f, s->MaxOffset());
    Vector2 view = s->gameObject().size();
    Vector2 inner = content->size();
    Vector3 k = content->localScale();
    Vector3 p = content->localPosition();
    // At offset 0 the starting edges of content and view meet. View 300 and content 800 centre the
    // content at 250; at the full offset of 500 it is at -250 and the far edges meet.
    if (s->horizontal)
      content->SetLocalPosition({-view.x / 2 + inner.x * k.x / 2 - s->scrollOffset, p.y, p.z});
    else
      content->SetLocalPosition({p.x, view.y / 2 - inner.y * k.y / 2 + s->scrollOffset, p.z});
  }
}
