#include "Liora.h"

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

// ---- Feedback ----

void Liora::PlayChangeFeedback(const Vector3* spot) {
  wardrobe::PlayClick();
  if (spot) wardrobe::PlayParticle(ParticleClick, *spot);
  Vibrate();
}

void Liora::Vibrate() {
  wardrobe::Vibrate();
}

// ---- Changes ----

void Liora::ChangeHair(int index) {
  if (!PutOn({hair, hairRenderer, currentHairIndex}, index)) return;
  PlayChangeFeedback(&particleHairPosition);
}

void Liora::ChangeClips(int index) {
  if (!PutOn({clips, clipsRenderer, currentClipsIndex}, index)) return;
  PlayChangeFeedback(&particleClipsPosition);
}

void Liora::ChangeCrown(int index) {
  if (!PutOn({crown, crownRenderer, currentCrownIndex}, index)) return;
  PlayChangeFeedback(&particleCrownPosition);
}

void Liora::ChangeDress(int index) {
  if (!PutOn({dress, dressRenderer, currentDressIndex}, index)) return;
  TakeOff({top, topRenderer, currentTopIndex});
  TakeOff({skirt, skirtRenderer, currentSkirtIndex});
  PlayChangeFeedback(&particleDressPosition);
}

void Liora::ChangeTops(int index) {
  if (!PutOn({top, topRenderer, currentTopIndex}, index)) return;
  TakeOff({dress, dressRenderer, currentDressIndex});
  PlayChangeFeedback(&particleTopPosition);
}

void Liora::ChangeSkirt(int index) {
  if (!PutOn({skirt, skirtRenderer, currentSkirtIndex}, index)) return;
  TakeOff({dress, dressRenderer, currentDressIndex});
  PlayChangeFeedback(&particleSkirtPosition);
}

void Liora::ChangeEar(int index) {
  if (!PutOn({ear, earRenderer, currentEarIndex}, index)) return;
  PlayChangeFeedback(&particleEarPosition);
}

void Liora::ChangeFire(int index) {
  if (!PutOn({fire, fireRenderer, currentFireIndex}, index)) return;
  PlayChangeFeedback(&particleFirePosition);
}

void Liora::ChangeJacket(int index) {
  if (!PutOn({jacket, jacketRenderer, currentJacketIndex}, index)) return;
  TakeOff({jacketUnder, jacketUnderRenderer, currentJacketUnderIndex});
  PlayChangeFeedback(&particleJacketPosition);
}

void Liora::ChangeJacketUnder(int index) {
  if (!PutOn({jacketUnder, jacketUnderRenderer, currentJacketUnderIndex}, index)) return;
  TakeOff({jacket, jacketRenderer, currentJacketIndex});
  PlayChangeFeedback(&particleJacketUnderPosition);
}

void Liora::ChangeNec(int index) {
  if (!PutOn({nec, necRenderer, currentNecIndex}, index)) return;
  PlayChangeFeedback(&particleNecPosition);
}

void Liora::ChangeShoes(int index) {
  if (!PutOn({shoes, shoesRenderer, currentShoesIndex}, index)) return;
  PlayChangeFeedback(&particleShoesPosition);
}

void Liora::ChangeSkin(int index) {
  if (!PutOn({skin, skinRenderer, currentSkinIndex}, index)) return;
  PlayChangeFeedback(&particleSkinPosition);
}

void Liora::ChangeVest(int index) {
  if (!PutOn({vest, vestRenderer, currentVestIndex}, index)) return;
  PlayChangeFeedback(&particleVestPosition);
}

void Liora::ChangeBg(int index) {
  if (!PutOn({bg, bgRenderer, currentBgIndex}, index)) return;
  PlayChangeFeedback(nullptr);
}

// ---- Random changes ----

void Liora::ChangeRandom(ChangeOperation change, int lowest, const std::vector<Sprite>& sprites) {
  if (auto index = wardrobe::DrawIndex(engine().random(), lowest, sprites)) (this->*change)(*index);
}

