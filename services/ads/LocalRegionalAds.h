#pragma once
// The regional network stand-in: house ads for the sibling games as a bottom-centre banner that
// shows only when asked, and a full-screen interstitial. Tapping the banner counts as a click
// that leaves the app and comes back a moment later.
//
// Configuration (all optional): ads.fake.failRegionalBannerLoad,
// ads.fake.failRegionalInterstitialLoad (loads end in an error), ads.fake.failRegionalShow (the
// interstitial fails when shown), ads.fake.loadSeconds, ads.fake.density.

#include <memory>
#include <string>
#include <vector>

#include "platform/Engine.h"
#include "platform/sdk/RegionalAds.h"
#include "services/ads/AdCallLog.h"

class AdEventQueue;

struct RegionalAdsBehaviour {
  bool failBannerLoad = false;
  bool failInterstitialLoad = false;
  bool failShow = false;
  float loadSeconds = 1.0f;
  float density = 3.0f;
  float awaySeconds = 1.0f;  // time away from the app after a banner tap
  static RegionalAdsBehaviour FromConfig(const IConfig& config);
};

class LocalRegionalAds : public IRegionalAdsSdk {
 public:
  LocalRegionalAds(Engine& engine, AdEventQueue& queue, RegionalAdsBehaviour behaviour);

  int PixelsToDp(int pixels) const override;
  RegionalBannerSize InlineBannerSize(int width, int maxHeight) const override;
  std::shared_ptr<IRegionalBanner> CreateBanner(const std::string& adUnitId,
                                                RegionalBannerSize size,
                                                RegionalBannerPosition position) override;
  std::shared_ptr<IRegionalInterstitialLoader> CreateInterstitialLoader() override;

  std::vector<GameObject*> VisibleBanners() const;
  GameObject* VisibleInterstitial() const;

  RegionalAdsBehaviour behaviour;
  // Mutable so the const size queries are recorded too.
  mutable AdCallLog log;

 private:
  class Banner;
  class Interstitial;
  class Loader;
  Engine& engine_;
  AdEventQueue& queue_;
  std::vector<std::shared_ptr<Banner>> banners_;
  std::vector<std::shared_ptr<Interstitial>> interstitials_;
  std::vector<std::shared_ptr<Loader>> loaders_;
  int nextHouseGame_ = 0;
};
