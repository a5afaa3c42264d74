// Pointer dispatch: presses and releases reach buttons, scroll lists and colliders.

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/EngineImpl.h"

// Clears what lasts a single frame: button edges, the wheel and touches that have ended. Touches
// still down become stationary until a new event changes them, and mouseHeld_ is kept. It has to
// run before the new frame's events are fed in, or it would wipe them.
void Input::BeginFrame() {
  swallowed_ = false;
  mouseDown_ = mouseUp_ = false;
  wheel_ = 0;
  backDown_ = false;
  std::vector<Touch> kept;
  for (Touch t : touches_) {
    if (t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled) continue;
    t.phase = TouchPhase::Stationary;
    t.deltaPosition = {};
    kept.push_back(t);
  }
  touches_ = std::move(kept);
}

// Makes a press already under way look newly begun, for code that reads the input later in the
// same frame. It changes the first touch, the one DispatchPointer follows, or else the held mouse
// button.
void Input::PressAgain() {
  if (!touches_.empty()) {
    touches_.front().phase = TouchPhase::Began;
    touches_.front().deltaPosition = {};
  } else if (mouseHeld_) {
    mouseDown_ = true;
  }
}

// The edge flags are set only when the state changes, so a repeated "down" is not a second press.
// A press and release within one frame set both flags.
void Input::MouseButton(bool down) {
  if (down && !mouseHeld_) mouseDown_ = true;
  if (!down && mouseHeld_) mouseUp_ = true;
  mouseHeld_ = down;
}

namespace {

constexpr float kDragThreshold = 24;  // screen pixels before a press becomes a drag

// The screen rectangle covered by an object's rectangle.
bool ScreenRect(const GameObject& o, const Camera* cam, Rect& out) {
  Vector2 s = o.size();
  if (s.x <= 0 || s.y <= 0) return false;
  // Starts from reversed extremes so that the first corner replaces them. All four corners are
  // projected because rotation can make any of them the outermost; the result is their upright
  // bounding box.
  float minX = std::numeric_limits<float>::max(), minY = minX;
  float maxX = std::numeric_limits<float>::lowest(), maxY = maxX;
  for (float dx : {-0.5f, 0.5f})
    for (float dy : {-0.5f, 0.5f}) {
      Vector3 w = o.TransformPoint({dx * s.x, dy * s.y, 0});
      Vector3 p = cam ? cam->WorldToScreenPoint(w) : w;
      minX = std::min(minX, p.x), maxX = std::max(maxX, p.x);
      minY = std::min(minY, p.y), maxY = std::max(maxY, p.y);
    }
  out = {minX, minY, maxX - minX, maxY - minY};
  return true;
}

// A button answers over at least a finger's width around its centre, whatever its picture. A
// covering background that the renderer extends beside itself (a backdrop) takes the pointer
// across the whole width it is drawn over.
bool HitRect(const GameObject& o, const Camera* cam, Rect& out) {
  if (!ScreenRect(o, cam, out)) return false;
  if (const Anchor* a = o.GetComponent<Anchor>(); a && a->cover && a->backdrop && a->enabled) {
    const float width = static_cast<float>(o.engine().screen().width);
    // The right edge is worked out before x moves, since the width is counted from x. On a screen
    // 1000 wide, x 100 and width 400 become x 0 and width 1000.
    const float right = std::max(out.x + out.width, width);
    out.x = std::min(out.x, 0.0f);
    out.width = right - out.x;
  }
  if (!o.GetComponent<Button>()) return true;
  // The missing size is split evenly to keep the centre: a button 20 short of the minimum gains 10
  // on each side.
  const float grow = std::max(kMinimumHitSide - out.width, 0.0f);
  const float rise = std::max(kMinimumHitSide - out.height, 0.0f);
  out = {out.x - grow / 2, out.y - rise / 2, out.width + grow, out.height + rise};
  return true;
}

// Adds the sorting orders of the canvases on the way up to the image's own: an image of order 2 on
// a canvas of 10 inside one of 100 gives 112.
int SortingOf(const GameObject& o) {
  int order = 0;
  if (auto* b = o.GetComponent<Image>()) order = b->sortingOrder;
  for (const GameObject* p = &o; p; p = p->parent())
    if (auto* c = p->GetComponent<Canvas>()) order += c->sortingOrder;
  return order;
}

// Inside every scroll viewport that clips it.
bool Unclipped(const GameObject& o, Vector2 p, const Camera* cam) {
  // Starts at the parent, so a list is not clipped by its own viewport. A list without a size
  // clips nothing.
  for (const GameObject* a = o.parent(); a; a = a->parent()) {
    if (!a->GetComponent<ScrollList>()) continue;
    Rect r;
    if (ScreenRect(*a, cam, r) && !r.Contains(p)) return false;
  }
  return true;
}

// The button a press on `top` presses: its own or an ancestor's, below any scroll list.
Button* ButtonPressedOn(GameObject* top) {
  // The nearest usable button decides. If it does not take the pointer, the answer is null and no
  // outer button is tried; disabled buttons are passed over. The list check comes second, so a
  // button on the list object itself still counts.
  for (GameObject* o = top; o; o = o->parent()) {
    if (auto* b = o->GetComponent<Button>(); b && b->interactable && b->isActiveAndEnabled())
      return TakesPointer(*o) ? b : nullptr;
    if (o->GetComponent<ScrollList>()) break;
  }
  return nullptr;
}

}  // namespace

