/*
 * Dresses a doll by pairing each table row with the state at the same index, so the two spans must
 * match in length and order. A change, chosen or random, goes through PutOn, which records the
 * choice; the exclusions and effects follow only if it succeeds. RateLook later reads those
 * choices, counting 0 as nothing worn.
 */
#include "Scripts/WardrobeCategory.h"

#include <string>

#include "Scripts/crownCount.h"
#include "Scripts/music/AudioManager.h"

namespace wardrobe {

void SetDefaultSpots(Categories categories) {
  for (std::size_t r = 0; r < categories.rows.size(); ++r)
    categories.states[r].spot = categories.rows[r].spotDefault;
}

bool PutOn(CategoryState& category, int index) {
  if (index < 0 || index >= static_cast<int>(category.sprites.size()) || !category.renderer)
    return false;
  category.renderer->sprite = category.sprites[static_cast<size_t>(index)];
  category.choice = index;
  return true;
}

void ShowBase(CategoryState& category) {
  if (!category.renderer) return;
  category.renderer->sprite = category.sprites.empty() ? Sprite() : category.sprites.front();
}

void TakeOff(CategoryState& category) {
  // ShowBase returns early without a renderer, yet the choice is still cleared.
  ShowBase(category);
  category.choice = 0;
}

void Change(Categories categories, std::size_t row, const Ref<ParticleSystem>& particle,
            int index) {
  const CategoryRow& changed = categories.rows[row];
  // Checked first, so a refused index neither undresses other categories nor plays an effect.
  if (!PutOn(categories.states[row], index)) return;
  // Bit n stands for row n: a mask of 5 takes off rows 0 and 2. A row's own bit must stay clear,
  // or the item just put on would come off again.
  for (std::size_t other = 0; other < categories.rows.size(); ++other)
    if (changed.takesOff & (1u << other)) TakeOff(categories.states[other]);
  PlayClick();
  if (!changed.spot.empty()) PlayParticle(particle, categories.states[row].spot);
  Vibrate();
}

void ChangeRandom(Categories categories, std::size_t row, const Ref<ParticleSystem>& particle,
                  IRandom& random) {
  // The condition tests whether an index was drawn, not its value, so a drawn 0 is still applied.
  if (auto index =
          DrawIndex(random, categories.rows[row].randomLowest, categories.states[row].sprites))
    Change(categories, row, particle, *index);
}

void TakeOffForReset(Categories categories) {
  for (std::size_t r = 0; r < categories.rows.size(); ++r)
    if (categories.rows[r].takenOffByReset) TakeOff(categories.states[r]);
}

void RateLook(Categories categories, crownCount& counter) {
  bool bodyDressed = false;
  for (std::size_t r = 0; r < categories.rows.size(); ++r) {
    if (categories.states[r].choice <= 0) continue;
    if (categories.rows[r].rating == Rating::Own) counter.AddRatePoint();
    if (categories.rows[r].rating == Rating::Body) bodyDressed = true;
  }
  // Added once after the loop: a worn top and skirt plus one Own item give 2 points, not 3.
  if (bodyDressed) counter.AddRatePoint();
  if (counter.rateAmountText) counter.rateAmountText->text = std::to_string(counter.rateAmount);
}

void PlayParticle(const Ref<ParticleSystem>& particle, Vector3 spot) {
  if (!particle) return;
  // Moved first so the burst starts at the new spot, not where the last one was.
  particle->gameObject().SetLocalPosition(spot);
  particle->Play();
}

// The audio manager is there in every dress-up scene; a scene without one stays silent.
void PlayClick() {
  if (AudioManager* audio = AudioManager::Instance.get()) audio->PlayClick();
}

void Vibrate() {
  if (AudioManager* audio = AudioManager::Instance.get()) audio->TriggerVibration();
}

std::optional<int> DrawIndex(IRandom& random, int lowest, const std::vector<Sprite>& sprites) {
  // Cast before subtracting, so an empty set gives -1 instead of wrapping around. With lowest 1,
  // five sprites draw from 1 to 4 and a single sprite draws nothing.
  const int highest = static_cast<int>(sprites.size()) - 1;
  if (highest < lowest) return std::nullopt;
  return random.Range(lowest, highest);
}

}  // namespace wardrobe
