#include "app/SdkServices.h"

#include "engine/sdl/SdlHaptics.h"
#include "platform/sdk/GameServices.h"
#include "platform/sdk/Haptics.h"
#include "services/ads/LocalAdNetworks.h"
#include "services/gameservices/LocalGameServices.h"

SdkServices::SdkServices(Engine& engine) {
  // Without a haptic device there is no haptics service: callers skip the pulse.
  if (auto haptics = SdlHaptics::Open(engine.log())) Provide<IHaptics>(engine, std::move(haptics));
  Provide<IGameServices>(engine, std::make_unique<LocalGameServices>(engine));
  // Provides the consent, primary and regional ad SDKs itself.
  auto ads = std::make_unique<Owned<LocalAdNetworks>>();
  ads->value = std::make_unique<LocalAdNetworks>(engine);
  owned_.push_back(std::move(ads));
}

SdkServices::~SdkServices() {
  // The stand-ins end before the engine, newest first.
  while (!owned_.empty()) owned_.pop_back();
}
