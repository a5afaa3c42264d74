#include "Scripts/WardrobeCategory.h"

#include "Scripts/music/AudioManager.h"

namespace wardrobe {

bool PutOn(Category category, int index) {
  if (index < 0 || index >= static_cast<int>(category.sprites.size()) || !category.renderer)
    return false;
  category.renderer->sprite = category.sprites[static_cast<size_t>(index)];
  category.choice = index;
  return true;
}

void ShowBase(Category category) {
  if (!category.renderer) return;
  category.renderer->sprite = category.sprites.empty() ? Sprite() : category.sprites.front();
}

void TakeOff(Category category) {
  ShowBase(category);
  category.choice = 0;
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
  const int highest = static_cast<int>(sprites.size()) - 1;
  if (highest < lowest) return std::nullopt;
  return random.Range(lowest, highest);
}

}  // namespace wardrobe
