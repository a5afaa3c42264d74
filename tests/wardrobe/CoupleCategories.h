/*
 * Describes Couple's categories as rows of one table, so that a single test loop can cover them
 * all. Each row pairs the names of operations, to be looked up at run time, with pointers to the
 * Couple members that hold the category's state. The compiler checks the member pointers but not
 * the strings, so renaming an operation means editing its string here too.
 */
#pragma once
// Couple's categories as data, so tests can walk all of them.

#include <array>
#include <string_view>
#include <vector>

#include "Scripts/Couple.h"

// The pointers to members belong to no object until bound to one: `couple.*category.choice` is
// that Couple's current index.
struct CoupleCategory {
  std::string_view name;
  std::string_view change;
  // Empty for bg, vestM, tieM and beltM; check before looking the operation up.
  std::string_view random;  // "" when the category has no random operation
  std::vector<Sprite> Couple::*sprites;
  Ref<SpriteRenderer> Couple::*renderer;
  int Couple::*choice;
  // Compare with nullptr before use, since binding a null member pointer is undefined behaviour.
  Vector3 Couple::*spot;  // null for the background
};

// The size is written out, so change it along with the rows: an extra row won't compile, but a
// missing one leaves an entry of empty names and null pointers at the end.
inline const std::array<CoupleCategory, 15> kCoupleCategories = {{
    {"hair", "ChangeHair", "ChangeHairRandom", &Couple::hair, &Couple::hairRenderer,
     &Couple::currentHairIndex, &Couple::particleHairPosition},
    {"ear", "ChangeEar", "ChangeEarRandom", &Couple::ear, &Couple::earRenderer,
     &Couple::currentEarIndex, &Couple::particleEarPosition},
    {"nec", "ChangeNec", "ChangeNecRandom", &Couple::nec, &Couple::necRenderer,
     &Couple::currentNecIndex, &Couple::particleNecPosition},
    {"crown", "ChangeCrown", "ChangeCrownRandom", &Couple::crown, &Couple::crownRenderer,
     &Couple::currentCrownIndex, &Couple::particleCrownPosition},
    {"shoes", "ChangeShoes", "ChangeShoesRandom", &Couple::shoes, &Couple::shoesRenderer,
     &Couple::currentShoesIndex, &Couple::particleShoesPosition},
    {"dress", "ChangeDress", "ChangeDressRandom", &Couple::dress, &Couple::dressRenderer,
     &Couple::currentDressIndex, &Couple::particleDressPosition},
    {"bg", "ChangeBg", "", &Couple::bg, &Couple::bgRenderer, &Couple::currentBgIndex, nullptr},
    {"hairM", "ChangeHairM", "ChangeHairMRandom", &Couple::hairM, &Couple::hairMPlace,
     &Couple::currentHairMIndex, &Couple::particleHairM},
    {"jacketM", "ChangeJacketM", "ChangeJacketMRandom", &Couple::jacketM, &Couple::jacketMPlace,
     &Couple::currentJacketMIndex, &Couple::particleJacketM},
    {"vestM", "ChangeVestM", "", &Couple::vestM, &Couple::vestMPlace, &Couple::currentVestMIndex,
     &Couple::particleVestM},
    {"tieM", "ChangeTieM", "", &Couple::tieM, &Couple::tieMPlace, &Couple::currentTieMIndex,
     &Couple::particleTieM},
    {"beltM", "ChangeBeltM", "", &Couple::beltM, &Couple::beltMPlace, &Couple::currentBeltMIndex,
     &Couple::particleBeltM},
    {"shoesM", "ChangeShoesM", "ChangeShoesMRandom", &Couple::shoesM, &Couple::shoesMPlace,
     &Couple::currentShoesMIndex, &Couple::particleShoesM},
    {"pantsM", "ChangePantsM", "ChangePantsMRandom", &Couple::pantsM, &Couple::pantsMPlace,
     &Couple::currentPantsMIndex, &Couple::particlePantsM},
    {"topM", "ChangeTopM", "ChangeTopMRandom", &Couple::topM, &Couple::topMPlace,
     &Couple::currentTopMIndex, &Couple::particleTopM},
}};
