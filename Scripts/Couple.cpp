#include "Couple.h"

#include <string>

#include "ItemFlight.h"
#include "WardrobeCategory.h"
#include "crownCount.h"
#include "platform/Engine.h"
#include "platform/Reflection.h"

using wardrobe::TakeOff;

// ---- Changes ----

void Couple::Change(const std::vector<Sprite>& sprites, const Ref<SpriteRenderer>& renderer,
                    int& choice, int index, const Vector3* spot) {
  if (!wardrobe::PutOn({sprites, renderer, choice}, index)) return;
  wardrobe::PlayClick();
  if (spot) wardrobe::PlayParticle(ParticleClick, *spot);
  wardrobe::Vibrate();
}

void Couple::ChangeHair(int index) {
  Change(hair, hairRenderer, currentHairIndex, index, &particleHairPosition);
}
void Couple::ChangeCrown(int index) {
  Change(crown, crownRenderer, currentCrownIndex, index, &particleCrownPosition);
}
void Couple::ChangeDress(int index) {
  Change(dress, dressRenderer, currentDressIndex, index, &particleDressPosition);
}
void Couple::ChangeEar(int index) {
  Change(ear, earRenderer, currentEarIndex, index, &particleEarPosition);
}
void Couple::ChangeNec(int index) {
  Change(nec, necRenderer, currentNecIndex, index, &particleNecPosition);
}
void Couple::ChangeShoes(int index) {
  Change(shoes, shoesRenderer, currentShoesIndex, index, &particleShoesPosition);
}
void Couple::ChangeBg(int index) {
  Change(bg, bgRenderer, currentBgIndex, index, nullptr);
}
void Couple::ChangeHairM(int index) {
  Change(hairM, hairMPlace, currentHairMIndex, index, &particleHairM);
}
void Couple::ChangeTopM(int index) {
  Change(topM, topMPlace, currentTopMIndex, index, &particleTopM);
}
void Couple::ChangePantsM(int index) {
  Change(pantsM, pantsMPlace, currentPantsMIndex, index, &particlePantsM);
}
void Couple::ChangeShoesM(int index) {
  Change(shoesM, shoesMPlace, currentShoesMIndex, index, &particleShoesM);
}
void Couple::ChangeBeltM(int index) {
  Change(beltM, beltMPlace, currentBeltMIndex, index, &particleBeltM);
}
void Couple::ChangeTieM(int index) {
  Change(tieM, tieMPlace, currentTieMIndex, index, &particleTieM);
}
void Couple::ChangeVestM(int index) {
  Change(vestM, vestMPlace, currentVestMIndex, index, &particleVestM);
}
void Couple::ChangeJacketM(int index) {
  Change(jacketM, jacketMPlace, currentJacketMIndex, index, &particleJacketM);
}

// ---- Random changes ----

void Couple::ChangeRandom(ChangeOperation change, int lowest, const std::vector<Sprite>& sprites) {
  if (auto index = wardrobe::DrawIndex(engine().random(), lowest, sprites)) (this->*change)(*index);
}

void Couple::ChangeHairRandom() {
  ChangeRandom(&Couple::ChangeHair, 1, hair);
}
void Couple::ChangeEarRandom() {
  ChangeRandom(&Couple::ChangeEar, 0, ear);
}
void Couple::ChangeNecRandom() {
  ChangeRandom(&Couple::ChangeNec, 1, nec);
}
void Couple::ChangeCrownRandom() {
  ChangeRandom(&Couple::ChangeCrown, 0, crown);
}
void Couple::ChangeShoesRandom() {
  ChangeRandom(&Couple::ChangeShoes, 1, shoes);
}
void Couple::ChangeDressRandom() {
  ChangeRandom(&Couple::ChangeDress, 1, dress);
}
void Couple::ChangeHairMRandom() {
  ChangeRandom(&Couple::ChangeHairM, 1, hairM);
}
void Couple::ChangeJacketMRandom() {
  ChangeRandom(&Couple::ChangeJacketM, 1, jacketM);
}
void Couple::ChangeShoesMRandom() {
  ChangeRandom(&Couple::ChangeShoesM, 1, shoesM);
}
void Couple::ChangePantsMRandom() {
  ChangeRandom(&Couple::ChangePantsM, 1, pantsM);
}
void Couple::ChangeTopMRandom() {
  ChangeRandom(&Couple::ChangeTopM, 1, topM);
}

// The competitor's changes, in the order that draws its look.
void Couple::DressAsCompetitor() {
  MarkAsCompetitor();
  ChangeNecRandom();
  ChangeCrownRandom();
  ChangeHairRandom();
  ChangeDressRandom();
  ChangeShoesRandom();
  ChangeEarRandom();
  ChangeHairMRandom();
  ChangeTopMRandom();
  ChangePantsMRandom();
  ChangeJacketMRandom();
  ChangeShoesMRandom();
}

// ---- Reset ----

