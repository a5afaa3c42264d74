#include "engine/SeededRandom.h"

#include <cmath>
#include <limits>

int SeededRandom::Draw(std::mt19937& rng, int lo, int hi) {
  if (hi <= lo) return lo;
  return std::uniform_int_distribution<int>(lo, hi)(rng);
}

float SeededRandom::Draw(std::mt19937& rng, float lo, float hi) {
  if (!(hi > lo)) return lo;
  // The upper end is included: draw from [lo, next float above hi) and clamp.
  float upper = std::nextafter(hi, std::numeric_limits<float>::max());
  float v = std::uniform_real_distribution<float>(lo, upper)(rng);
  return v > hi ? hi : v;
}
