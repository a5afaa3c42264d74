#pragma once
// Haptics that only remember the pulses asked for: the stand-in on machines without a
// vibration motor, and the double the tests read back.

#include <vector>

#include "platform/sdk/Haptics.h"

class RecordingHaptics : public IHaptics {
 public:
  void Impact(HapticImpact strength) override;
  const std::vector<HapticImpact>& impacts() const { return impacts_; }
  void Clear() { impacts_.clear(); }

 private:
  std::vector<HapticImpact> impacts_;
};
