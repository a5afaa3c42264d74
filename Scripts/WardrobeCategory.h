#pragma once
// The steps every wardrobe takes to change one clothing category: a category is a sprite set,
// the renderer that shows the worn sprite and the remembered choice (index 0 = nothing worn).

#include <optional>
#include <vector>

#include "platform/Graphics.h"
#include "platform/Particles.h"
#include "platform/Random.h"

namespace wardrobe {

// A view onto one category's fields of a wardrobe component.
struct Category {
  const std::vector<Sprite>& sprites;
  const Ref<SpriteRenderer>& renderer;
  int& choice;
};

// Shows sprite `index` and records it. False, with nothing changed, for an index outside the
// set or a category without a renderer.
bool PutOn(Category category, int index);

// Back to the base state: sprite 0 and choice 0. A set without even a base sprite shows none.
void TakeOff(Category category);
// Only the sprite goes back to the base state; the choice stays.
void ShowBase(Category category);

// Restarts the shared burst at `spot` (a local position).
void PlayParticle(const Ref<ParticleSystem>& particle, Vector3 spot);
// The click sound and the vibration pulse, through the audio manager and its switches.
void PlayClick();
void Vibrate();

// A uniform draw from `lowest` to the set's last index, both included; none when the set has
// no index in that range.
std::optional<int> DrawIndex(IRandom& random, int lowest, const std::vector<Sprite>& sprites);

}  // namespace wardrobe