void Liora::ChangeHairRandom() {
  ChangeRandom(&Liora::ChangeHair, 1, hair);
}
void Liora::ChangeCrownRandom() {
  ChangeRandom(&Liora::ChangeCrown, 0, crown);
}
void Liora::ChangeDressRandom() {
  ChangeRandom(&Liora::ChangeDress, 1, dress);
}
void Liora::ChangeTopRandom() {
  ChangeRandom(&Liora::ChangeTops, 1, top);
}
void Liora::ChangeSkirtRandom() {
  ChangeRandom(&Liora::ChangeSkirt, 1, skirt);
}
void Liora::ChangeEarRandom() {
  ChangeRandom(&Liora::ChangeEar, 0, ear);
}
void Liora::ChangeFireRandom() {
  ChangeRandom(&Liora::ChangeFire, 0, fire);
}
void Liora::ChangeNecRandom() {
  ChangeRandom(&Liora::ChangeNec, 1, nec);
}
void Liora::ChangeShoesRandom() {
  ChangeRandom(&Liora::ChangeShoes, 1, shoes);
}
void Liora::ChangeVestRandom() {
  ChangeRandom(&Liora::ChangeVest, 0, vest);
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
  TakeOff({hair, hairRenderer, currentHairIndex});
  TakeOff({crown, crownRenderer, currentCrownIndex});
  TakeOff({clips, clipsRenderer, currentClipsIndex});
  TakeOff({dress, dressRenderer, currentDressIndex});
  TakeOff({top, topRenderer, currentTopIndex});
  TakeOff({skirt, skirtRenderer, currentSkirtIndex});
  TakeOff({ear, earRenderer, currentEarIndex});
  TakeOff({fire, fireRenderer, currentFireIndex});
  TakeOff({jacket, jacketRenderer, currentJacketIndex});
  TakeOff({nec, necRenderer, currentNecIndex});
  TakeOff({shoes, shoesRenderer, currentShoesIndex});
  // The doll keeps the skin she wears, and with it its choice: a look saved after the reset
  // must bring back the skin that is seen. Under-jacket, vest and background stay on too.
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
  LoadCategoryItems(hair, hairContentParent, &Liora::ChangeHair, particleHairPosition);
  LoadCategoryItems(top, topContentParent, &Liora::ChangeTops, particleTopPosition);
  LoadCategoryItems(ear, earContentParent, &Liora::ChangeEar, particleEarPosition);
  LoadCategoryItems(clips, clipsContentParent, &Liora::ChangeClips, particleClipsPosition);
  LoadCategoryItems(nec, necContentParent, &Liora::ChangeNec, particleNecPosition);
  LoadCategoryItems(fire, fireContentParent, &Liora::ChangeFire, particleFirePosition);
  LoadCategoryItems(crown, crownContentParent, &Liora::ChangeCrown, particleCrownPosition);
  LoadCategoryItems(skirt, skirtContentParent, &Liora::ChangeSkirt, particleSkirtPosition);
  LoadCategoryItems(shoes, shoesContentParent, &Liora::ChangeShoes, particleShoesPosition);
  LoadCategoryItems(dress, dressContentParent, &Liora::ChangeDress, particleDressPosition);
  // Skin items fly to the hair spot, next to the face.
  LoadCategoryItems(skin, skinContentParent, &Liora::ChangeSkin, particleHairPosition);

  wardrobe::BuildInstantList(*this, itemTemplate, bg, bgContentParent,
                             [this](int index) { ChangeBg(index); });
}

void Liora::LoadCategoryItems(const std::vector<Sprite>& sprites,
                              const Ref<GameObject>& contentParent, ChangeOperation change,
                              Vector3 flightTarget) {
  wardrobe::BuildFlyingList(*this, itemTemplate, sprites, contentParent,
                            [this, change, flightTarget](Ref<GameObject> item, int index) {
                              return AnimateItemToDoll(
                                  std::move(item), [this, change](int i) { (this->*change)(i); },
                                  index, flightTarget);
                            });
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
  const bool worn[] = {
      currentHairIndex > 0,
      currentClipsIndex > 0,
      currentCrownIndex > 0,
      // Top, dress and skirt together earn one point: they dress the same part of the doll.
      currentTopIndex > 0 || currentDressIndex > 0 || currentSkirtIndex > 0,
      currentEarIndex > 0,
      currentJacketIndex > 0,
      currentNecIndex > 0,
      currentShoesIndex > 0,
  };
  for (bool counts : worn)
    if (counts) counter->AddRatePoint();
  if (counter->rateAmountText) counter->rateAmountText->text = std::to_string(counter->rateAmount);
}