void Couple::ResetAllClothes() {
  TakeOff({hair, hairRenderer, currentHairIndex});
  TakeOff({crown, crownRenderer, currentCrownIndex});
  TakeOff({dress, dressRenderer, currentDressIndex});
  TakeOff({ear, earRenderer, currentEarIndex});
  TakeOff({nec, necRenderer, currentNecIndex});
  TakeOff({shoes, shoesRenderer, currentShoesIndex});
  TakeOff({hairM, hairMPlace, currentHairMIndex});
  TakeOff({jacketM, jacketMPlace, currentJacketMIndex});
  TakeOff({vestM, vestMPlace, currentVestMIndex});
  TakeOff({tieM, tieMPlace, currentTieMIndex});
  TakeOff({beltM, beltMPlace, currentBeltMIndex});
  TakeOff({shoesM, shoesMPlace, currentShoesMIndex});
  TakeOff({pantsM, pantsMPlace, currentPantsMIndex});
  TakeOff({topM, topMPlace, currentTopMIndex});
}

// ---- Item lists and flights ----

void Couple::LoadAllItems() {
  LoadCategoryItems(hair, hairContentParent, &Couple::ChangeHair, particleHairPosition);
  LoadCategoryItems(ear, earContentParent, &Couple::ChangeEar, particleEarPosition);
  LoadCategoryItems(nec, necContentParent, &Couple::ChangeNec, particleNecPosition);
  LoadCategoryItems(crown, crownContentParent, &Couple::ChangeCrown, particleCrownPosition);
  LoadCategoryItems(shoes, shoesContentParent, &Couple::ChangeShoes, particleShoesPosition);
  LoadCategoryItems(dress, dressContentParent, &Couple::ChangeDress, particleDressPosition);
  wardrobe::BuildInstantList(*this, itemTemplate, bg, bgContentParent,
                             [this](int index) { ChangeBg(index); });
  LoadCategoryItems(hairM, hairMContentParent, &Couple::ChangeHairM, particleHairM);
  LoadCategoryItems(jacketM, jacketMContentParent, &Couple::ChangeJacketM, particleJacketM);
  LoadCategoryItems(vestM, vestMContentParent, &Couple::ChangeVestM, particleVestM);
  LoadCategoryItems(tieM, tieMContentParent, &Couple::ChangeTieM, particleTieM);
  LoadCategoryItems(beltM, beltMContentParent, &Couple::ChangeBeltM, particleBeltM);
  LoadCategoryItems(shoesM, shoesMContentParent, &Couple::ChangeShoesM, particleShoesM);
  LoadCategoryItems(pantsM, pantsMContentParent, &Couple::ChangePantsM, particlePantsM);
  LoadCategoryItems(topM, topMContentParent, &Couple::ChangeTopM, particleTopM);
}

void Couple::LoadCategoryItems(const std::vector<Sprite>& sprites,
                               const Ref<GameObject>& contentParent, ChangeOperation change,
                               Vector3 flightTarget) {
  wardrobe::BuildFlyingList(*this, itemTemplate, sprites, contentParent,
                            [this, change, flightTarget](Ref<GameObject> item, int index) {
                              return AnimateItemToDoll(
                                  std::move(item), [this, change](int i) { (this->*change)(i); },
                                  index, flightTarget);
                            });
}

