#include "engine/sdl/SeededRandom.h"

#include <cmath>
#include <utility>

int SeededRandom::Range(int minInclusive, int maxInclusive) {
  if (minInclusive > maxInclusive) std::swap(minInclusive, maxInclusive);
  return std::uniform_int_distribution<int>(minInclusive, maxInclusive)(rng_);
}

float SeededRandom::Range(float minInclusive, float maxInclusive) {
  if (minInclusive > maxInclusive) std::swap(minInclusive, maxInclusive);
  // uniform_real_distribution excludes its upper end; widen it by one step so both ends occur.
  float upper = std::nextafter(maxInclusive, maxInclusive + 1.0f);
  float v = std::uniform_real_distribution<float>(minInclusive, upper)(rng_);
  return v > maxInclusive ? maxInclusive : v;
}
