#include "Scripts/RecycledList.h"

#include <algorithm>
#include <cmath>
#include <numeric>

#include "platform/Engine.h"
#include "platform/Reflection.h"

namespace {

float Along(bool horizontal, Vector2 v) {
  return horizontal ? v.x : v.y;
}
float Along(bool horizontal, Vector3 v) {
  return horizontal ? v.x : v.y;
}

float FullLength(int count, float padding, float spacing, float extent) {
  if (count <= 0) return padding * 2;
  return padding * 2 + static_cast<float>(count) * extent + static_cast<float>(count - 1) * spacing;
}

}  // namespace

void RecycledList::Setup(Ref<GameObject> itemTemplate, Bind bind) {
  template_ = std::move(itemTemplate);
  bind_ = std::move(bind);
  if (!sizeRemembered_) {
    const Geometry geometry = Measure();
    declaredLength_ = Along(geometry.horizontal, gameObject().size());
    sizeRemembered_ = true;
  }
}

void RecycledList::Append(int value) {
  values_.push_back(value);
  Sync(false);
}

void RecycledList::Reset(int count) {
  values_.resize(static_cast<size_t>(std::max(0, count)));
  std::iota(values_.begin(), values_.end(), 0);
  Sync(true);
}

void RecycledList::RebindAll() {
  for (const Item& item : Items())
    if (bind_ && item.index < count()) bind_(*item.object, ValueAt(item.index));
}

int RecycledList::PositionOf(int value) const {
  const auto found = std::find(values_.begin(), values_.end(), value);
  return found == values_.end() ? -1 : static_cast<int>(found - values_.begin());
}

void RecycledList::ScrollIntoView(int position) {
  ScrollList* scroll = Viewport();
  const Geometry geometry = Measure();
  if (!scroll || position < 0 || position >= count() || geometry.stride() <= 0) return;
  const auto [k, view, length] = Extent(geometry, *scroll);
  // The entry with the padding around it, so it does not stand against the view's edge.
  const float start = static_cast<float>(position) * geometry.stride();
  const float end = start + geometry.extent + 2 * geometry.padding;
  const float now = scroll->scrollOffset / k;
  float wanted = now;
  if (end - start >= view || start < now)
    wanted = start;
  else if (end > now + view)
    wanted = end - view;
  scroll->GlideTo(std::clamp(wanted, 0.0f, std::max(0.0f, length - view)) * k);
}

std::vector<RecycledList::Item> RecycledList::Items() const {
  std::vector<Item> live;
  for (const Item& item : items_)
    if (item.object && item.object->IsAlive()) live.push_back(item);
  return live;
}

GameObject* RecycledList::ItemFor(int position) const {
  for (const Item& item : items_)
    if (item.index == position && item.object && item.object->IsAlive()) return item.object;
  return nullptr;
}

void RecycledList::OnUpdate() {
  Sync(false);
}

ScrollList* RecycledList::Viewport() const {
  GameObject* parent = gameObject().parent();
  ScrollList* scroll = parent ? parent->GetComponent<ScrollList>() : nullptr;
  return scroll && scroll->content.get() == &gameObject() ? scroll : nullptr;
}

RecycledList::Geometry RecycledList::Measure() const {
  Geometry geometry;
  const LayoutGroup* layout = gameObject().GetComponent<LayoutGroup>();
  if (layout) {
    geometry.horizontal = layout->horizontal;
    geometry.padding = layout->padding;
    geometry.spacing = layout->spacing;
  } else if (const ScrollList* scroll = Viewport()) {
    geometry.horizontal = scroll->horizontal;
  }
  if (const GameObject* item = template_.get())
    geometry.extent =
        Along(geometry.horizontal, item->size()) * Along(geometry.horizontal, item->localScale());
  return geometry;
}

RecycledList::Extents RecycledList::Extent(const Geometry& geometry,
                                           const ScrollList& scroll) const {
  const bool h = geometry.horizontal;
  const float scale = Along(h, gameObject().localScale());
  const float k = scale != 0 ? std::abs(scale) : 1.0f;
  return {k, Along(h, scroll.gameObject().size()) / k,
          std::max(declaredLength_,
                   FullLength(count(), geometry.padding, geometry.spacing, geometry.extent))};
}

