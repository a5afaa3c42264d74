#pragma once
// The regional ad network: a bottom-centre banner and one held interstitial, requested by the
// ad service and kept going by this component's own retries and event handlers.

#include <memory>
#include <string>

#include "platform/Engine.h"
#include "platform/sdk/RegionalAds.h"

class RegionalAdService : public Component {
 public:
  // The copy created last.
  inline static Ref<RegionalAdService> instance;

  bool requestedInterstitial = false;
  std::shared_ptr<IRegionalInterstitialLoader> interstitialAdLoader;
  std::shared_ptr<IRegionalInterstitial> interstitial;
  std::shared_ptr<IRegionalBanner> banner;
  std::string regionalBannerAdUnitId;
  std::string regionalInterstitialAdUnitId;

  // Whether the live copy was ever asked for an interstitial; false when there is none.
  static bool RequestedInterstitial();

  void OnCreate() override;

  void RequestRegionalBanner();
  void RequestRegionalInterstitial();
  void ShowRegionalInterstitial();
  void DestroyInterstitial();
  void DestroyRegionalBannerAd();

  void HandleAdLoaded();
  void HandleAdFailedToLoad(const RegionalAdError& error);
  void HandleLeftApplication();
  void HandleReturnedToApplication();
  void HandleAdClicked();
  void HandleImpression(const RegionalImpressionData& data);
  void HandleInterstitialLoaded(const std::shared_ptr<IRegionalInterstitial>& loaded);
  void HandleInterstitialFailedToLoad(const RegionalAdError& error);
  void HandleInterstitialShown();
  void HandleInterstitialFailedToShow(const RegionalAdError& error);
  void HandleInterstitialDismissed();

 private:
  IRegionalAdsSdk* Sdk();
};
