#pragma once
// A long list in a scroll list's content where only the entries that can be seen, and a few
// beyond each end, have an item: copies of one template that are bound to other entries as the
// list scrolls. Each entry stands for a number (a saved look's position, say), which the item
// showing it is bound to. A spacer before and after the items gives the content the length of the
// whole list, so the content's layout group places every item where it would be with one item per
// entry, and scrolling reaches every entry. Without a scroll list around the content every
// entry has its item.
//
// Put it on the content object (the one with the layout group); the items are its children,
// in list order, between the two spacers.

#include <functional>
#include <vector>

#include "platform/Graphics.h"
#include "platform/Object.h"

class RecycledList : public Component {
 public:
  // Makes `item` show the entry that stands for `value`: it may have shown another before.
  using Bind = std::function<void(GameObject& item, int value)>;

  // Items kept beyond each end of the viewport, so a small scroll shows bound items at once.
  int margin = 2;

  void Setup(Ref<GameObject> itemTemplate, Bind bind);
  int count() const { return static_cast<int>(values_.size()); }
  // The entry at list position `position` stands for this value.
  int ValueAt(int position) const { return values_.at(static_cast<size_t>(position)); }
  // The first position whose entry stands for `value`; -1 where none does.
  int PositionOf(int value) const;
  // One more entry at the end, standing for `value`. Items keep the entries they show.
  void Append(int value);
  // The list now has `count` entries, entry k standing for k, and every item is bound again:
  // the entries have moved.
  void Reset(int count);
  // Every item that shows an entry is bound again (what the values stand for has changed).
  void RebindAll();
  // Moves the scroll list so that the entry at `position` lies wholly inside the view, as little
  // as it takes, over a short glide.
  void ScrollIntoView(int position);

  struct Item {
    GameObject* object;
    int index;  // the list position it shows
  };
  // The items in list order, each with the entry it shows.
  std::vector<Item> Items() const;
  GameObject* ItemFor(int position) const;

  // Follows the scroll position: items that left the window are bound to the entries that
  // came into it.
  void OnUpdate() override;

 private:
  struct Window {
    int begin = 0, end = 0;
    bool operator==(const Window&) const = default;
  };
  struct Geometry {
    bool horizontal = false;
    float padding = 0, spacing = 0, extent = 0;
    float stride() const { return extent + spacing; }
  };
  Geometry Measure() const;
  // The content's scale along the list, the view's length and the whole list's, in its units.
  struct Extents {
    float scale, view, length;
  };
  Extents Extent(const Geometry& geometry, const ScrollList& scroll) const;
  Window VisibleWindow(const Geometry& geometry) const;
  void Sync(bool rebindAll);
  void PlaceSpacers(const Geometry& geometry);
  ScrollList* Viewport() const;
  GameObject& Spacer(Ref<GameObject>& spacer, const char* name);
  void Discard(GameObject& object);

  Ref<GameObject> template_;
  Bind bind_;
  std::vector<int> values_;
  int syncedCount_ = -1;
  std::vector<Item> items_;  // in list order
  Window window_;
  Ref<GameObject> before_, after_;
  bool sizeRemembered_ = false;
  float declaredLength_ = 0;  // the content's own length in the scene, its least length
};
