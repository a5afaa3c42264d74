#pragma once
// A saved look: one choice per clothing category plus the list size when it was saved.
// The wardrobe component aliases it as Liora::OutfitData; the save file names it so.

#include <array>
#include <cstddef>
#include <string_view>

namespace save {

struct OutfitData {
  int hairIndex = 0;
  int clipsIndex = 0;
  int crownIndex = 0;
  int dressIndex = 0;
  int topIndex = 0;
  int skirtIndex = 0;
  int earIndex = 0;
  int fireIndex = 0;
  int jacketIndex = 0;
  int jacketUnderIndex = 0;
  int necIndex = 0;
  int shoesIndex = 0;
  int skinIndex = 0;
  int vestIndex = 0;
  int outfitIndex = 0;

  OutfitData() = default;
  OutfitData(int hair, int clips, int crown, int dress, int top, int skirt, int ear, int fire,
             int jacket, int jacketUnder, int nec, int shoes, int skin, int vest, int outfit)
      : hairIndex(hair),
        clipsIndex(clips),
        crownIndex(crown),
        dressIndex(dress),
        topIndex(top),
        skirtIndex(skirt),
        earIndex(ear),
        fireIndex(fire),
        jacketIndex(jacket),
        jacketUnderIndex(jacketUnder),
        necIndex(nec),
        shoesIndex(shoes),
        skinIndex(skin),
        vestIndex(vest),
        outfitIndex(outfit) {}

  bool operator==(const OutfitData&) const = default;
};

inline constexpr std::size_t kOutfitFieldCount = 15;

// The fields' names in declaration order: the member names in the save file and the keys
// of the outfit-file tool's JSON.
inline constexpr std::array<std::string_view, kOutfitFieldCount> kOutfitFieldNames = {
    "hairIndex",  "clipsIndex", "crownIndex", "dressIndex",  "topIndex",
    "skirtIndex", "earIndex",   "fireIndex",  "jacketIndex", "jacketUnderIndex",
    "necIndex",   "shoesIndex", "skinIndex",  "vestIndex",   "outfitIndex"};

inline constexpr std::array<int OutfitData::*, kOutfitFieldCount> kOutfitFields = {
    &OutfitData::hairIndex,        &OutfitData::clipsIndex, &OutfitData::crownIndex,
    &OutfitData::dressIndex,       &OutfitData::topIndex,   &OutfitData::skirtIndex,
    &OutfitData::earIndex,         &OutfitData::fireIndex,  &OutfitData::jacketIndex,
    &OutfitData::jacketUnderIndex, &OutfitData::necIndex,   &OutfitData::shoesIndex,
    &OutfitData::skinIndex,        &OutfitData::vestIndex,  &OutfitData::outfitIndex};

// All fields in declaration order; plain code the compiler turns into a copy.
inline std::array<int, kOutfitFieldCount> OutfitFields(const OutfitData& o) {
  return {o.hairIndex,  o.clipsIndex, o.crownIndex, o.dressIndex,  o.topIndex,
          o.skirtIndex, o.earIndex,   o.fireIndex,  o.jacketIndex, o.jacketUnderIndex,
          o.necIndex,   o.shoesIndex, o.skinIndex,  o.vestIndex,   o.outfitIndex};
}

}  // namespace save
