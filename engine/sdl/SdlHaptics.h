#pragma once
// Impact pulses through SDL's haptics: a rumble on the first haptic device.

#include <memory>

#include "platform/Log.h"
#include "platform/sdk/Haptics.h"

struct _SDL_Haptic;

class SdlHaptics : public IHaptics {
 public:
  // Null when the machine has no haptic device (the game then has no haptics service).
  static std::unique_ptr<SdlHaptics> Open(ILog& log);
  ~SdlHaptics() override;
  void Impact(HapticImpact strength) override;

 private:
  explicit SdlHaptics(_SDL_Haptic* device) : device_(device) {}
  _SDL_Haptic* device_;
};
