#pragma once
// A long list in a scroll list's content where only the entries that can be seen, and a few
// beyond each end, have an item: copies of one template that are bound to other entries as the
// list scrolls. A spacer before and after the items gives the content the length of the whole
// list, so the content's layout group places every item where it would be with one item per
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
  // Makes `item` show entry `index`: it may have shown another entry before.
  using Bind = std::function<void(GameObject& item, int index)>;

  // Items kept beyond each end of the viewport, so a small scroll shows bound items at once.
  int margin = 2;

  void Setup(Ref<GameObject> itemTemplate, Bind bind);
  int count() const { return count_; }
  // The list now has `count` entries. Items keep the entries they show; those that came into
  // view are bound.
  void SetCount(int count);
  // The list now has `count` entries and every item is bound again: the entries have moved.
  void Reset(int count);
  // Binds the item of entry `index` again, if it has one.
  void Rebind(int index);

  struct Item {
    GameObject* object;
    int index;
  };
  // The items in list order, each with the entry it shows.
  std::vector<Item> Items() const;
  GameObject* ItemFor(int index) const;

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
  Window VisibleWindow(const Geometry& geometry) const;
  void Sync(bool rebindAll);
  void PlaceSpacers(const Geometry& geometry);
  ScrollList* Viewport() const;
  GameObject& Spacer(Ref<GameObject>& spacer, const char* name);
  void Discard(GameObject& object);

  Ref<GameObject> template_;
  Bind bind_;
  int count_ = 0;
  int syncedCount_ = -1;
  std::vector<Item> items_;  // in list order
  Window window_;
  Ref<GameObject> before_, after_;
  bool sizeRemembered_ = false;
  float declaredLength_ = 0;  // the content's own length in the scene, its least length
};
