#pragma once
// The regional ad network's SDK. Reached with engine().Service<IRegionalAdsSdk>().
//
// Events run on the engine's main thread, never inside the call that caused them. Each load
// (banner or interstitial loader) is followed by exactly one of its loaded and failed events.

#include <memory>
#include <string>

#include "platform/sdk/SdkEvent.h"

struct RegionalAdError {
  int code = 0;
  std::string description;
};

struct RegionalImpressionData {
  std::string rawData;
};

// A default request: nothing set.
struct RegionalAdRequest {};

// Sizes in density-independent pixels.
struct RegionalBannerSize {
  int width = 0;
  int maxHeight = 0;
  bool operator==(const RegionalBannerSize&) const = default;
};

enum class RegionalBannerPosition { TopCenter, BottomCenter };

class IRegionalBanner {
 public:
  virtual ~IRegionalBanner() = default;
  virtual void LoadAd(const RegionalAdRequest& request) = 0;
  // A banner becomes visible only when shown.
  virtual void Show() = 0;
  virtual void Destroy() = 0;

  SdkEvent<> loaded;
  SdkEvent<const RegionalAdError&> failedToLoad;
  SdkEvent<> leftApplication;
  SdkEvent<> returnedToApplication;
  SdkEvent<> clicked;
  SdkEvent<const RegionalImpressionData&> impression;
};

class IRegionalInterstitial {
 public:
  virtual ~IRegionalInterstitial() = default;
  virtual void Show() = 0;
  virtual void Destroy() = 0;

  SdkEvent<> clicked;
  SdkEvent<> shown;
  SdkEvent<const RegionalAdError&> failedToShow;
  SdkEvent<const RegionalImpressionData&> impression;
  SdkEvent<> dismissed;
};

// What one interstitial load asks for.
class RegionalAdRequestConfiguration {
 public:
  class Builder {
   public:
    explicit Builder(std::string adUnitId) : adUnitId_(std::move(adUnitId)) {}
    RegionalAdRequestConfiguration Build() const {
      return RegionalAdRequestConfiguration(adUnitId_);
    }

   private:
    std::string adUnitId_;
  };
  const std::string& adUnitId() const { return adUnitId_; }

 private:
  explicit RegionalAdRequestConfiguration(std::string adUnitId) : adUnitId_(std::move(adUnitId)) {}
  std::string adUnitId_;
};

class IRegionalInterstitialLoader {
 public:
  virtual ~IRegionalInterstitialLoader() = default;
  virtual void LoadAd(const RegionalAdRequestConfiguration& configuration) = 0;

  SdkEvent<const std::shared_ptr<IRegionalInterstitial>&> loaded;
  SdkEvent<const RegionalAdError&> failedToLoad;
};

class IRegionalAdsSdk {
 public:
  virtual ~IRegionalAdsSdk() = default;
  virtual int PixelsToDp(int pixels) const = 0;
  // An inline banner of `width` whose height the network chooses, at most `maxHeight`.
  virtual RegionalBannerSize InlineBannerSize(int width, int maxHeight) const = 0;
  virtual std::shared_ptr<IRegionalBanner> CreateBanner(const std::string& adUnitId,
                                                        RegionalBannerSize size,
                                                        RegionalBannerPosition position) = 0;
  virtual std::shared_ptr<IRegionalInterstitialLoader> CreateInterstitialLoader() = 0;
};
