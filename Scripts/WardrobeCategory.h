#pragma once
// What every wardrobe does with its clothing categories. A category is a row of the wardrobe's
// table (Scripts/generated/, made from tools/catalog/categories.py), which says how it behaves
// and the names the scene data knows it by, and a state: the sprite set, the renderer that shows
// the worn sprite, the remembered choice (index 0 = nothing worn), its item list and its spot.

#include <array>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "platform/Graphics.h"
#include "platform/Object.h"
#include "platform/Particles.h"
#include "platform/Random.h"

class crownCount;

namespace wardrobe {

// The page its tab opens: an item list whose taps fly the item in, one whose taps put it on at
// once, or none (scene controls call its change with fixed indexes).
enum class ItemList : std::uint8_t { None, Flying, Instant };
// Own: a point when worn. Body: top, dress and skirt together earn one point when any is worn.
enum class Rating : std::uint8_t { None, Own, Body };
// Whose figure wears it; a whole random look of one doll draws that doll's categories.
enum class Doll : std::uint8_t { Girl, Boy, Scene };

struct CategoryRow {
  // The names the scene data uses: the sprite set, the renderer, the item list's content parent,
  // the change and random operations and the burst's spot; an empty one is not there.
  std::string_view field, renderer, list, change, random;
  int randomLowest;  // a random draw goes from this index to the set's last
  std::string_view spot;
  Vector3 spotDefault;  // the spot before the scene's value applies
  ItemList itemList;
  int flightTarget;        // the row whose spot an item flight aims at
  std::uint32_t takesOff;  // the rows a change takes off, one bit each
  Rating rating;
  bool takenOffByReset;
  Doll doll;
  int saved;  // the place of its choice among a saved look's members; -1: looks do not keep it
};

template <class Part>
constexpr int Row(Part part) {
  return static_cast<int>(part);
}
template <class Part>
constexpr std::uint32_t Bit(Part part) {
  return 1u << static_cast<unsigned>(part);
}

struct CategoryState {
  std::vector<Sprite> sprites;  // sprite 0 is the base state
  Ref<SpriteRenderer> renderer;
  int choice = 0;
  Ref<GameObject> list;  // the content parent its item list is built under
  Vector3 spot;          // where its burst plays and its item flights aim
};

// A wardrobe's categories: its table and the state of each row, side by side.
struct Categories {
  std::span<const CategoryRow> rows;
  std::span<CategoryState> states;
};

// Every state's spot at its row's default.
void SetDefaultSpots(Categories categories);

// A wardrobe's categories: a state for each row of its table `Rows`, which `Part` numbers.
template <class Part, const auto& Rows>
class CategoryStates {
 public:
  static constexpr const auto& kRows = Rows;
  std::array<CategoryState, std::size(Rows)> categories;

  CategoryStates() { SetDefaultSpots(Table()); }

  CategoryState& category(Part part) { return categories[static_cast<std::size_t>(part)]; }
  const CategoryState& category(Part part) const {
    return categories[static_cast<std::size_t>(part)];
  }

 protected:
  Categories Table() { return {kRows, categories}; }
};

// Shows sprite `index` and records it. False, with nothing changed, for an index outside the
// set or a category without a renderer.
bool PutOn(CategoryState& category, int index);

// Back to the base state: sprite 0 and choice 0. A set without even a base sprite shows none.
void TakeOff(CategoryState& category);
// Only the sprite goes back to the base state; the choice stays.
void ShowBase(CategoryState& category);

// Puts item `index` of row `row` on, takes off what it excludes and plays the click, the burst at
// the category's spot (where it has one) and the vibration. Nothing for an index outside the set.
void Change(Categories categories, std::size_t row, const Ref<ParticleSystem>& particle, int index);
// The change with an index drawn from the row's lowest to the set's last; nothing when the set
// has no index in that range.
void ChangeRandom(Categories categories, std::size_t row, const Ref<ParticleSystem>& particle,
                  IRandom& random);
// Takes off every category the reset takes off.
void TakeOffForReset(Categories categories);
// Adds the worn look's points to the counter's tally and shows the new tally.
void RateLook(Categories categories, crownCount& counter);

// Restarts the shared burst at `spot` (a local position).
void PlayParticle(const Ref<ParticleSystem>& particle, Vector3 spot);
// The click sound and the vibration pulse, through the audio manager and its switches.
void PlayClick();
void Vibrate();

// A uniform draw from `lowest` to the set's last index, both included; none when the set has
// no index in that range.
std::optional<int> DrawIndex(IRandom& random, int lowest, const std::vector<Sprite>& sprites);

}  // namespace wardrobe
