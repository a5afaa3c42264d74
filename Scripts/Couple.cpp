#include "Scripts/Couple.h"

#include <array>
#include <string>

#include "Scripts/ItemFlight.h"
#include "Scripts/WardrobeCategory.h"
#include "Scripts/crownCount.h"
#include "platform/Engine.h"
#include "platform/Reflection.h"

using wardrobe::TakeOff;

// ---- The categories ----

namespace {

using Part = Couple::Part;

enum class ItemList { Flying, Instant };
enum class Doll { Girl, Boy, Scene };

// One row per category; the list is registered as the sprite field's name followed by
// "ContentParent". Every category but the background is rated and taken off by a reset.
struct Row {
  const char* field;
  std::vector<Sprite> Couple::*sprites;
  const char* rendererField;
  Ref<SpriteRenderer> Couple::*renderer;
  int Couple::*choice;
  Ref<GameObject> Couple::*list;
  const char* change;
  void (Couple::*changeOperation)(int);
  const char* random;  // null where the category has no random change
  void (Couple::*randomOperation)();
  int randomLowest;
  const char* spotField;  // the burst's spot, which also aims the flights; null: no burst
  Vector3 Couple::*spot;
  ItemList itemList;
  Doll doll;             // whose whole random look draws it (the lowest index as `randomLowest`)
  bool dressesTheDolls;  // rated, and taken off by a reset
};

constexpr std::array<Row, 15> kRows{{
    {"hair", &Couple::hair, "hairRenderer", &Couple::hairRenderer, &Couple::currentHairIndex,
     &Couple::hairContentParent, "ChangeHair", &Couple::ChangeHair, "ChangeHairRandom",
     &Couple::ChangeHairRandom, 1, "particleHairPosition", &Couple::particleHairPosition,
     ItemList::Flying, Doll::Girl, true},
    {"crown", &Couple::crown, "crownRenderer", &Couple::crownRenderer, &Couple::currentCrownIndex,
     &Couple::crownContentParent, "ChangeCrown", &Couple::ChangeCrown, "ChangeCrownRandom",
     &Couple::ChangeCrownRandom, 0, "particleCrownPosition", &Couple::particleCrownPosition,
     ItemList::Flying, Doll::Girl, true},
    {"dress", &Couple::dress, "dressRenderer", &Couple::dressRenderer, &Couple::currentDressIndex,
     &Couple::dressContentParent, "ChangeDress", &Couple::ChangeDress, "ChangeDressRandom",
     &Couple::ChangeDressRandom, 1, "particleDressPosition", &Couple::particleDressPosition,
     ItemList::Flying, Doll::Girl, true},
    {"ear", &Couple::ear, "earRenderer", &Couple::earRenderer, &Couple::currentEarIndex,
     &Couple::earContentParent, "ChangeEar", &Couple::ChangeEar, "ChangeEarRandom",
     &Couple::ChangeEarRandom, 0, "particleEarPosition", &Couple::particleEarPosition,
     ItemList::Flying, Doll::Girl, true},
    {"nec", &Couple::nec, "necRenderer", &Couple::necRenderer, &Couple::currentNecIndex,
     &Couple::necContentParent, "ChangeNec", &Couple::ChangeNec, "ChangeNecRandom",
     &Couple::ChangeNecRandom, 1, "particleNecPosition", &Couple::particleNecPosition,
     ItemList::Flying, Doll::Girl, true},
    {"shoes", &Couple::shoes, "shoesRenderer", &Couple::shoesRenderer, &Couple::currentShoesIndex,
     &Couple::shoesContentParent, "ChangeShoes", &Couple::ChangeShoes, "ChangeShoesRandom",
     &Couple::ChangeShoesRandom, 1, "particleShoesPosition", &Couple::particleShoesPosition,
     ItemList::Flying, Doll::Girl, true},
    {"bg", &Couple::bg, "bgRenderer", &Couple::bgRenderer, &Couple::currentBgIndex,
     &Couple::bgContentParent, "ChangeBg", &Couple::ChangeBg, nullptr, nullptr, 0, nullptr, nullptr,
     ItemList::Instant, Doll::Scene, false},
    {"topM", &Couple::topM, "topMPlace", &Couple::topMPlace, &Couple::currentTopMIndex,
     &Couple::topMContentParent, "ChangeTopM", &Couple::ChangeTopM, "ChangeTopMRandom",
     &Couple::ChangeTopMRandom, 1, "particleTopM", &Couple::particleTopM, ItemList::Flying,
     Doll::Boy, true},
    {"pantsM", &Couple::pantsM, "pantsMPlace", &Couple::pantsMPlace, &Couple::currentPantsMIndex,
     &Couple::pantsMContentParent, "ChangePantsM", &Couple::ChangePantsM, "ChangePantsMRandom",
     &Couple::ChangePantsMRandom, 1, "particlePantsM", &Couple::particlePantsM, ItemList::Flying,
     Doll::Boy, true},
    {"shoesM", &Couple::shoesM, "shoesMPlace", &Couple::shoesMPlace, &Couple::currentShoesMIndex,
     &Couple::shoesMContentParent, "ChangeShoesM", &Couple::ChangeShoesM, "ChangeShoesMRandom",
     &Couple::ChangeShoesMRandom, 1, "particleShoesM", &Couple::particleShoesM, ItemList::Flying,
     Doll::Boy, true},
    {"beltM", &Couple::beltM, "beltMPlace", &Couple::beltMPlace, &Couple::currentBeltMIndex,
     &Couple::beltMContentParent, "ChangeBeltM", &Couple::ChangeBeltM, nullptr, nullptr, 1,
     "particleBeltM", &Couple::particleBeltM, ItemList::Flying, Doll::Boy, true},
    {"tieM", &Couple::tieM, "tieMPlace", &Couple::tieMPlace, &Couple::currentTieMIndex,
     &Couple::tieMContentParent, "ChangeTieM", &Couple::ChangeTieM, nullptr, nullptr, 1,
     "particleTieM", &Couple::particleTieM, ItemList::Flying, Doll::Boy, true},
    {"vestM", &Couple::vestM, "vestMPlace", &Couple::vestMPlace, &Couple::currentVestMIndex,
     &Couple::vestMContentParent, "ChangeVestM", &Couple::ChangeVestM, nullptr, nullptr, 1,
     "particleVestM", &Couple::particleVestM, ItemList::Flying, Doll::Boy, true},
    {"jacketM", &Couple::jacketM, "jacketMPlace", &Couple::jacketMPlace,
     &Couple::currentJacketMIndex, &Couple::jacketMContentParent, "ChangeJacketM",
     &Couple::ChangeJacketM, "ChangeJacketMRandom", &Couple::ChangeJacketMRandom, 1,
     "particleJacketM", &Couple::particleJacketM, ItemList::Flying, Doll::Boy, true},
    {"hairM", &Couple::hairM, "hairMPlace", &Couple::hairMPlace, &Couple::currentHairMIndex,
     &Couple::hairMContentParent, "ChangeHairM", &Couple::ChangeHairM, "ChangeHairMRandom",
     &Couple::ChangeHairMRandom, 1, "particleHairM", &Couple::particleHairM, ItemList::Flying,
     Doll::Boy, true},
}};

const Row& RowOf(Part part) {
  return kRows[static_cast<size_t>(part)];
}

// The order LoadAllItems builds the item lists in: hers, the background, then his.
constexpr std::array<Part, 15> kListOrder = {Part::Hair,    Part::Ear,    Part::Nec,  Part::Crown,
                                             Part::Shoes,   Part::Dress,  Part::Bg,   Part::HairM,
                                             Part::JacketM, Part::VestM,  Part::TieM, Part::BeltM,
                                             Part::ShoesM,  Part::PantsM, Part::TopM};
static_assert([] {
  for (size_t r = 0; r < kRows.size(); ++r) {
    int places = 0;
    for (Part part : kListOrder) places += static_cast<size_t>(part) == r;
    if (places != 1) return false;
  }
  return true;
}());

wardrobe::Category CategoryOf(Couple& couple, const Row& row) {
  return {couple.*row.sprites, couple.*row.renderer, couple.*row.choice};
}

}  // namespace