// Returns the UI objects under a point, topmost first. While a canvas that blocks input is active,
// only objects beneath it in the hierarchy can be hit.
std::vector<GameObject*> Engine::UiHits(Vector2 screen) const {
  const Camera* cam = MainCamera();
  const Canvas* modal = nullptr;
  // Of several blocking canvases the one with the highest sorting order wins; on a tie, the first
  // found stays.
  for (auto& c : impl_->canvases)
    if (c && c->blocksInput && c->isActiveAndEnabled() &&
        (!modal || c->sortingOrder > modal->sortingOrder))
      modal = c.get();
  struct Hit {
    GameObject* object;
    int order;
    size_t index;
  };
  std::vector<Hit> hits;
  std::vector<GameObject*> all = AllObjects();
  for (size_t i = 0; i < all.size(); ++i) {
    GameObject* o = all[i];
    if (!o->activeInHierarchy()) continue;
    auto* image = o->GetComponent<Image>();
    auto* button = o->GetComponent<Button>();
    if (!button && !(image && image->raycastTarget && image->isActiveAndEnabled())) continue;
    const Canvas* canvas = o->GetComponentInParent<Canvas>();
    if (!canvas || (modal && canvas != modal && !o->GetComponentInParent<Canvas>())) continue;
    if (modal) {
      // The whole chain of parents is searched, because an object on a canvas nested inside the
      // blocking one belongs to it too.
      bool under = false;
      for (const GameObject* p = o; p; p = p->parent())
        if (p->GetComponent<Canvas>() == modal) under = true;
      if (!under) continue;
    }
    Rect r;
    if (!HitRect(*o, cam, r) || !r.Contains(screen) || !Unclipped(*o, screen, cam)) continue;
    hits.push_back({o, SortingOf(*o), i});
  }
  // Objects of equal order are ranked by their place in AllObjects, the later one on top.
  std::stable_sort(hits.begin(), hits.end(), [](const Hit& a, const Hit& b) {
    return a.order != b.order ? a.order > b.order : a.index > b.index;
  });
  std::vector<GameObject*> out;
  for (auto& h : hits) out.push_back(h.object);
  // Without this entry DispatchPointer would take a press beside the pop-up's elements for a miss
  // and raycast into the scene.
  if (modal && out.empty()) out.push_back(&modal->gameObject());  // the overlay takes it
  return out;
}

bool Engine::HitRectOf(const GameObject& object, Rect& rect) const {
  return HitRect(object, MainCamera(), rect);
}

// The button to be shown as pressed at this moment. Sliding off it gives null and sliding back
// gives it again, because pointer.pressed is kept; a drag ends it.
const Button* Engine::PressedButton() const {
  const Impl::Pointer& pointer = impl_->pointer;
  const Button* button = pointer.pressed.get();
  if (!pointer.down || pointer.dragging || !button || !button->interactable ||
      !button->isActiveAndEnabled())
    return nullptr;
  Rect r;
  return HitRect(button->gameObject(), MainCamera(), r) && r.Contains(pointer.last) ? button
                                                                                    : nullptr;
}

// Looks at the topmost hit alone, so an image lying over a button hides it.
Button* Engine::ButtonAt(Vector2 screen) const {
  const std::vector<GameObject*> hits = UiHits(screen);
  return hits.empty() ? nullptr : ButtonPressedOn(hits.front());
}

