/*
 * Turns a category's sprites into tappable copies of a template and runs what a tap sets off.
 * BuildCategoryList chooses between an instant and a flying list, and both are built by
 * BuildItemList. An instant tap calls its change directly; a flying tap starts the caller's
 * routine on the owner, for which AnimateItemToDoll is the shared body. That routine borrows the
 * picture from its slot, awaits the move and puts it back, while the wardrobe's isAnimating and
 * lastAnimatedImage carry state from one flight to the next.
 */
#include "Scripts/ItemFlight.h"

#include <algorithm>

#include "platform/Engine.h"

namespace wardrobe {

void BuildItemList(const Ref<GameObject>& itemTemplate, const std::vector<Sprite>& sprites,
                   const Ref<GameObject>& content,
                   const std::function<void(GameObject& item, int index)>& onTap) {
  if (sprites.size() < 2 || !itemTemplate || !content) return;
  Engine& engine = content->engine();
  // Four sprites give three buttons, with indices 1, 2 and 3; the index handed to a tap is the
  // position in `sprites`, not among the buttons.
  for (int index = 1; index < static_cast<int>(sprites.size()); ++index) {
    GameObject* item = engine.Instantiate(*itemTemplate, content.get());
    const Sprite& sprite = sprites[static_cast<size_t>(index)];
    if (Image* picture = ItemPicture(*item); picture && sprite) picture->sprite = sprite;
    if (auto* button = item->GetComponent<Button>()) {
      // Everything is captured by value because the listener runs long after this call's
      // references have ended.
      button->AddListener([onTap, copy = Ref<GameObject>(item), index] {
        if (copy) onTap(*copy, index);
      });
    }
  }
}

void BuildFlyingList(Component& owner, const Ref<GameObject>& itemTemplate,
                     const std::vector<Sprite>& sprites, const Ref<GameObject>& content,
                     std::function<Routine(Ref<GameObject> item, int index)> fly) {
  // Buttons may outlive their wardrobe at scene teardown; a tap then does nothing.
  BuildItemList(itemTemplate, sprites, content,
                [self = Ref<Component>(&owner), fly = std::move(fly)](GameObject& item, int index) {
                  if (self) self->StartRoutine(fly(Ref<GameObject>(&item), index));
                });
}

void BuildInstantList(Component& owner, const Ref<GameObject>& itemTemplate,
                      const std::vector<Sprite>& sprites, const Ref<GameObject>& content,
                      std::function<void(int index)> choose) {
  BuildItemList(
      itemTemplate, sprites, content,
      [self = Ref<Component>(&owner), choose = std::move(choose)](GameObject&, int index) {
        if (self) choose(index);
      });
}

void BuildCategoryList(Component& owner, const Ref<GameObject>& itemTemplate, Categories categories,
                       std::size_t row, const ChangeCategory& change, const FlyItem& fly) {
  const CategoryRow& category = categories.rows[row];
  CategoryState& state = categories.states[row];
  if (category.itemList == ItemList::Instant) {
    BuildInstantList(owner, itemTemplate, state.sprites, state.list,
                     [change, row](int index) { change(row, index); });
  } else if (category.itemList == ItemList::Flying) {
    // The spot is copied while the list is built, so moving it later does not redirect the taps of
    // this list.
    const Vector3 target = categories.states[static_cast<std::size_t>(category.flightTarget)].spot;
    BuildFlyingList(owner, itemTemplate, state.sprites, state.list,
                    [change, fly, row, target](Ref<GameObject> item, int index) {
                      return fly(
                          std::move(item), [change, row](int i) { change(row, i); }, index, target);
                    });
  }
}

Image* ItemPicture(const GameObject& item) {
  GameObject* first = item.Child(0);
  return first ? first->GetComponent<Image>() : nullptr;
}

void ShowWornMark(const Image& picture, bool worn) {
  // The mark is looked up on the picture's current parent, so the picture has to be in its slot,
  // not on the animation layer, when this is called.
  if (GameObject* slot = picture.gameObject().parent())
    if (GameObject* mark = slot->FindChild(kWornMarkName)) mark->SetActive(worn);
}

std::optional<Vector3> FlightEndPoint(const GameObject& wardrobe, const SpriteRenderer* anchor,
                                      Vector3 target) {
  const Canvas* canvas = wardrobe.GetComponentInParent<Canvas>();
  const Camera* camera = wardrobe.engine().MainCamera();
  if (!canvas || !camera || !anchor) return std::nullopt;
  const GameObject& rectangle = canvas->gameObject();
  const Vector3 screen = camera->WorldToScreenPoint(anchor->gameObject().position());
  Vector2 anchorOnCanvas;
  if (!ScreenPointToLocalPointInRectangle(rectangle, {screen.x, screen.y}, *camera, anchorOnCanvas))
    return std::nullopt;
  // A target of (100, 50) with the anchor at (30, -20) on the canvas gives the local point (70,
  // 70), which is then turned into world coordinates.
  return rectangle.TransformPoint(
      {target.x - anchorOnCanvas.x, target.y - anchorOnCanvas.y, target.z});
}

Routine MoveItem(Ref<GameObject> object, Vector3 target, float duration) {
  if (!object) co_return;
  Engine& engine = object->engine();
  const Vector3 start = object->position();
  float elapsed = 0;
  // With a duration of 0.5 and frames of 0.2 the object is placed at 0, 0.4 and 0.8 of the way,
  // then exactly on the target. A duration of zero skips the loop, and with it the division.
  while (elapsed < duration) {
    const float t = std::clamp(elapsed / duration, 0.0f, 1.0f);
    object->SetPosition(start + (target - start) * t);
    elapsed += engine.deltaTime();
    co_await NextFrame{};
    if (!object) co_return;
  }
  object->SetPosition(target);
}

Routine AnimateItemToDoll(FlightSetup setup, Ref<GameObject> item, std::function<void(int)> change,
                          int index, Vector3 target) {
  // A tap during a flight is dropped, not queued. The flag is a reference into the wardrobe, so
  // one flight blocks the taps of all its flying lists.
  if (setup.isAnimating || !item) co_return;
  Ref<Image> picture(ItemPicture(*item));
  if (!picture) co_return;
  if (setup.lastAnimatedImage) {
    setup.lastAnimatedImage->gameObject().SetActive(true);
    ShowWornMark(*setup.lastAnimatedImage, false);
  }
  setup.isAnimating = true;

  GameObject& flying = picture->gameObject();
  // The slot's parent, order and local position must be read before the picture changes parent, as
  // they are what puts it back.
  Ref<GameObject> slotParent(flying.parent());
  const int slotIndex = flying.SiblingIndex();
  const Vector3 slotPosition = flying.localPosition();
  if (setup.animationLayer) flying.SetParent(setup.animationLayer.get(), true);

  // Without a canvas or camera there is nowhere to aim; the picture then lands where it is.
  const Vector3 end =
      FlightEndPoint(setup.wardrobe, setup.anchor.get(), target).value_or(flying.position());
  Ref<GameObject> flyingRef(&flying);
  co_await setup.move(flyingRef, end, kFlightSeconds);

  // The picture may have been destroyed during the await; the flag is still cleared and the item
  // still put on.
  if (picture) {
    GameObject& landed = picture->gameObject();
    if (slotParent) {
      landed.SetParent(slotParent.get(), true);
      landed.SetSiblingIndex(slotIndex);  // re-parenting appended it after the other children
    }
    landed.SetLocalPosition(slotPosition);
    landed.SetActive(false);
    ShowWornMark(*picture, true);
  }
  setup.lastAnimatedImage = picture;
  // Cleared before the change runs, so that a flight started from within it would not be refused.
  setup.isAnimating = false;
  change(index);
}

}  // namespace wardrobe
