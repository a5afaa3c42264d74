#pragma once
// Uniform random numbers. Both ends of every range are included.

class IRandom {
 public:
  virtual ~IRandom() = default;
  virtual int Range(int minInclusive, int maxInclusive) = 0;
  virtual float Range(float minInclusive, float maxInclusive) = 0;
};