REGISTER_COMPONENT(Liora) {
  b.Field("hair", &Liora::hair)
      .Field("clips", &Liora::clips)
      .Field("crown", &Liora::crown)
      .Field("dress", &Liora::dress)
      .Field("top", &Liora::top)
      .Field("skirt", &Liora::skirt)
      .Field("ear", &Liora::ear)
      .Field("fire", &Liora::fire)
      .Field("jacket", &Liora::jacket)
      .Field("jacketUnder", &Liora::jacketUnder)
      .Field("nec", &Liora::nec)
      .Field("shoes", &Liora::shoes)
      .Field("skin", &Liora::skin)
      .Field("vest", &Liora::vest)
      .Field("bg", &Liora::bg)
      .Field("hairRenderer", &Liora::hairRenderer)
      .Field("clipsRenderer", &Liora::clipsRenderer)
      .Field("crownRenderer", &Liora::crownRenderer)
      .Field("dressRenderer", &Liora::dressRenderer)
      .Field("topRenderer", &Liora::topRenderer)
      .Field("skirtRenderer", &Liora::skirtRenderer)
      .Field("earRenderer", &Liora::earRenderer)
      .Field("fireRenderer", &Liora::fireRenderer)
      .Field("jacketRenderer", &Liora::jacketRenderer)
      .Field("jacketUnderRenderer", &Liora::jacketUnderRenderer)
      .Field("necRenderer", &Liora::necRenderer)
      .Field("shoesRenderer", &Liora::shoesRenderer)
      .Field("skinRenderer", &Liora::skinRenderer)
      .Field("vestRenderer", &Liora::vestRenderer)
      .Field("bgRenderer", &Liora::bgRenderer)
      .Field("ParticleClick", &Liora::ParticleClick)
      .Field("itemTemplate", &Liora::itemTemplate)
      .Field("hairContentParent", &Liora::hairContentParent)
      .Field("topContentParent", &Liora::topContentParent)
      .Field("crownContentParent", &Liora::crownContentParent)
      .Field("clipsContentParent", &Liora::clipsContentParent)
      .Field("dressContentParent", &Liora::dressContentParent)
      .Field("skirtContentParent", &Liora::skirtContentParent)
      .Field("earContentParent", &Liora::earContentParent)
      .Field("fireContentParent", &Liora::fireContentParent)
      .Field("jacketContentParent", &Liora::jacketContentParent)
      .Field("jacketUnderContentParent", &Liora::jacketUnderContentParent)
      .Field("necContentParent", &Liora::necContentParent)
      .Field("shoesContentParent", &Liora::shoesContentParent)
      .Field("skinContentParent", &Liora::skinContentParent)
      .Field("vestContentParent", &Liora::vestContentParent)
      .Field("bgContentParent", &Liora::bgContentParent)
      .Field("animationLayer", &Liora::animationLayer)
      .Field("lastAnimatedImage", &Liora::lastAnimatedImage)
      .Field("particleTopPosition", &Liora::particleTopPosition)
      .Field("particleHairPosition", &Liora::particleHairPosition)
      .Field("particleSkirtPosition", &Liora::particleSkirtPosition)
      .Field("particleCrownPosition", &Liora::particleCrownPosition)
      .Field("particleClipsPosition", &Liora::particleClipsPosition)
      .Field("particleEarPosition", &Liora::particleEarPosition)
      .Field("particleFirePosition", &Liora::particleFirePosition)
      .Field("particleNecPosition", &Liora::particleNecPosition)
      .Field("particleShoesPosition", &Liora::particleShoesPosition)
      .Field("particleVestPosition", &Liora::particleVestPosition)
      .Field("particleDressPosition", &Liora::particleDressPosition)
      .Field("particleJacketPosition", &Liora::particleJacketPosition)
      .Field("particleJacketUnderPosition", &Liora::particleJacketUnderPosition)
      .Field("particleSkinPosition", &Liora::particleSkinPosition)
      .Field("particleOutfitPosition", &Liora::particleOutfitPosition)
      .Field("buttonContainer", &Liora::buttonContainer)
      .Field("outfitButtonTemplate", &Liora::outfitButtonTemplate)
      .Field("ExplainPopUp", &Liora::ExplainPopUp)
      .Field("saveFailedNote", &Liora::saveFailedNote)
      .Field("deleteFailedNote", &Liora::deleteFailedNote);

  b.Method("ChangeHair", &Liora::ChangeHair)
      .Method("ChangeClips", &Liora::ChangeClips)
      .Method("ChangeCrown", &Liora::ChangeCrown)
      .Method("ChangeDress", &Liora::ChangeDress)
      .Method("ChangeTops", &Liora::ChangeTops)
      .Method("ChangeSkirt", &Liora::ChangeSkirt)
      .Method("ChangeEar", &Liora::ChangeEar)
      .Method("ChangeFire", &Liora::ChangeFire)
      .Method("ChangeJacket", &Liora::ChangeJacket)
      .Method("ChangeJacketUnder", &Liora::ChangeJacketUnder)
      .Method("ChangeNec", &Liora::ChangeNec)
      .Method("ChangeShoes", &Liora::ChangeShoes)
      .Method("ChangeSkin", &Liora::ChangeSkin)
      .Method("ChangeVest", &Liora::ChangeVest)
      .Method("ChangeBg", &Liora::ChangeBg)
      .Method("ChangeHairRandom", &Liora::ChangeHairRandom)
      .Method("ChangeCrownRandom", &Liora::ChangeCrownRandom)
      .Method("ChangeDressRandom", &Liora::ChangeDressRandom)
      .Method("ChangeTopRandom", &Liora::ChangeTopRandom)
      .Method("ChangeSkirtRandom", &Liora::ChangeSkirtRandom)
      .Method("ChangeEarRandom", &Liora::ChangeEarRandom)
      .Method("ChangeFireRandom", &Liora::ChangeFireRandom)
      .Method("ChangeNecRandom", &Liora::ChangeNecRandom)
      .Method("ChangeShoesRandom", &Liora::ChangeShoesRandom)
      .Method("ChangeVestRandom", &Liora::ChangeVestRandom)
      .Method("ResetAllClothes", &Liora::ResetAllClothes)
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
