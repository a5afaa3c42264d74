#include "app/SdkServices.h"

SdkServices::SdkServices(Engine& engine) {
  (void)engine;
  // Hooks, one per SDK kind, as their stand-ins land in services/:
  //   Provide<IHaptics>(engine, std::make_unique<SdlHaptics>(engine.log()));
  //   Provide<IGameServices>(engine, ...);   platform/sdk/GameServices.h
  //   Provide<IPrimaryAds>(engine, ...);     platform/sdk/PrimaryAds.h
  //   Provide<IRegionalAds>(engine, ...);    platform/sdk/RegionalAds.h
}

SdkServices::~SdkServices() = default;
