#pragma once
// Uniform random numbers from a seedable generator (the game's random source).

#include <cstdint>
#include <random>

#include "platform/Random.h"

class SeededRandom : public IRandom {
 public:
  explicit SeededRandom(uint32_t seed) : rng_(seed) {}
  int Range(int minInclusive, int maxInclusive) override;
  float Range(float minInclusive, float maxInclusive) override;

 private:
  std::mt19937 rng_;
};