// Finds the nearest box by clipping the ray against each pair of faces in the collider's local
// space. `hit` is left untouched when nothing is found.
bool Engine::Raycast(const Ray& ray, RaycastHit& hit) const {
  bool found = false;
  float best = std::numeric_limits<float>::max();
  for (auto& ref : impl_->colliders) {
    BoxCollider* c = ref.get();
    if (!c || !c->isActiveAndEnabled()) continue;
    const GameObject& o = c->gameObject();
    Vector3 lo = o.InverseTransformPoint(ray.origin);
    // The direction is the difference of two converted points and is not normalized, so scale and
    // rotation are accounted for and `t` means the same in local and world space.
    Vector3 ld = o.InverseTransformPoint(ray.origin + ray.direction) - lo;
    float tmin = 0, tmax = std::numeric_limits<float>::max();
    bool miss = false;
    const float origin[3] = {lo.x, lo.y, lo.z}, dir[3] = {ld.x, ld.y, ld.z};
    const float center[3] = {c->center.x, c->center.y, c->center.z};
    // The minimum thickness lets a ray hit a flat box, and the absolute value copes with negative
    // sizes.
    const float half[3] = {std::max(std::abs(c->size.x) / 2, 1e-4f),
                           std::max(std::abs(c->size.y) / 2, 1e-4f),
                           std::max(std::abs(c->size.z) / 2, 1e-4f)};
    for (int axis = 0; axis < 3 && !miss; ++axis) {
      float lower = center[axis] - half[axis], upper = center[axis] + half[axis];
      // A ray parallel to these faces would divide by almost zero, so the start point alone
      // decides whether it lies between them.
      if (std::abs(dir[axis]) < 1e-12f) {
        if (origin[axis] < lower || origin[axis] > upper) miss = true;
        continue;
      }
      float t1 = (lower - origin[axis]) / dir[axis], t2 = (upper - origin[axis]) / dir[axis];
      if (t1 > t2) std::swap(t1, t2);
      // The overlap of the three intervals is where the ray is inside the box. Faces at -1 and 1,
      // seen from -5 with direction 1, give 4 to 6 and an entry at 4. As tmin starts at 0, boxes
      // behind the origin miss and a start inside gives distance 0.
      tmin = std::max(tmin, t1);
      tmax = std::min(tmax, t2);
      if (tmin > tmax) miss = true;
    }
    if (miss) continue;
    Vector3 point = o.TransformPoint(lo + ld * tmin);
    // Measured in world units, so that colliders of different scales can be compared.
    float distance = (point - ray.origin).Magnitude();
    if (distance < best) {
      best = distance;
      hit = {c, point, distance};
      found = true;
    }
  }
  return found;
}

