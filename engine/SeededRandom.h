#pragma once
// Uniform random numbers from a seeded Mersenne twister; both ends of a range are included.

#include <cstdint>
#include <random>

#include "platform/Random.h"

class SeededRandom : public IRandom {
 public:
  explicit SeededRandom(uint32_t seed = std::random_device{}()) : rng_(seed) {}
  int Range(int minInclusive, int maxInclusive) override {
    return Draw(rng_, minInclusive, maxInclusive);
  }
  float Range(float minInclusive, float maxInclusive) override {
    return Draw(rng_, minInclusive, maxInclusive);
  }
  void Seed(uint32_t seed) { rng_.seed(seed); }

  // An empty range (max below min) yields min.
  static int Draw(std::mt19937& rng, int lo, int hi);
  static float Draw(std::mt19937& rng, float lo, float hi);

 private:
  std::mt19937 rng_;
};
