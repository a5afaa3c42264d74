#pragma once
// The single-doll wardrobe's categories as one table: each row says how a category is
// registered, changed, drawn at random, flown in, rated, reset and saved. A new category is a
// new row (with its fields in Liora.h and, if looks keep it, in the saved look).

#include <algorithm>
#include <array>
#include <cstdint>
#include <functional>
#include <vector>

#include "Scripts/Liora.h"

namespace liora_categories {

using Part = Liora::Part;

enum class Rating { None, Own, Body };  // Body: top, dress and skirt together earn one point
enum class ItemList { None, Flying, Instant };

constexpr uint32_t Bit(Part part) {
  return 1u << static_cast<unsigned>(part);
}

// One row per category; Liora.cpp and the planner read them. The renderer and the list are
// registered as the sprite field's name followed by "Renderer" and "ContentParent".
struct Row {
  const char* field;
  std::vector<Sprite> Liora::*sprites;
  Ref<SpriteRenderer> Liora::*renderer;
  int Liora::*choice;
  // Where a saved look keeps the choice; null for the background, which a look leaves as the
  // player chose it.
  int save::OutfitData::*saved;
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

inline constexpr std::array<Row, 15> kRows{{
    {"hair", &Liora::hair, &Liora::hairRenderer, &Liora::currentHairIndex,
     &save::OutfitData::hairIndex, &Liora::hairContentParent, "ChangeHair", &Liora::ChangeHair,
     "ChangeHairRandom", &Liora::ChangeHairRandom, 1, "particleHairPosition",
     &Liora::particleHairPosition, ItemList::Flying, &Liora::particleHairPosition, 0, Rating::Own,
     true},
    {"clips", &Liora::clips, &Liora::clipsRenderer, &Liora::currentClipsIndex,
     &save::OutfitData::clipsIndex, &Liora::clipsContentParent, "ChangeClips", &Liora::ChangeClips,
     nullptr, nullptr, 0, "particleClipsPosition", &Liora::particleClipsPosition, ItemList::Flying,
     &Liora::particleClipsPosition, 0, Rating::Own, true},
    {"crown", &Liora::crown, &Liora::crownRenderer, &Liora::currentCrownIndex,
     &save::OutfitData::crownIndex, &Liora::crownContentParent, "ChangeCrown", &Liora::ChangeCrown,
     "ChangeCrownRandom", &Liora::ChangeCrownRandom, 0, "particleCrownPosition",
     &Liora::particleCrownPosition, ItemList::Flying, &Liora::particleCrownPosition, 0, Rating::Own,
     true},
    {"dress", &Liora::dress, &Liora::dressRenderer, &Liora::currentDressIndex,
     &save::OutfitData::dressIndex, &Liora::dressContentParent, "ChangeDress", &Liora::ChangeDress,
     "ChangeDressRandom", &Liora::ChangeDressRandom, 1, "particleDressPosition",
     &Liora::particleDressPosition, ItemList::Flying, &Liora::particleDressPosition,
     Bit(Part::Top) | Bit(Part::Skirt), Rating::Body, true},
    {"top", &Liora::top, &Liora::topRenderer, &Liora::currentTopIndex, &save::OutfitData::topIndex,
     &Liora::topContentParent, "ChangeTops", &Liora::ChangeTops, "ChangeTopRandom",
     &Liora::ChangeTopRandom, 1, "particleTopPosition", &Liora::particleTopPosition,
     ItemList::Flying, &Liora::particleTopPosition, Bit(Part::Dress), Rating::Body, true},
    {"skirt", &Liora::skirt, &Liora::skirtRenderer, &Liora::currentSkirtIndex,
     &save::OutfitData::skirtIndex, &Liora::skirtContentParent, "ChangeSkirt", &Liora::ChangeSkirt,
     "ChangeSkirtRandom", &Liora::ChangeSkirtRandom, 1, "particleSkirtPosition",
     &Liora::particleSkirtPosition, ItemList::Flying, &Liora::particleSkirtPosition,
     Bit(Part::Dress), Rating::Body, true},
    {"ear", &Liora::ear, &Liora::earRenderer, &Liora::currentEarIndex, &save::OutfitData::earIndex,
     &Liora::earContentParent, "ChangeEar", &Liora::ChangeEar, "ChangeEarRandom",
     &Liora::ChangeEarRandom, 0, "particleEarPosition", &Liora::particleEarPosition,
     ItemList::Flying, &Liora::particleEarPosition, 0, Rating::Own, true},
    {"fire", &Liora::fire, &Liora::fireRenderer, &Liora::currentFireIndex,
     &save::OutfitData::fireIndex, &Liora::fireContentParent, "ChangeFire", &Liora::ChangeFire,
     "ChangeFireRandom", &Liora::ChangeFireRandom, 0, "particleFirePosition",
     &Liora::particleFirePosition, ItemList::Flying, &Liora::particleFirePosition, 0, Rating::None,
     true},
    {"jacket", &Liora::jacket, &Liora::jacketRenderer, &Liora::currentJacketIndex,
     &save::OutfitData::jacketIndex, &Liora::jacketContentParent, "ChangeJacket",
     &Liora::ChangeJacket, nullptr, nullptr, 0, "particleJacketPosition",
     &Liora::particleJacketPosition, ItemList::None, nullptr, Bit(Part::JacketUnder), Rating::Own,
     true},
    {"jacketUnder", &Liora::jacketUnder, &Liora::jacketUnderRenderer,
     &Liora::currentJacketUnderIndex, &save::OutfitData::jacketUnderIndex,
     &Liora::jacketUnderContentParent, "ChangeJacketUnder", &Liora::ChangeJacketUnder, nullptr,
     nullptr, 0, "particleJacketUnderPosition", &Liora::particleJacketUnderPosition, ItemList::None,
     nullptr, Bit(Part::Jacket), Rating::None, false},
    {"nec", &Liora::nec, &Liora::necRenderer, &Liora::currentNecIndex, &save::OutfitData::necIndex,
     &Liora::necContentParent, "ChangeNec", &Liora::ChangeNec, "ChangeNecRandom",
     &Liora::ChangeNecRandom, 1, "particleNecPosition", &Liora::particleNecPosition,
     ItemList::Flying, &Liora::particleNecPosition, 0, Rating::Own, true},
    {"shoes", &Liora::shoes, &Liora::shoesRenderer, &Liora::currentShoesIndex,
     &save::OutfitData::shoesIndex, &Liora::shoesContentParent, "ChangeShoes", &Liora::ChangeShoes,
     "ChangeShoesRandom", &Liora::ChangeShoesRandom, 1, "particleShoesPosition",
     &Liora::particleShoesPosition, ItemList::Flying, &Liora::particleShoesPosition, 0, Rating::Own,
     true},
    // Skin items fly to the hair spot, next to the face. The doll keeps the skin she wears
    // through a reset, and with it its choice: a look saved after the reset must bring back
    // the skin that is seen. Under-jacket, vest and background stay on too.
    {"skin", &Liora::skin, &Liora::skinRenderer, &Liora::currentSkinIndex,
     &save::OutfitData::skinIndex, &Liora::skinContentParent, "ChangeSkin", &Liora::ChangeSkin,
     nullptr, nullptr, 0, "particleSkinPosition", &Liora::particleSkinPosition, ItemList::Flying,
     &Liora::particleHairPosition, 0, Rating::None, false},
    {"vest", &Liora::vest, &Liora::vestRenderer, &Liora::currentVestIndex,
     &save::OutfitData::vestIndex, &Liora::vestContentParent, "ChangeVest", &Liora::ChangeVest,
     "ChangeVestRandom", &Liora::ChangeVestRandom, 0, "particleVestPosition",
     &Liora::particleVestPosition, ItemList::None, nullptr, 0, Rating::None, false},
    {"bg", &Liora::bg, &Liora::bgRenderer, &Liora::currentBgIndex, nullptr, &Liora::bgContentParent,
     "ChangeBg", &Liora::ChangeBg, nullptr, nullptr, 0, nullptr, nullptr, ItemList::Instant,
     nullptr, 0, Rating::None, false},
}};

// The order LoadAllItems builds the item lists in; jacket, jacketUnder and vest get none.
inline constexpr std::array<Part, 12> kListOrder = {
    Part::Hair,  Part::Top,   Part::Ear,   Part::Clips, Part::Nec,  Part::Fire,
    Part::Crown, Part::Skirt, Part::Shoes, Part::Dress, Part::Skin, Part::Bg};

// Every row with a list is in that order once, and no other.
static_assert([] {
  for (size_t r = 0; r < kRows.size(); ++r) {
    int places = 0;
    for (Part part : kListOrder) places += static_cast<size_t>(part) == r;
    if (places != (kRows[r].itemList == ItemList::None ? 0 : 1)) return false;
  }
  return true;
}());

// Every choice of a saved look but its list position belongs to exactly one row.
// (Plain loops: the browser build's standard library has no std::ranges::count or views.)
static_assert([] {
  for (size_t f = 0; f + 1 < save::kOutfitFieldCount; ++f) {
    int owners = 0;
    for (const Row& row : kRows) owners += row.saved == save::kOutfitFields[f];
    if (owners != 1) return false;
  }
  return save::kOutfitFields.back() == &save::OutfitData::outfitIndex;
}());

// The rows a saved look holds, in table order (the order their layers are put on).
inline const std::vector<std::reference_wrapper<const Row>>& SavedRows() {
  static const std::vector<std::reference_wrapper<const Row>> rows = [] {
    std::vector<std::reference_wrapper<const Row>> saved;
    for (const Row& row : kRows)
      if (row.saved) saved.push_back(row);
    return saved;
  }();
  return rows;
}

}  // namespace liora_categories
