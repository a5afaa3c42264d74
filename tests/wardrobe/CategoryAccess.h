#pragma once
// A wardrobe's categories as tests reach them: by the name of their sprite set in the scene data,
// or all of them, each row beside its state.

#include <gtest/gtest.h>

#include <cstddef>
#include <string_view>
#include <vector>

#include "Scripts/WardrobeCategory.h"

// The row of a wardrobe's table whose sprite set the scene data names `field` ("hair", "topM").
template <typename Wardrobe>
std::size_t RowNamed(std::string_view field) {
  for (std::size_t r = 0; r < Wardrobe::kRows.size(); ++r)
    if (Wardrobe::kRows[r].field == field) return r;
  ADD_FAILURE() << "no category " << field;
  return 0;
}
// That category's state on `wardrobe`.
template <typename Wardrobe>
wardrobe::CategoryState& CategoryNamed(Wardrobe& wardrobe, std::string_view field) {
  return wardrobe.categories[RowNamed<Wardrobe>(field)];
}
// Every category of `wardrobe`, its row beside its state, in table order.
struct CategoryEntry {
  const wardrobe::CategoryRow& row;
  wardrobe::CategoryState& state;
};
template <typename Wardrobe>
std::vector<CategoryEntry> AllCategories(Wardrobe& wardrobe) {
  std::vector<CategoryEntry> all;
  for (std::size_t r = 0; r < Wardrobe::kRows.size(); ++r)
    all.push_back({Wardrobe::kRows[r], wardrobe.categories[r]});
  return all;
}
