#include "app/SdkServices.h"

#include "engine/sdl/SdlHaptics.h"
#include "platform/sdk/GameServices.h"
#include "platform/sdk/Haptics.h"
#include "services/ads/LocalAdNetworks.h"
#include "services/gameservices/HttpTransport.h"
#include "services/gameservices/LocalGameServices.h"
#include "services/gameservices/OnlineGameServices.h"

SdkServices::SdkServices(Engine& engine) {
  // Without a haptic device there is no haptics service: callers skip the pulse.
  if (auto haptics = SdlHaptics::Open(engine.log())) Provide<IHaptics>(engine, std::move(haptics));
  // The online leaderboard where the build names its service, else the local stand-in.
  const std::string url = engine.config().GetString("gameServices.url", "");
  auto transport = url.empty() ? nullptr : MakePlatformTransport(engine.log());
  if (transport)
    Provide<IGameServices>(engine,
                           std::make_unique<OnlineGameServices>(engine, url, std::move(transport)));
  else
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
