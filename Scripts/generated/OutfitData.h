// Written by tools/catalog/generate.py from tools/catalog/categories.py: edit those and run
// `python3 tools/catalog/generate.py` (scripts/check-generated fails where this file differs).
#pragma once
// A saved look: the choice of every category the single-doll wardrobe saves, in its table's
// order, then the list position of the outfit when it was saved. The save file names the
// members so and keeps them in this order; the wardrobe aliases the type as Liora::OutfitData.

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

  bool operator==(const OutfitData&) const = default;
};

inline constexpr std::size_t kOutfitFieldCount = 15;

// clang-format off
// The members' names in declaration order: the member names in the save file and the keys of
// the outfit-file tool's JSON.
inline constexpr std::array<std::string_view, kOutfitFieldCount> kOutfitFieldNames = {
    "hairIndex",
    "clipsIndex",
    "crownIndex",
    "dressIndex",
    "topIndex",
    "skirtIndex",
    "earIndex",
    "fireIndex",
    "jacketIndex",
    "jacketUnderIndex",
    "necIndex",
    "shoesIndex",
    "skinIndex",
    "vestIndex",
    "outfitIndex"};

inline constexpr std::array<int OutfitData::*, kOutfitFieldCount> kOutfitFields = {
    &OutfitData::hairIndex,
    &OutfitData::clipsIndex,
    &OutfitData::crownIndex,
    &OutfitData::dressIndex,
    &OutfitData::topIndex,
    &OutfitData::skirtIndex,
    &OutfitData::earIndex,
    &OutfitData::fireIndex,
    &OutfitData::jacketIndex,
    &OutfitData::jacketUnderIndex,
    &OutfitData::necIndex,
    &OutfitData::shoesIndex,
    &OutfitData::skinIndex,
    &OutfitData::vestIndex,
    &OutfitData::outfitIndex};

// All members in declaration order; plain code the compiler turns into a copy.
inline std::array<int, kOutfitFieldCount> OutfitFields(const OutfitData& o) {
  return {
          o.hairIndex,
          o.clipsIndex,
          o.crownIndex,
          o.dressIndex,
          o.topIndex,
          o.skirtIndex,
          o.earIndex,
          o.fireIndex,
          o.jacketIndex,
          o.jacketUnderIndex,
          o.necIndex,
          o.shoesIndex,
          o.skinIndex,
          o.vestIndex,
          o.outfitIndex};
}
// clang-format on

}  // namespace save
