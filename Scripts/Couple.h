#pragma once
// The wardrobe of the "Couple" scene: a girl (six categories), a boy (eight, ending in M) and
// the background. Every category changes alone, and every one has an item list; all flights
// aim relative to the girl's hair.

#include <array>
#include <functional>
#include <vector>

#include "Scripts/BattleWardrobe.h"
#include "Scripts/WardrobeCategory.h"
#include "Scripts/generated/CoupleCategories.h"
#include "platform/Graphics.h"
#include "platform/Object.h"
#include "platform/Particles.h"
#include "platform/Timing.h"

class Couple : public Component,
               public BattleWardrobe,
               public wardrobe::CategoryStates<couple_categories::Part, couple_categories::kRows> {
 public:
  using Part = couple_categories::Part;

  // `categories` (from CategoryStates) holds a state per row of the table in
  // Scripts/generated/CoupleCategories.h, which also names the fields the scene data fills: `hair`
  // (the sprite set; sprite 0 is the base state), `hairRenderer` or, for his, `hairMPlace`
  // (hairRenderer is also the anchor of item flights), `hairContentParent` and
  // `particleHairPosition` or `particleHairM` (the spot of the bursts and item flights).

  Ref<ParticleSystem> ParticleClick;
  Ref<GameObject> itemTemplate;

  Ref<GameObject> animationLayer;
  Ref<Image> lastAnimatedImage;
  bool isAnimating = false;

  // Puts item `index` of `part` on and plays the click, the burst at the category's spot (the
  // background has none) and the vibration: what the scenes' change operations (ChangeHair,
  // ChangeTopM, ...) do. An index outside the set changes nothing.
  void Change(Part part, int index);
  // A random operation (ChangeHairRandom, ...): the change with an index drawn from the row's
  // lowest to the set's last.
  void ChangeRandom(Part part);

  // A whole random look for one doll: each of her (his) categories through its random draw.
  void ChangeHersRandom();
  void ChangeHisRandom();

  void ResetAllClothes() override;
  void LoadAllItems() override;
  void CalculateCouple();
  void RateLook() override { CalculateCouple(); }
  void DressAsCompetitor() override;

 private:
  void DressRandom(wardrobe::Doll doll);

  Routine AnimateItemToDoll(Ref<GameObject> item, std::function<void(int)> change, int index,
                            Vector3 flightTarget);
  Routine MoveItem(Ref<GameObject> object, Vector3 target, float duration);
};
