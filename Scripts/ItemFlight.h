#pragma once
// Item lists and the flight of a tapped item onto the doll, shared by the wardrobes.
//
// An item button is a copy of the wardrobe's item template: a tappable root with the item's
// picture on its first child. A tap flies the picture from its list slot to a point near the
// doll, returns it to its slot hidden, and then puts the item on. One flight runs at a time.

#include <array>
#include <functional>
#include <optional>
#include <vector>

#include "Scripts/WardrobeCategory.h"
#include "platform/Graphics.h"
#include "platform/Object.h"
#include "platform/Timing.h"

namespace wardrobe {

// Appends one copy of `itemTemplate` under `content` for every sprite but the base one, in
// index order, showing that sprite; a tap on a copy calls `onTap` with the copy and the index.
// Sets of fewer than two sprites give no buttons.
void BuildItemList(const Ref<GameObject>& itemTemplate, const std::vector<Sprite>& sprites,
                   const Ref<GameObject>& content,
                   const std::function<void(GameObject& item, int index)>& onTap);

// A list whose taps start the routine `fly(item, index)` on `owner`.
void BuildFlyingList(Component& owner, const Ref<GameObject>& itemTemplate,
                     const std::vector<Sprite>& sprites, const Ref<GameObject>& content,
                     std::function<Routine(Ref<GameObject> item, int index)> fly);
// A list whose taps call `choose(index)` at once, flight or not.
void BuildInstantList(Component& owner, const Ref<GameObject>& itemTemplate,
                      const std::vector<Sprite>& sprites, const Ref<GameObject>& content,
                      std::function<void(int index)> choose);

// The item list of a category's row, under its content parent: a tap on an item of an instant
// list calls `change(row, index)` at once; one on a flying list's item starts the routine
// `fly(item, then, index, target)` on `owner`, which flies the item towards `target`, the spot of
// the row's flight target as it is now, and then calls `then(index)`. No list for a row with none.
using ChangeCategory = std::function<void(std::size_t row, int index)>;
using FlyItem = std::function<Routine(Ref<GameObject> item, std::function<void(int)> then,
                                      int index, Vector3 target)>;
void BuildCategoryList(Component& owner, const Ref<GameObject>& itemTemplate, Categories categories,
                       std::size_t row, const ChangeCategory& change, const FlyItem& fly);
// The lists of the rows in `order`, in that order.
template <class Part, std::size_t N>
void BuildCategoryLists(Component& owner, const Ref<GameObject>& itemTemplate,
                        Categories categories, const std::array<Part, N>& order,
                        const ChangeCategory& change, const FlyItem& fly) {
  for (const Part part : order)
    BuildCategoryList(owner, itemTemplate, categories, static_cast<std::size_t>(part), change, fly);
}

// The picture on an item's first child, or null.
Image* ItemPicture(const GameObject& item);

// The slot whose picture stays hidden after its flight (the item just put on) shows its child of
// this name instead, so it does not look like a picture that is missing.
inline constexpr const char* kWornMarkName = "Worn";
void ShowWornMark(const Image& picture, bool worn);

// Where a flight towards `target` ends, in world coordinates: `target` is read in the canvas
// rectangle's local units relative to where `anchor` appears on it. None without a canvas
// above `wardrobe`, a main camera or an anchor.
std::optional<Vector3> FlightEndPoint(const GameObject& wardrobe, const SpriteRenderer* anchor,
                                      Vector3 target);

// Moves `object` linearly in world space to `target` over `duration` seconds.
Routine MoveItem(Ref<GameObject> object, Vector3 target, float duration);

// What a flight needs of its wardrobe: its object, the layer pictures fly on, the anchor of the
// end point, the two run-time fields, and the wardrobe's own move routine.
struct FlightSetup {
  GameObject& wardrobe;
  Ref<GameObject> animationLayer;
  Ref<SpriteRenderer> anchor;
  Ref<Image>& lastAnimatedImage;
  bool& isAnimating;
  std::function<Routine(Ref<GameObject>, Vector3, float)> move;
};

inline constexpr float kFlightSeconds = 0.5f;

// The flight of a tapped item, ending with `change(index)`. Ignored while another one runs.
Routine AnimateItemToDoll(FlightSetup setup, Ref<GameObject> item, std::function<void(int)> change,
                          int index, Vector3 target);

}  // namespace wardrobe
