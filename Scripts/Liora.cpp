#include "Liora.h"

#include <array>
#include <cstdint>
#include <string>

#include "ItemFlight.h"
#include "WardrobeCategory.h"
#include "crownCount.h"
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

using Part = Liora::Part;

enum class Rating { None, Own, Body };  // Body: top, dress and skirt together earn one point
enum class ItemList { None, Flying, Instant };

constexpr uint32_t Bit(Part part) {
  return 1u << static_cast<unsigned>(part);
}

// One row per category. The renderer and the list are registered as the sprite field's name
// followed by "Renderer" and "ContentParent".
struct Row {
  const char* field;
  std::vector<Sprite> Liora::*sprites;
  Ref<SpriteRenderer> Liora::*renderer;
  int Liora::*choice;
  Ref<GameObject> Liora::*list;
  const char* change;
  void (Liora::*changeOperation)(int);
  const char* random;  // null where the category has no random change
  void (Liora::*randomOperation)();
  int randomLowest;
  const char* spotField;  // the burst's spot; null where the change plays none
  Vector3 Liora::*spot;
  ItemList itemList;
  Vector3 Liora::*flightTarget;
  uint32_t takesOff;
  Rating rating;
  bool takenOffByReset;
};

constexpr std::array<Row, 15> kRows{{
    {"hair", &Liora::hair, &Liora::hairRenderer, &Liora::currentHairIndex,
     &Liora::hairContentParent, "ChangeHair", &Liora::ChangeHair, "ChangeHairRandom",
     &Liora::ChangeHairRandom, 1, "particleHairPosition", &Liora::particleHairPosition,
     ItemList::Flying, &Liora::particleHairPosition, 0, Rating::Own, true},
    {"clips", &Liora::clips, &Liora::clipsRenderer, &Liora::currentClipsIndex,
     &Liora::clipsContentParent, "ChangeClips", &Liora::ChangeClips, nullptr, nullptr, 0,
     "particleClipsPosition", &Liora::particleClipsPosition, ItemList::Flying,
     &Liora::particleClipsPosition, 0, Rating::Own, true},
    {"crown", &Liora::crown, &Liora::crownRenderer, &Liora::currentCrownIndex,
     &Liora::crownContentParent, "ChangeCrown", &Liora::ChangeCrown, "ChangeCrownRandom",
     &Liora::ChangeCrownRandom, 0, "particleCrownPosition", &Liora::particleCrownPosition,
     ItemList::Flying, &Liora::particleCrownPosition, 0, Rating::Own, true},
    {"dress", &Liora::dress, &Liora::dressRenderer, &Liora::currentDressIndex,
     &Liora::dressContentParent, "ChangeDress", &Liora::ChangeDress, "ChangeDressRandom",
     &Liora::ChangeDressRandom, 1, "particleDressPosition", &Liora::particleDressPosition,
     ItemList::Flying, &Liora::particleDressPosition, Bit(Part::Top) | Bit(Part::Skirt),
     Rating::Body, true},
    {"top", &Liora::top, &Liora::topRenderer, &Liora::currentTopIndex, &Liora::topContentParent,
     "ChangeTops", &Liora::ChangeTops, "ChangeTopRandom", &Liora::ChangeTopRandom, 1,
     "particleTopPosition", &Liora::particleTopPosition, ItemList::Flying,
     &Liora::particleTopPosition, Bit(Part::Dress), Rating::Body, true},
    {"skirt", &Liora::skirt, &Liora::skirtRenderer, &Liora::currentSkirtIndex,
     &Liora::skirtContentParent, "ChangeSkirt", &Liora::ChangeSkirt, "ChangeSkirtRandom",
     &Liora::ChangeSkirtRandom, 1, "particleSkirtPosition", &Liora::particleSkirtPosition,
     ItemList::Flying, &Liora::particleSkirtPosition, Bit(Part::Dress), Rating::Body, true},
    {"ear", &Liora::ear, &Liora::earRenderer, &Liora::currentEarIndex, &Liora::earContentParent,
     "ChangeEar", &Liora::ChangeEar, "ChangeEarRandom", &Liora::ChangeEarRandom, 0,
     "particleEarPosition", &Liora::particleEarPosition, ItemList::Flying,
     &Liora::particleEarPosition, 0, Rating::Own, true},
    {"fire", &Liora::fire, &Liora::fireRenderer, &Liora::currentFireIndex,
     &Liora::fireContentParent, "ChangeFire", &Liora::ChangeFire, "ChangeFireRandom",
     &Liora::ChangeFireRandom, 0, "particleFirePosition", &Liora::particleFirePosition,
     ItemList::Flying, &Liora::particleFirePosition, 0, Rating::None, true},
    {"jacket", &Liora::jacket, &Liora::jacketRenderer, &Liora::currentJacketIndex,
     &Liora::jacketContentParent, "ChangeJacket", &Liora::ChangeJacket, nullptr, nullptr, 0,
     "particleJacketPosition", &Liora::particleJacketPosition, ItemList::None, nullptr,
     Bit(Part::JacketUnder), Rating::Own, true},
    {"jacketUnder", &Liora::jacketUnder, &Liora::jacketUnderRenderer,
     &Liora::currentJacketUnderIndex, &Liora::jacketUnderContentParent, "ChangeJacketUnder",
     &Liora::ChangeJacketUnder, nullptr, nullptr, 0, "particleJacketUnderPosition",
     &Liora::particleJacketUnderPosition, ItemList::None, nullptr, Bit(Part::Jacket), Rating::None,
     false},
    {"nec", &Liora::nec, &Liora::necRenderer, &Liora::currentNecIndex, &Liora::necContentParent,
     "ChangeNec", &Liora::ChangeNec, "ChangeNecRandom", &Liora::ChangeNecRandom, 1,
     "particleNecPosition", &Liora::particleNecPosition, ItemList::Flying,
     &Liora::particleNecPosition, 0, Rating::Own, true},
    {"shoes", &Liora::shoes, &Liora::shoesRenderer, &Liora::currentShoesIndex,
     &Liora::shoesContentParent, "ChangeShoes", &Liora::ChangeShoes, "ChangeShoesRandom",
     &Liora::ChangeShoesRandom, 1, "particleShoesPosition", &Liora::particleShoesPosition,
     ItemList::Flying, &Liora::particleShoesPosition, 0, Rating::Own, true},
    // Skin items fly to the hair spot, next to the face. The doll keeps the skin she wears
    // through a reset, and with it its choice: a look saved after the reset must bring back
    // the skin that is seen. Under-jacket, vest and background stay on too.
    {"skin", &Liora::skin, &Liora::skinRenderer, &Liora::currentSkinIndex,
     &Liora::skinContentParent, "ChangeSkin", &Liora::ChangeSkin, nullptr, nullptr, 0,
     "particleSkinPosition", &Liora::particleSkinPosition, ItemList::Flying,
     &Liora::particleHairPosition, 0, Rating::None, false},
    {"vest", &Liora::vest, &Liora::vestRenderer, &Liora::currentVestIndex,
     &Liora::vestContentParent, "ChangeVest", &Liora::ChangeVest, "ChangeVestRandom",
     &Liora::ChangeVestRandom, 0, "particleVestPosition", &Liora::particleVestPosition,
     ItemList::None, nullptr, 0, Rating::None, false},
    {"bg", &Liora::bg, &Liora::bgRenderer, &Liora::currentBgIndex, &Liora::bgContentParent,
     "ChangeBg", &Liora::ChangeBg, nullptr, nullptr, 0, nullptr, nullptr, ItemList::Instant,
     nullptr, 0, Rating::None, false},
}};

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
  if (ExplainPopUp) ExplainPopUp->SetActive(false);
}

// ---- Item lists and flights ----

void Liora::LoadAllItems() {
  for (const Row& row : kRows) {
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
      .Field("deleteFailedNote", &Liora::deleteFailedNote);

  b.Method("ResetAllClothes", &Liora::ResetAllClothes)
      .Method("ExplainPopLabel", &Liora::ExplainPopLabel)
      .Method("ExplainPopLabelDeactivate", &Liora::ExplainPopLabelDeactivate)
      .Method("LoadAllItems", &Liora::LoadAllItems)
      .Method("CalculateLiora", &Liora::CalculateLiora)
      .Method("CreateNewOutfit", &Liora::CreateNewOutfit)
      .Method("CreateNewOutfitButton", &Liora::CreateNewOutfitButton)
      .Method("ApplyOutfit", &Liora::ApplyOutfit)
      .Method("DeleteOutfit", &Liora::DeleteOutfit)
      .Method("SaveOutfits", &Liora::SaveOutfits)
      .Method("LoadOutfits", &Liora::LoadOutfits)
      .Method("HideFailureNotes", &Liora::HideFailureNotes);
}
