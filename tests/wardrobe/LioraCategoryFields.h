/*
 * Describes Liora's categories as rows of one table, so that tests can loop over them or pick one
 * by name. Each row joins the name of a change operation to pointers to the Liora members holding
 * the sprites, the renderer and the current index.
 */
#pragma once
// Liora's categories as data, so tests can walk all of them.

#include <array>
#include <string_view>
#include <vector>

#include "Scripts/Liora.h"

// Bind the member pointers to an instance to use them, as in `liora.*category.sprites`.
struct LioraCategory {
  std::string_view name;
  std::string_view change;
  std::vector<Sprite> Liora::*sprites;
  Ref<SpriteRenderer> Liora::*renderer;
  int Liora::*choice;
};

// Operation names can't be built from the category's name: "top" goes with "ChangeTops". Keep the
// size in step with the rows, as a missing row would leave an entry of null pointers.
inline const std::array<LioraCategory, 15> kLioraCategories = {{
    {"hair", "ChangeHair", &Liora::hair, &Liora::hairRenderer, &Liora::currentHairIndex},
    {"clips", "ChangeClips", &Liora::clips, &Liora::clipsRenderer, &Liora::currentClipsIndex},
    {"crown", "ChangeCrown", &Liora::crown, &Liora::crownRenderer, &Liora::currentCrownIndex},
    {"dress", "ChangeDress", &Liora::dress, &Liora::dressRenderer, &Liora::currentDressIndex},
    {"top", "ChangeTops", &Liora::top, &Liora::topRenderer, &Liora::currentTopIndex},
    {"skirt", "ChangeSkirt", &Liora::skirt, &Liora::skirtRenderer, &Liora::currentSkirtIndex},
    {"ear", "ChangeEar", &Liora::ear, &Liora::earRenderer, &Liora::currentEarIndex},
    {"fire", "ChangeFire", &Liora::fire, &Liora::fireRenderer, &Liora::currentFireIndex},
    {"jacket", "ChangeJacket", &Liora::jacket, &Liora::jacketRenderer, &Liora::currentJacketIndex},
    {"jacketUnder", "ChangeJacketUnder", &Liora::jacketUnder, &Liora::jacketUnderRenderer,
     &Liora::currentJacketUnderIndex},
    {"nec", "ChangeNec", &Liora::nec, &Liora::necRenderer, &Liora::currentNecIndex},
    {"shoes", "ChangeShoes", &Liora::shoes, &Liora::shoesRenderer, &Liora::currentShoesIndex},
    {"skin", "ChangeSkin", &Liora::skin, &Liora::skinRenderer, &Liora::currentSkinIndex},
    {"vest", "ChangeVest", &Liora::vest, &Liora::vestRenderer, &Liora::currentVestIndex},
    {"bg", "ChangeBg", &Liora::bg, &Liora::bgRenderer, &Liora::currentBgIndex},
}};

// The match is exact and case-sensitive; a name not in the table gives the first row, hair. The
// reference stays valid for the whole run, since the table is a global.
inline const LioraCategory& LioraCategoryNamed(std::string_view name) {
  for (const LioraCategory& category : kLioraCategories)
    if (category.name == name) return category;
  return kLioraCategories.front();
}
