#include "Scripts/Liora.h"

#include <array>
#include <cstdint>
#include <string>

#include "Scripts/ItemFlight.h"
#include "Scripts/LioraCategories.h"
#include "Scripts/WardrobeCategory.h"
#include "Scripts/crownCount.h"
#include "platform/Engine.h"
#include "platform/Reflection.h"

using wardrobe::Category;
using wardrobe::PutOn;
using wardrobe::TakeOff;

namespace {

constexpr const char* kExplainPopUpKey = "ExplainPopUp";
constexpr float kExplainPopUpSeconds = 3.2f;

}  // namespace

// ---- The categories ----

namespace {

using namespace liora_categories;
using Part = Liora::Part;

const Row& RowOf(Part part) {
  return kRows[static_cast<size_t>(part)];
}

Category CategoryOf(Liora& liora, const Row& row) {
  return {liora.*row.sprites, liora.*row.renderer, liora.*row.choice};
}

}  // namespace

void Liora::Change(Part part, int index) {
  const Row& row = RowOf(part);
  if (!PutOn(CategoryOf(*this, row), index)) return;
  for (const Row& other : kRows)
    if (row.takesOff & Bit(static_cast<Part>(&other - kRows.data())))
      TakeOff(CategoryOf(*this, other));
  wardrobe::PlayClick();
  if (row.spot) wardrobe::PlayParticle(ParticleClick, this->*row.spot);
  wardrobe::Vibrate();
}

void Liora::ChangeRandom(Part part) {
  const Row& row = RowOf(part);
  if (auto index = wardrobe::DrawIndex(engine().random(), row.randomLowest, this->*row.sprites))
    Change(part, *index);
}

// The competitor's changes, in the order that draws its look.
void Liora::DressAsCompetitor() {
  MarkAsCompetitor();
  ChangeNecRandom();
  ChangeClips(0);
  ChangeCrownRandom();
  ChangeHairRandom();
  ChangeDressRandom();
  ChangeFireRandom();
  ChangeShoesRandom();
  ChangeEarRandom();
}

// ---- Reset ----

void Liora::ResetAllClothes() {
  for (const Row& row : kRows)
    if (row.takenOffByReset) TakeOff(CategoryOf(*this, row));
}

// ---- Explanation pop-up ----

void Liora::ExplainPopLabel() {
  IStoredSettings& settings = engine().settings();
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
    explanationHideAt_ = 0;
    ExplainPopUp->SetActive(false);
    return;
  }
  ExplainPopUp->SetActive(true);
  explanationHideAt_ = engine().time() + kExplainPopUpSeconds;
  CallLater("ExplainPopLabelDeactivate", kExplainPopUpSeconds);
}

// ---- Item lists and flights ----

void Liora::LoadAllItems() {
  for (const Part part : liora_categories::kListOrder) {
    const Row& row = RowOf(part);
    const auto change = row.changeOperation;
    if (row.itemList == ItemList::Instant) {
      wardrobe::BuildInstantList(*this, itemTemplate, this->*row.sprites, this->*row.list,
                                 [this, change](int index) { (this->*change)(index); });
    } else if (row.itemList == ItemList::Flying) {
      const Vector3 target = this->*row.flightTarget;
      wardrobe::BuildFlyingList(*this, itemTemplate, this->*row.sprites, this->*row.list,
                                [this, change, target](Ref<GameObject> item, int index) {
                                  return AnimateItemToDoll(
                                      std::move(item),
                                      [this, change](int i) { (this->*change)(i); }, index, target);
                                });
    }
  }
}

Routine Liora::AnimateItemToDoll(Ref<GameObject> item, std::function<void(int)> change, int index,
                                 Vector3 flightTarget) {
  return wardrobe::AnimateItemToDoll(
      {gameObject(), animationLayer, topRenderer, lastAnimatedImage, isAnimating,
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
  crownCount* counter = crownCount::instance.get();
  if (!counter) return;
  bool bodyDressed = false;
  for (const Row& row : kRows) {
    if (this->*row.choice <= 0) continue;
    if (row.rating == Rating::Own) counter->AddRatePoint();
    if (row.rating == Rating::Body) bodyDressed = true;
  }
  if (bodyDressed) counter->AddRatePoint();
  if (counter->rateAmountText) counter->rateAmountText->text = std::to_string(counter->rateAmount);
}

REGISTER_COMPONENT(Liora) {
  for (const Row& row : kRows) {
    const std::string field = row.field;
    b.Field(field, row.sprites)
        .Field(field + "Renderer", row.renderer)
        .Field(field + "ContentParent", row.list)
        .Method(row.change, row.changeOperation);
    if (row.spotField) b.Field(row.spotField, row.spot);
    if (row.random) b.Method(row.random, row.randomOperation);
  }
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
