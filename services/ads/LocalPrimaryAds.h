#pragma once
// The primary network stand-in: house ads for the sibling games as a bottom banner and a
// full-screen interstitial.
//
// Configuration (all optional): ads.fake.failBannerLoad, ads.fake.failInterstitialLoad (loads
// end in an error), ads.fake.failShow (an interstitial that may be shown fails when shown),
// ads.fake.loadSeconds (load time), ads.fake.responseSeconds (initialisation time),
// ads.fake.density (screen pixels per density-independent pixel).

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/Engine.h"
#include "platform/sdk/PrimaryAds.h"
#include "services/ads/AdCallLog.h"

class AdEventQueue;

struct PrimaryAdsBehaviour {
  bool failBannerLoad = false;
  bool failInterstitialLoad = false;
  bool failShow = false;
  float loadSeconds = 1.0f;
  float responseSeconds = 0.1f;
  float density = 3.0f;
  std::map<std::string, AdapterStatus> adapters{{"HouseAds", {1, "Ready"}}};
  static PrimaryAdsBehaviour FromConfig(const IConfig& config);
};

class LocalPrimaryAds : public IPrimaryAdsSdk {
 public:
  LocalPrimaryAds(Engine& engine, AdEventQueue& queue, PrimaryAdsBehaviour behaviour);

  void SetRequestConfiguration(const RequestConfiguration& configuration) override;
  void RaiseEventsOnMainThread(bool onMainThread) override;
  void Initialize(InitializationCallback done) override;
  AdSize AdaptiveBannerSize(int width) override;
  std::shared_ptr<IBannerView> CreateBanner(const std::string& adUnitId, AdSize size,
                                            AdPosition position) override;
  void LoadInterstitial(const std::string& adUnitId, const AdRequest& request,
                        InterstitialLoadCallback done) override;
  void OpenAdInspector(InspectorClosedCallback closed) override;

  // What the player sees now: banner strips on screen, the interstitial overlay (or null).
  std::vector<GameObject*> VisibleBanners() const;
  GameObject* VisibleInterstitial() const;

  PrimaryAdsBehaviour behaviour;
  AdCallLog log;

 private:
  class Banner;
  class Interstitial;
  Engine& engine_;
  AdEventQueue& queue_;
  std::vector<std::shared_ptr<Banner>> banners_;
  std::vector<std::shared_ptr<Interstitial>> interstitials_;
  int nextHouseGame_ = 0;
};

// "{}" or "{npa=1}": how requests appear in the call log.
std::string FormatExtras(const std::map<std::string, std::string>& extras);
