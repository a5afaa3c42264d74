#pragma once
// Registers a wardrobe's categories under the names of its table (Scripts/generated/), so the
// scene data fills their states and binds to their operations as it would to fields and
// operations of the component's own.

#include <cstddef>
#include <string>

#include "Scripts/WardrobeCategory.h"
#include "platform/Reflection.h"

namespace wardrobe {

// For each row of Wardrobe::kRows: the sprite set, the renderer, the item list's content parent
// and the spot of its state in Wardrobe::categories, and the change and random operations,
// which call the wardrobe's Change(part, index) and ChangeRandom(part).
template <class Wardrobe>
void RegisterCategories(TypeBuilder<Wardrobe>& b) {
  using Part = typename Wardrobe::Part;
  for (std::size_t r = 0; r < Wardrobe::kRows.size(); ++r) {
    const CategoryRow& row = Wardrobe::kRows[r];
    const Part part = static_cast<Part>(r);
    b.Field(
         std::string(row.field), [r](auto& w) -> auto& { return w.categories[r].sprites; })
        .Field(
            std::string(row.renderer), [r](auto& w) -> auto& { return w.categories[r].renderer; })
        .Field(
            std::string(row.list), [r](auto& w) -> auto& { return w.categories[r].list; })
        .Method(std::string(row.change), [part](Wardrobe& w, int index) { w.Change(part, index); });
    if (!row.spot.empty())
      b.Field(
          std::string(row.spot), [r](auto& w) -> auto& { return w.categories[r].spot; });
    if (!row.random.empty())
      b.Method(std::string(row.random), [part](Wardrobe& w) { w.ChangeRandom(part); });
  }
}

}  // namespace wardrobe
