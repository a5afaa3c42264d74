/*
 * Connects the couple scene's category table to the shared wardrobe functions; changes, random
 * draws, reset, item lists and rating hand Table() on to them. A Part's number is its row in that
 * table, hence the casts between Part and size_t. The item lists built by LoadAllItems call back
 * into Change, while the dice and the battle's competitor go through ChangeRandom.
 */
#include "Scripts/Couple.h"

#include <array>
#include <string>

#include "Scripts/ItemFlight.h"
#include "Scripts/WardrobeCategory.h"
#include "Scripts/WardrobeRegistration.h"
#include "Scripts/crownCount.h"
#include "platform/Engine.h"
#include "platform/Reflection.h"

// ---- The categories ----

void Couple::Change(Part part, int index) {
  wardrobe::Change(Table(), static_cast<size_t>(part), ParticleClick, index);
}

void Couple::ChangeRandom(Part part) {
  wardrobe::ChangeRandom(Table(), static_cast<size_t>(part), ParticleClick, engine().random());
}

// The competitor's changes, in the order that draws its look.
void Couple::DressAsCompetitor() {
  // Marked before the first change, so that the changes already run as the competitor's and leave
  // alone what belongs to the doll on the screen.
  MarkAsCompetitor();
  ChangeRandom(Part::Nec);
  ChangeRandom(Part::Crown);
  ChangeRandom(Part::Hair);
  ChangeRandom(Part::Dress);
  ChangeRandom(Part::Shoes);
  ChangeRandom(Part::Ear);
  // Only these five of his eight categories are drawn for the competitor, against all six of hers;
  // the background is not drawn either.
  ChangeRandom(Part::HairM);
  ChangeRandom(Part::TopM);
  ChangeRandom(Part::PantsM);
  ChangeRandom(Part::JacketM);
  ChangeRandom(Part::ShoesM);
}

// Hers and His: every category of that doll drawn as its random change draws it (the three of
// his that have no random operation of their own from 1 up, like his others), so the dice
// give a whole look, not one garment.
void Couple::ChangeHersRandom() {
  DressRandom(wardrobe::Doll::Girl);
}

void Couple::ChangeHisRandom() {
  DressRandom(wardrobe::Doll::Boy);
}

void Couple::DressRandom(wardrobe::Doll doll) {
  // Rows are chosen by their doll, so a category added to the table joins the dice by itself,
  // whereas DressAsCompetitor names its parts one by one.
  for (size_t r = 0; r < couple_categories::kCount; ++r)
    if (couple_categories::kRows[r].doll == doll) ChangeRandom(static_cast<Part>(r));
}

// ---- Reset ----

void Couple::ResetAllClothes() {
  wardrobe::TakeOffForReset(Table());
}

// ---- Item lists and flights ----

void Couple::LoadAllItems() {
  // The list builder knows rows by number only; the first callback turns a row back into a Part,
  // the second supplies the flight.
  wardrobe::BuildCategoryLists(
      *this, itemTemplate, Table(), couple_categories::kListOrder,
      [this](size_t row, int index) { Change(static_cast<Part>(row), index); },
      [this](Ref<GameObject> item, std::function<void(int)> then, int index, Vector3 target) {
        return AnimateItemToDoll(std::move(item), std::move(then), index, target);
      });
}

Routine Couple::AnimateItemToDoll(Ref<GameObject> item, std::function<void(int)> change, int index,
                                  Vector3 flightTarget) {
  // MoveItem is handed over as a callable, so the shared flight moves the item through this
  // class's own routine.
  return wardrobe::AnimateItemToDoll(
      {gameObject(), animationLayer, category(Part::Hair).renderer, lastAnimatedImage, isAnimating,
       [this](Ref<GameObject> object, Vector3 target, float duration) {
         return MoveItem(std::move(object), target, duration);
       }},
      std::move(item), std::move(change), index, flightTarget);
}

Routine Couple::MoveItem(Ref<GameObject> object, Vector3 target, float duration) {
  return wardrobe::MoveItem(std::move(object), target, duration);
}

// ---- Rating ----

void Couple::CalculateCouple() {
  // Without a crown counter the look simply goes unrated.
  if (crownCount* counter = crownCount::instance.get()) wardrobe::RateLook(Table(), *counter);
}

REGISTER_COMPONENT(Couple) {
  wardrobe::RegisterCategories(b);
  b.Field("ParticleClick", &Couple::ParticleClick)
      .Field("itemTemplate", &Couple::itemTemplate)
      .Field("animationLayer", &Couple::animationLayer)
      .Field("lastAnimatedImage", &Couple::lastAnimatedImage)
      .Method("ChangeHersRandom", &Couple::ChangeHersRandom)
      .Method("ChangeHisRandom", &Couple::ChangeHisRandom)
      .Method("ResetAllClothes", &Couple::ResetAllClothes)
      .Method("LoadAllItems", &Couple::LoadAllItems)
      .Method("CalculateCouple", &Couple::CalculateCouple);
}
