#pragma once
// The stand-in ad networks and consent dialog, provided to the engine as its ad SDKs.
//
// Make one right after the engine and before its first frame, and end it before the engine:
//
//   LocalAdNetworks ads(engine);   // behaviour from engine.config() keys "ads.fake.*"
//
// It provides IConsentSdk, IPrimaryAdsSdk and IRegionalAdsSdk and adds a persistent object
// whose AdEventPump delivers the networks' callbacks every frame.

#include "platform/Engine.h"
#include "services/ads/AdEventQueue.h"
#include "services/ads/LocalConsentSdk.h"
#include "services/ads/LocalPrimaryAds.h"
#include "services/ads/LocalRegionalAds.h"

class AdEventPump;

class LocalAdNetworks {
 public:
  explicit LocalAdNetworks(Engine& engine);
  ~LocalAdNetworks();
  LocalAdNetworks(const LocalAdNetworks&) = delete;
  LocalAdNetworks& operator=(const LocalAdNetworks&) = delete;

  AdEventQueue queue;
  LocalConsentSdk consent;
  LocalPrimaryAds primary;
  LocalRegionalAds regional;

 private:
  Engine& engine_;
  Ref<AdEventPump> pump_;
};
