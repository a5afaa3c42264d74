/*
 * Binds one doll's category table to the shared wardrobe functions, which do the changing, random
 * dressing, reset, item lists, flights and rating. Taps on list items come back through the
 * callbacks given in LoadAllItems and end in Change for the tapped row. The explanation pop-up is
 * handled here as well: a stored key limits the automatic showing to one, and a timed call by name
 * hides it.
 */
#include "Scripts/Liora.h"

#include <array>
#include <cstdint>
#include <string>

#include "Scripts/ItemFlight.h"
#include "Scripts/WardrobeCategory.h"
#include "Scripts/WardrobeRegistration.h"
#include "Scripts/crownCount.h"
#include "platform/Engine.h"
#include "platform/Reflection.h"

namespace {

constexpr const char* kExplainPopUpKey = "ExplainPopUp";
constexpr float kExplainPopUpSeconds = 3.2f;

}  // namespace

// ---- The categories ----

void Liora::Change(Part part, int index) {
  // The part's numeric value is used as the row in the table, so the order of Part and the order
  // of the rows must match.
  wardrobe::Change(Table(), static_cast<size_t>(part), ParticleClick, index);
}

void Liora::ChangeRandom(Part part) {
  wardrobe::ChangeRandom(Table(), static_cast<size_t>(part), ParticleClick, engine().random());
}

// The competitor's changes, in the order that draws its look.
void Liora::DressAsCompetitor() {
  // The random changes below share the engine's generator, so swapping two of them would give the
  // parts different draws from the same sequence.
  MarkAsCompetitor();
  ChangeRandom(Part::Nec);
  // Clips are set to the base sprite, the one the item lists leave out, rather than drawn at
  // random.
  Change(Part::Clips, 0);
  ChangeRandom(Part::Crown);
  ChangeRandom(Part::Hair);
  ChangeRandom(Part::Dress);
  ChangeRandom(Part::Fire);
  ChangeRandom(Part::Shoes);
  ChangeRandom(Part::Ear);
}

// ---- Reset ----

void Liora::ResetAllClothes() {
  wardrobe::TakeOffForReset(Table());
}

// ---- Explanation pop-up ----

void Liora::ExplainPopLabel() {
  IStoredSettings& settings = engine().settings();
  // Only the presence of the key counts; the 0 stored under it is not read here.
  if (settings.HasKey(kExplainPopUpKey)) {
    if (ExplainPopUp) ExplainPopUp->SetActive(false);
    return;
  }
  if (ExplainPopUp) ExplainPopUp->SetActive(true);
  settings.SetInt(kExplainPopUpKey, 0);
  // Saved now so the pop-up stays shown once even if the game does not quit cleanly.
  settings.Save();
  CallLater("ExplainPopLabelDeactivate", kExplainPopUpSeconds);
}

void Liora::ExplainPopLabelDeactivate() {
  // The first showing's timed call must not cut short a showing asked for since.
  if (engine().time() + 1e-6 < explanationHideAt_) return;
  if (ExplainPopUp) ExplainPopUp->SetActive(false);
}

void Liora::ExplainBtn() {
  if (!ExplainPopUp) return;
  if (ExplainPopUp->activeSelf()) {
    // Dropping the deadline lets a call still pending go through, which then merely hides a pop-up
    // that is already hidden.
    explanationHideAt_ = 0;
    ExplainPopUp->SetActive(false);
    return;
  }
  ExplainPopUp->SetActive(true);
  // If the first showing starts at 0, is closed at 1 and reopened here at 2, the deadline becomes
  // 5.2. The first call, at 3.2, is then ignored and the one made here hides the pop-up.
  explanationHideAt_ = engine().time() + kExplainPopUpSeconds;
  CallLater("ExplainPopLabelDeactivate", kExplainPopUpSeconds);
}

// ---- Item lists and flights ----

void Liora::LoadAllItems() {
  // The callbacks hold a plain `this`. The list builders keep a reference to the owner, passed
  // here as *this, and test it before a tap reaches either callback.
  wardrobe::BuildCategoryLists(
      *this, itemTemplate, Table(), liora_categories::kListOrder,
      [this](size_t row, int index) { Change(static_cast<Part>(row), index); },
      [this](Ref<GameObject> item, std::function<void(int)> then, int index, Vector3 target) {
        return AnimateItemToDoll(std::move(item), std::move(then), index, target);
      });
}

Routine Liora::AnimateItemToDoll(Ref<GameObject> item, std::function<void(int)> change, int index,
                                 Vector3 flightTarget) {
  // Flights of every category are aimed relative to the Top renderer, so the target spots are
  // offsets from that one anchor. The two run-time fields go in by reference, which means this
  // component has to outlive the flight.
  return wardrobe::AnimateItemToDoll(
      {gameObject(), animationLayer, category(Part::Top).renderer, lastAnimatedImage, isAnimating,
       [this](Ref<GameObject> object, Vector3 target, float duration) {
         return MoveItem(std::move(object), target, duration);
       }},
      std::move(item), std::move(change), index, flightTarget);
}

Routine Liora::MoveItem(Ref<GameObject> object, Vector3 target, float duration) {
  return wardrobe::MoveItem(std::move(object), target, duration);
}

// ---- Rating ----

void Liora::CalculateLiora() {
  // Without a crownCount instance no rating takes place.
  if (crownCount* counter = crownCount::instance.get()) wardrobe::RateLook(Table(), *counter);
}

REGISTER_COMPONENT(Liora) {
  wardrobe::RegisterCategories(b);
  b.Field("ParticleClick", &Liora::ParticleClick)
      .Field("itemTemplate", &Liora::itemTemplate)
      .Field("animationLayer", &Liora::animationLayer)
      .Field("lastAnimatedImage", &Liora::lastAnimatedImage)
      .Field("particleOutfitPosition", &Liora::particleOutfitPosition)
      .Field("buttonContainer", &Liora::buttonContainer)
      .Field("outfitButtonTemplate", &Liora::outfitButtonTemplate)
      .Field("ExplainPopUp", &Liora::ExplainPopUp)
      .Field("saveFailedNote", &Liora::saveFailedNote)
      .Field("deleteFailedNote", &Liora::deleteFailedNote)
      .Field("undoNote", &Liora::undoNote);

  // ExplainPopLabelDeactivate is also named as a string in the CallLater calls above, so a rename
  // has to change both places.
  b.Method("ResetAllClothes", &Liora::ResetAllClothes)
      .Method("ExplainPopLabel", &Liora::ExplainPopLabel)
      .Method("ExplainPopLabelDeactivate", &Liora::ExplainPopLabelDeactivate)
      .Method("ExplainBtn", &Liora::ExplainBtn)
      .Method("LoadAllItems", &Liora::LoadAllItems)
      .Method("CalculateLiora", &Liora::CalculateLiora)
      .Method("CreateNewOutfit", &Liora::CreateNewOutfit)
      .Method("CreateNewOutfitButton", &Liora::CreateNewOutfitButton)
      .Method("ApplyOutfit", &Liora::ApplyOutfit)
      .Method("DeleteOutfit", &Liora::DeleteOutfit)
      .Method("SaveOutfits", &Liora::SaveOutfits)
      .Method("LoadOutfits", &Liora::LoadOutfits)
      .Method("UndoDeleteOutfit", &Liora::UndoDeleteOutfit)
      .Method("HideFailureNotes", &Liora::HideFailureNotes)
      .Method("HideOutfitHighlight", &Liora::HideOutfitHighlight)
      .Method("EndUndoOffer", &Liora::EndUndoOffer);
}