// Handles one frame of pointer input: the wheel first, then a new press or a movement, then the
// release. `pointer` carries the press from frame to frame. The input is swallowed at the end if
// the UI, a blocking canvas or a scene change has claimed it.
void Engine::Impl::DispatchPointer() {
  class Input& in = input;
  bool haveTouch = in.touchCount() > 0;
  bool began = false, moved = false, ended = false;
  Vector2 p;
  if (haveTouch) {
    const Touch& t = in.GetTouch(0);
    p = t.position;
    began = t.phase == TouchPhase::Began;
    moved = t.phase == TouchPhase::Moved;
    ended = t.phase == TouchPhase::Ended;
  } else {
    p = in.mousePosition();
    began = in.GetMouseButtonDown(0);
    moved = in.GetMouseButton(0) && !began;
    ended = in.GetMouseButtonUp(0);
  }

  bool modal = std::any_of(canvases.begin(), canvases.end(), [](const Ref<Canvas>& c) {
    return c && c->blocksInput && c->isActiveAndEnabled();
  });

  // The wheel goes to the first hit, from the top, that lies in a scroll list and may take the
  // pointer; hits outside a list are passed over.
  if (float wheel = in.mouseWheel(); wheel != 0) {
    for (GameObject* o : self.UiHits(in.mousePosition()))
      if (auto* s = o->GetComponentInParent<ScrollList>();
          s && (!sceneChangeUnderWay || o->persistent()) && TakesPointer(*o)) {
        s->ScrollBy(-wheel * s->wheelStep);
        break;
      }
  }

  if (began) {
    pointer = {};
    pointer.down = true;
    pointer.start = pointer.last = p;
    std::vector<GameObject*> hits = self.UiHits(p);
    // During a scene change only persistent objects can be pressed. If that empties the list, the
    // press still does not reach the scene, as the raycast is barred and the input is swallowed.
    if (sceneChangeUnderWay)
      std::erase_if(hits, [](const GameObject* o) { return !o->persistent(); });
    if (!hits.empty()) {
      pointer.captured = true;
      pointer.pressed = ButtonPressedOn(hits.front());
      // The nearest list is remembered alongside the pressed button; later movement decides
      // between click and scroll. If that list does not take the pointer, no outer one is tried.
      for (GameObject* o = hits.front(); o; o = o->parent())
        if (auto* s = o->GetComponent<ScrollList>()) {
          if (TakesPointer(*o)) pointer.scroll = s;
          break;
        }
    } else if (Camera* cam = self.MainCamera(); cam && !sceneChangeUnderWay) {
      RaycastHit hit;
      if (self.Raycast(cam->ScreenPointToRay(p), hit)) {
        GameObject& target = hit.collider->gameObject();
        // An OnTap may add or destroy components, so the loop runs over a copied list and checks
        // that each one is still alive.
        std::vector<Component*> list;
        for (auto& c : target.components()) list.push_back(c.get());
        for (Component* c : list)
          if (c->IsAlive() && c->isActiveAndEnabled()) c->OnTap();
      }
    }
  } else if (pointer.down && (moved || ended)) {
    Vector2 delta = p - pointer.last;
    pointer.last = p;
    Vector2 total = p - pointer.start;
    // Only a press inside a list can become a drag. A move of (18, 16) is about 24.1 pixels and is
    // enough; the button is then dropped, so the release does not click it.
    if (!pointer.dragging && std::hypot(total.x, total.y) > kDragThreshold && pointer.scroll) {
      pointer.dragging = true;
      pointer.pressed = nullptr;
    }
    // A press on one of the scene's controls that slides off it is a swipe over the scene too
    // (a ring of cards turned from beside it): from there the scene sees it, as a press where
    // it left the control. The control stays pressed should the finger come back onto it. A
    // pop-up's controls keep their presses to themselves.
    if (Button* b = pointer.pressed.get();
        b && moved && !pointer.handedOver && !pointer.scroll && !modal && !sceneChangeUnderWay) {
      const Canvas* canvas = b->gameObject().GetComponentInParent<Canvas>();
      const GameObject* layer = canvas ? &canvas->gameObject() : nullptr;
      // The button counts as the scene's only if its canvas is not nested in another canvas.
      const bool onScene =
          layer && !(layer->parent() && layer->parent()->GetComponentInParent<Canvas>());
      Rect r;
      if (onScene && HitRect(b->gameObject(), self.MainCamera(), r) && !r.Contains(p)) {
        // Giving up the capture keeps `swallow` below from hiding the renewed press, and
        // handedOver limits this to once per press. `began` was read earlier, so the press does
        // not start over here.
        pointer.captured = false;
        pointer.handedOver = true;
        in.PressAgain();
      }
    }
    if (pointer.dragging)
      if (ScrollList* s = pointer.scroll.get();
          s && (!sceneChangeUnderWay || s->gameObject().persistent()) &&
          TakesPointer(s->gameObject())) {
        // Screen pixels to canvas units of the list.
        float k = 1;
        Rect r;
        // A list 600 units wide shown 300 pixels wide gives k = 2, so a drag of 10 pixels scrolls
        // 20 units.
        if (ScreenRect(s->gameObject(), self.MainCamera(), r) && s->gameObject().size().x > 0)
          k = s->gameObject().size().x / std::max(r.width, 1e-3f);
        s->ScrollBy(s->horizontal ? -delta.x * k : delta.y * k);
      }
  }
  // Decided before the release is handled, because a click may close the pop-up and the reset of
  // `pointer` forgets the capture.
  bool swallow = modal || pointer.captured || sceneChangeUnderWay;
  if (ended && pointer.down && pointer.dragging)
    if (ScrollList* s = pointer.scroll.get()) s->Settle();
  // Not tied to the movement branch, so a mouse press and release within one frame still clicks.
  if (ended && pointer.down) {
    // A press that began before a scene change got under way no longer clicks the scene's own,
    // nor does one on a control that came to rest while the finger was down.
    if (Button* b = pointer.pressed.get(); b && !pointer.dragging &&
                                           TakesPointer(b->gameObject()) &&
                                           (!sceneChangeUnderWay || b->gameObject().persistent())) {
      Rect r;
      // The rectangle is measured again at release, so a finger that slid off clicks only if it
      // came back.
      if (HitRect(b->gameObject(), self.MainCamera(), r) && r.Contains(p)) b->Click();
    }
    pointer = {};
  }
  if (swallow) in.Swallow();
}
