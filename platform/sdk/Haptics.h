#pragma once
// The haptic-feedback SDK: short impact pulses. Reached with engine().Service<IHaptics>(); a
// build or device without haptics provides none, and callers then skip the pulse.

enum class HapticImpact { Medium, Heavy };

class IHaptics {
 public:
  virtual ~IHaptics() = default;
  virtual void Impact(HapticImpact strength) = 0;
};
