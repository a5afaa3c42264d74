/*
 * Opens the first haptic device for rumble and plays one pulse per impact. An instance is made
 * only after each opening step succeeded, so the destructor and Impact use the device without
 * checking it.
 */
#include "engine/sdl/SdlHaptics.h"

#include <SDL.h>

#include <string>

std::unique_ptr<SdlHaptics> SdlHaptics::Open(ILog& log) {
  if (SDL_InitSubSystem(SDL_INIT_HAPTIC) != 0) {
    log.Info(std::string("Haptics: none (") + SDL_GetError() + ")");
    return nullptr;
  }
  SDL_Haptic* device = SDL_NumHaptics() > 0 ? SDL_HapticOpen(0) : nullptr;
  if (!device || SDL_HapticRumbleInit(device) != 0) {
    // A device that opened but cannot rumble is closed before the subsystem it belongs to is shut
    // down.
    if (device) SDL_HapticClose(device);
    SDL_QuitSubSystem(SDL_INIT_HAPTIC);
    log.Info("Haptics: none");
    return nullptr;
  }
  log.Info(std::string("Haptics: ") + (SDL_HapticName(0) ? SDL_HapticName(0) : "device 0"));
  return std::unique_ptr<SdlHaptics>(new SdlHaptics(device));
}

SdlHaptics::~SdlHaptics() {
  SDL_HapticClose(device_);
  SDL_QuitSubSystem(SDL_INIT_HAPTIC);
}

void SdlHaptics::Impact(HapticImpact strength) {
  // Heavy pulses are stronger and a little longer, as phone impact feedback is.
  if (strength == HapticImpact::Heavy)
    SDL_HapticRumblePlay(device_, 1.0f, 40);
  else
    SDL_HapticRumblePlay(device_, 0.6f, 25);
}