void Couple::Change(Part part, int index) {
  const Row& row = RowOf(part);
  if (!wardrobe::PutOn(CategoryOf(*this, row), index)) return;
  wardrobe::PlayClick();
  if (row.spot) wardrobe::PlayParticle(ParticleClick, this->*row.spot);
  wardrobe::Vibrate();
}

void Couple::ChangeRandom(Part part) {
  const Row& row = RowOf(part);
  if (auto index = wardrobe::DrawIndex(engine().random(), row.randomLowest, this->*row.sprites))
    Change(part, *index);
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

// Hers and His: every category of that doll drawn as its random change draws it (the three of
// his that have no random operation of their own from 1 up, like his others), so the dice
// give a whole look, not one garment.
void Couple::ChangeHersRandom() {
  DressRandom(/*boy=*/false);
}

void Couple::ChangeHisRandom() {
  DressRandom(/*boy=*/true);
}

void Couple::DressRandom(bool boy) {
  const Doll doll = boy ? Doll::Boy : Doll::Girl;
  for (const Row& row : kRows)
    if (row.doll == doll) ChangeRandom(static_cast<Part>(&row - kRows.data()));
}

// ---- Reset ----

void Couple::ResetAllClothes() {
  for (const Row& row : kRows)
    if (row.dressesTheDolls) TakeOff(CategoryOf(*this, row));
}

// ---- Item lists and flights ----

void Couple::LoadAllItems() {
  for (const Part part : kListOrder) {
    const Row& row = RowOf(part);
    const auto change = row.changeOperation;
    if (row.itemList == ItemList::Instant) {
      wardrobe::BuildInstantList(*this, itemTemplate, this->*row.sprites, this->*row.list,
                                 [this, change](int index) { (this->*change)(index); });
      continue;
    }
    const Vector3 target = this->*row.spot;
    wardrobe::BuildFlyingList(*this, itemTemplate, this->*row.sprites, this->*row.list,
                              [this, change, target](Ref<GameObject> item, int index) {
                                return AnimateItemToDoll(
                                    std::move(item), [this, change](int i) { (this->*change)(i); },
                                    index, target);
                              });
  }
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
  for (const Row& row : kRows)
    if (row.dressesTheDolls && this->*row.choice > 0) counter->AddRatePoint();
  if (counter->rateAmountText) counter->rateAmountText->text = std::to_string(counter->rateAmount);
}

REGISTER_COMPONENT(Couple) {
  for (const Row& row : kRows) {
    const std::string field = row.field;
    b.Field(field, row.sprites)
        .Field(row.rendererField, row.renderer)
        .Field(field + "ContentParent", row.list)
        .Method(row.change, row.changeOperation);
    if (row.spotField) b.Field(row.spotField, row.spot);
    if (row.random) b.Method(row.random, row.randomOperation);
  }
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