RecycledList::Window RecycledList::VisibleWindow(const Geometry& geometry) const {
  const ScrollList* scroll = Viewport();
  if (!scroll || geometry.stride() <= 0 || geometry.extent <= 0) return {0, count()};
  const auto [k, view, length] = Extent(geometry, *scroll);
  // The scroll list clamps its offset only when it lays the content out, later in the frame.
  const float offset = std::clamp(scroll->scrollOffset / k, 0.0f, std::max(0.0f, length - view));
  const float stride = geometry.stride();
  // As many items as the view can ever show parts of, and the margin on each side, wherever
  // the list stands: scrolling rebinds items and never makes or drops one.
  const auto first = static_cast<long long>(std::floor((offset - geometry.padding) / stride));
  const auto inView = static_cast<long long>(std::ceil(view / stride)) + 1;
  const long long keep = std::max(0, margin);
  const long long size = std::min<long long>(count(), inView + 2 * keep);
  const long long begin = std::clamp<long long>(first - keep, 0, count() - size);
  const long long end = begin + size;
  return {static_cast<int>(begin), static_cast<int>(end)};
}

void RecycledList::Sync(bool rebindAll) {
  std::erase_if(items_, [](const Item& item) { return !item.object || !item.object->IsAlive(); });
  const Geometry geometry = Measure();
  const Window window = VisibleWindow(geometry);
  if (!rebindAll && window == window_ && count() == syncedCount_ &&
      static_cast<int>(items_.size()) == window.end - window.begin)
    return;

  // Items that still show an entry of the window keep it; the others are bound anew.
  std::vector<GameObject*> spare;
  std::vector<Item> kept;
  for (const Item& item : items_) {
    if (!rebindAll && item.index >= window.begin && item.index < window.end)
      kept.push_back(item);
    else
      spare.push_back(item.object);
  }
  std::vector<Item> next;
  size_t keptAt = 0, spareAt = 0;
  for (int index = window.begin; index < window.end; ++index) {
    if (keptAt < kept.size() && kept[keptAt].index == index) {
      next.push_back(kept[keptAt++]);
      continue;
    }
    GameObject* object = nullptr;
    if (spareAt < spare.size())
      object = spare[spareAt++];
    else if (template_)
      object = engine().Instantiate(*template_, &gameObject());
    if (!object) break;
    next.push_back({object, index});
  }
  for (; spareAt < spare.size(); ++spareAt) Discard(*spare[spareAt]);
  items_ = next;
  window_ = window;
  syncedCount_ = count();

  PlaceSpacers(geometry);
  // List order on screen is child order: the spacer before, the items, the spacer after.
  int sibling = 0;
  if (before_) before_->SetSiblingIndex(sibling++);
  for (const Item& item : items_) item.object->SetSiblingIndex(sibling++);
  if (after_) after_->SetSiblingIndex(gameObject().ChildCount() - 1);

  // Bound last, so a binding that looks at the list sees it complete.
  for (const Item& item : next) {
    const bool wasKept = std::any_of(kept.begin(), kept.end(), [&](const Item& k) {
      return k.object == item.object && k.index == item.index;
    });
    if (!wasKept && bind_ && item.object->IsAlive()) bind_(*item.object, ValueAt(item.index));
  }
}

void RecycledList::PlaceSpacers(const Geometry& geometry) {
  if (!Viewport()) return;  // every entry has its item: nothing to stand in for
  const bool h = geometry.horizontal;
  const auto place = [&](Ref<GameObject>& spacer, const char* name, int entries) {
    if (entries <= 0) {
      if (spacer) spacer->SetActive(false);
      return;
    }
    GameObject& object = Spacer(spacer, name);
    // The layout group adds its spacing between the spacer and its neighbour.
    const float length = static_cast<float>(entries) * geometry.stride() - geometry.spacing;
    object.SetSize(h ? Vector2{length, 0} : Vector2{0, length});
    object.SetActive(true);
  };
  place(before_, "SpaceBefore", window_.begin);
  place(after_, "SpaceAfter", count() - window_.end);

  // The layout group only ever grows the content; a shorter list must scroll less far.
  Vector2 size = gameObject().size();
  const float length = std::max(
      declaredLength_, FullLength(count(), geometry.padding, geometry.spacing, geometry.extent));
  (h ? size.x : size.y) = length;
  gameObject().SetSize(size);
}

GameObject& RecycledList::Spacer(Ref<GameObject>& spacer, const char* name) {
  if (!spacer) spacer = Ref<GameObject>(engine().CreateObject(name, &gameObject()));
  return *spacer;
}

// Detached at once, so the content holds only the list's items from here on; the engine
// destroys it at the end of the frame.
void RecycledList::Discard(GameObject& object) {
  object.SetParent(nullptr);
  object.SetActive(false);
  engine().Destroy(&object);
}

REGISTER_COMPONENT(RecycledList) {
  b.Field("margin", &RecycledList::margin);
}