Routine Couple::AnimateItemToDoll(Ref<GameObject> item, std::function<void(int)> change, int index,
                                  Vector3 flightTarget) {
  return wardrobe::AnimateItemToDoll(
      {gameObject(), animationLayer, hairRenderer, lastAnimatedImage, isAnimating,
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
  crownCount* counter = crownCount::instance.get();
  if (!counter) return;
  for (int choice : {currentHairIndex, currentCrownIndex, currentDressIndex, currentEarIndex,
                     currentNecIndex, currentShoesIndex, currentHairMIndex, currentJacketMIndex,
                     currentVestMIndex, currentTieMIndex, currentBeltMIndex, currentShoesMIndex,
                     currentPantsMIndex, currentTopMIndex})
    if (choice > 0) counter->AddRatePoint();
  if (counter->rateAmountText) counter->rateAmountText->text = std::to_string(counter->rateAmount);
}

REGISTER_COMPONENT(Couple) {
  b.Field("hair", &Couple::hair)
      .Field("crown", &Couple::crown)
      .Field("dress", &Couple::dress)
      .Field("ear", &Couple::ear)
      .Field("nec", &Couple::nec)
      .Field("shoes", &Couple::shoes)
      .Field("bg", &Couple::bg)
      .Field("topM", &Couple::topM)
      .Field("pantsM", &Couple::pantsM)
      .Field("shoesM", &Couple::shoesM)
      .Field("beltM", &Couple::beltM)
      .Field("tieM", &Couple::tieM)
      .Field("vestM", &Couple::vestM)
      .Field("jacketM", &Couple::jacketM)
      .Field("hairM", &Couple::hairM)
      .Field("hairRenderer", &Couple::hairRenderer)
      .Field("crownRenderer", &Couple::crownRenderer)
      .Field("dressRenderer", &Couple::dressRenderer)
      .Field("earRenderer", &Couple::earRenderer)
      .Field("necRenderer", &Couple::necRenderer)
      .Field("shoesRenderer", &Couple::shoesRenderer)
      .Field("bgRenderer", &Couple::bgRenderer)
      .Field("hairMPlace", &Couple::hairMPlace)
      .Field("topMPlace", &Couple::topMPlace)
      .Field("pantsMPlace", &Couple::pantsMPlace)
      .Field("shoesMPlace", &Couple::shoesMPlace)
      .Field("beltMPlace", &Couple::beltMPlace)
      .Field("tieMPlace", &Couple::tieMPlace)
      .Field("vestMPlace", &Couple::vestMPlace)
      .Field("jacketMPlace", &Couple::jacketMPlace)
      .Field("ParticleClick", &Couple::ParticleClick)
      .Field("itemTemplate", &Couple::itemTemplate)
      .Field("hairContentParent", &Couple::hairContentParent)
      .Field("crownContentParent", &Couple::crownContentParent)
      .Field("dressContentParent", &Couple::dressContentParent)
      .Field("earContentParent", &Couple::earContentParent)
      .Field("necContentParent", &Couple::necContentParent)
      .Field("shoesContentParent", &Couple::shoesContentParent)
      .Field("bgContentParent", &Couple::bgContentParent)
      .Field("hairMContentParent", &Couple::hairMContentParent)
      .Field("topMContentParent", &Couple::topMContentParent)
      .Field("pantsMContentParent", &Couple::pantsMContentParent)
      .Field("shoesMContentParent", &Couple::shoesMContentParent)
      .Field("beltMContentParent", &Couple::beltMContentParent)
      .Field("tieMContentParent", &Couple::tieMContentParent)
      .Field("vestMContentParent", &Couple::vestMContentParent)
      .Field("jacketMContentParent", &Couple::jacketMContentParent)
      .Field("animationLayer", &Couple::animationLayer)
      .Field("lastAnimatedImage", &Couple::lastAnimatedImage)
      .Field("particleHairPosition", &Couple::particleHairPosition)
      .Field("particleCrownPosition", &Couple::particleCrownPosition)
      .Field("particleEarPosition", &Couple::particleEarPosition)
      .Field("particleNecPosition", &Couple::particleNecPosition)
      .Field("particleShoesPosition", &Couple::particleShoesPosition)
      .Field("particleDressPosition", &Couple::particleDressPosition)
      .Field("particleHairM", &Couple::particleHairM)
      .Field("particlePantsM", &Couple::particlePantsM)
      .Field("particleShoesM", &Couple::particleShoesM)
      .Field("particleBeltM", &Couple::particleBeltM)
      .Field("particleTieM", &Couple::particleTieM)
      .Field("particleVestM", &Couple::particleVestM)
      .Field("particleJacketM", &Couple::particleJacketM)
      .Field("particleTopM", &Couple::particleTopM);

  b.Method("ChangeHair", &Couple::ChangeHair)
      .Method("ChangeCrown", &Couple::ChangeCrown)
      .Method("ChangeDress", &Couple::ChangeDress)
      .Method("ChangeEar", &Couple::ChangeEar)
      .Method("ChangeNec", &Couple::ChangeNec)
      .Method("ChangeShoes", &Couple::ChangeShoes)
      .Method("ChangeBg", &Couple::ChangeBg)
      .Method("ChangeHairM", &Couple::ChangeHairM)
      .Method("ChangeTopM", &Couple::ChangeTopM)
      .Method("ChangePantsM", &Couple::ChangePantsM)
      .Method("ChangeShoesM", &Couple::ChangeShoesM)
      .Method("ChangeBeltM", &Couple::ChangeBeltM)
      .Method("ChangeTieM", &Couple::ChangeTieM)
      .Method("ChangeVestM", &Couple::ChangeVestM)
      .Method("ChangeJacketM", &Couple::ChangeJacketM)
      .Method("ChangeHairRandom", &Couple::ChangeHairRandom)
      .Method("ChangeEarRandom", &Couple::ChangeEarRandom)
      .Method("ChangeNecRandom", &Couple::ChangeNecRandom)
      .Method("ChangeCrownRandom", &Couple::ChangeCrownRandom)
      .Method("ChangeShoesRandom", &Couple::ChangeShoesRandom)
      .Method("ChangeDressRandom", &Couple::ChangeDressRandom)
      .Method("ChangeHairMRandom", &Couple::ChangeHairMRandom)
      .Method("ChangeJacketMRandom", &Couple::ChangeJacketMRandom)
      .Method("ChangeShoesMRandom", &Couple::ChangeShoesMRandom)
      .Method("ChangePantsMRandom", &Couple::ChangePantsMRandom)
      .Method("ChangeTopMRandom", &Couple::ChangeTopMRandom)
      .Method("ResetAllClothes", &Couple::ResetAllClothes)
      .Method("LoadAllItems", &Couple::LoadAllItems)
      .Method("CalculateCouple", &Couple::CalculateCouple);
}
