#include "Scripts/main slide/RingCardDeck.h"

#include <cmath>

namespace {

// Single precision on purpose: the layout angle is computed in floats throughout.
constexpr float kTwoPi = 6.2831855f;
// Angular distance (degrees) below which the ring snaps onto its target.
constexpr float kArrivalDegrees = 0.01f;

// x wrapped into 0..360.
float Repeat360(float x) {
  const float wrapped = x - std::floor(x / 360.0f) * 360.0f;
  return wrapped < 0 ? 0 : (wrapped > 360 ? 360 : wrapped);
}

// Signed shortest turn from `from` to `to`, in degrees.
float ShortTurn(float from, float to) {
  float d = Repeat360(to - from);
  if (d > 180) d -= 360;
  return d;
}

}  // namespace

void RingCardDeck::SetupDeck() {
  wrapAround = true;
}

void RingCardDeck::ScrollToCurrent() {
  ClampCurrentToSpawned();
  const int n = static_cast<int>(spawnedCards.size());
  if (n <= 0) return;
  const auto count = static_cast<float>(n);
  float current = scrollPosition / count * 360.0f;
  const float target = static_cast<float>(currentIndex) / count * 360.0f;
  if (current == target) return;
  current += ShortTurn(current, target) * EasingFactor();
  if (std::fabs(ShortTurn(current, target)) < kArrivalDegrees ||
      ArrivedOnScreen(current / 360.0f * count)) {
    if (OnCardSelected) OnCardSelected(currentIndex);
    current = target;
  }
  scrollPosition = current / 360.0f * count;
}

void RingCardDeck::LayoutCards() {
  // The angle step follows the configured card count, also while the intro is still adding.
  const int count = Size();
  if (count == 0) return;
  for (size_t k = 0; k < spawnedCards.size(); ++k)
    if (spawnedCards[k])
      spawnedCards[k]->gameObject().SetLocalPosition(
          *CardLocalPosition(static_cast<int>(k), scrollPosition));
}

std::optional<Vector3> RingCardDeck::CardLocalPosition(int k, float scroll) const {
  const int count = Size();
  if (count == 0) return std::nullopt;
  const float theta = (static_cast<float>(k) - scroll) / static_cast<float>(count) * kTwoPi;
  return Vector3{-radius * std::sin(theta), 0, -radius * std::cos(theta)};
}

REGISTER_COMPONENT(RingCardDeck) {
  ReflectCardDeckFields(b);
  b.Field("radius", &RingCardDeck::radius);
}
