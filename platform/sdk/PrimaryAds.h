#pragma once
// The primary ad network's SDK and the consent SDK that comes with it.
//
// Reached with engine().Service<IConsentSdk>() and engine().Service<IPrimaryAdsSdk>(). Every
// callback and event runs once per occasion, never inside the call that asked for it; once
// RaiseEventsOnMainThread(true) was called, they run on the engine's main thread.

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/sdk/SdkEvent.h"

// ---- consent -------------------------------------------------------------------------------

struct ConsentRequestParameters {
  bool underAgeOfConsent = false;
};

struct ConsentError {
  int code = 0;
  std::string message;
  std::string ToString() const { return "ConsentError " + std::to_string(code) + ": " + message; }
};

class IConsentSdk {
 public:
  using Callback = std::function<void(std::optional<ConsentError>)>;
  virtual ~IConsentSdk() = default;
  // Refreshes what is known about the player's consent. May throw; otherwise `done` runs once,
  // with an error or without.
  virtual void UpdateConsentInfo(const ConsentRequestParameters& parameters, Callback done) = 0;
  // Shows the consent form when the player still has to answer it. `dismissed` runs once, after
  // the form was dismissed or was not needed, with an error or without.
  virtual void LoadAndShowConsentFormIfRequired(Callback dismissed) = 0;
  // True when the gathered consent allows ad requests.
  virtual bool CanRequestAds() const = 0;
};

// ---- primary network ------------------------------------------------------------------------

struct AdError {
  int code = 0;
  std::string message;
  std::string ToString() const { return "AdError " + std::to_string(code) + ": " + message; }
};

struct RequestConfiguration {
  std::vector<std::string> testDeviceIds;
};

// One mediation adapter's state after initialisation: 0 not ready, 1 ready.
struct AdapterStatus {
  int state = 0;
  std::string description;
};

struct InitializationStatus {
  std::map<std::string, AdapterStatus> adapters;
};

// Sizes in density-independent pixels.
struct AdSize {
  static constexpr int kFullWidth = -1;  // the whole width of the screen
  int width = 0;
  int height = 0;
  bool operator==(const AdSize&) const = default;
};

enum class AdPosition { Top, Bottom };

struct AdRequest {
  std::map<std::string, std::string> extras;
};

class IBannerView {
 public:
  virtual ~IBannerView() = default;
  // A loaded banner shows itself at its position.
  virtual void LoadAd(const AdRequest& request) = 0;
  virtual void Destroy() = 0;

  SdkEvent<> loaded;
  SdkEvent<const AdError&> loadFailed;
};

class IInterstitialAd {
 public:
  virtual ~IInterstitialAd() = default;
  // False for an ad that may not be shown now (already shown, destroyed).
  virtual bool CanShowAd() const = 0;
  virtual void Show() = 0;
  virtual void Destroy() = 0;

  // Each fires at most once per showing.
  SdkEvent<> fullScreenClosed;
  SdkEvent<const AdError&> fullScreenFailed;
};

class IPrimaryAdsSdk {
 public:
  using InitializationCallback = std::function<void(const InitializationStatus&)>;
  using InterstitialLoadCallback =
      std::function<void(std::shared_ptr<IInterstitialAd>, std::optional<AdError>)>;
  using InspectorClosedCallback = std::function<void(std::optional<AdError>)>;

  virtual ~IPrimaryAdsSdk() = default;
  virtual void SetRequestConfiguration(const RequestConfiguration& configuration) = 0;
  virtual void RaiseEventsOnMainThread(bool onMainThread) = 0;
  virtual void Initialize(InitializationCallback done) = 0;
  // An anchored adaptive banner size for the current orientation; `width` may be kFullWidth.
  virtual AdSize AdaptiveBannerSize(int width) = 0;
  virtual std::shared_ptr<IBannerView> CreateBanner(const std::string& adUnitId, AdSize size,
                                                    AdPosition position) = 0;
  // `done` receives the loaded ad and no error, or an error.
  virtual void LoadInterstitial(const std::string& adUnitId, const AdRequest& request,
                                InterstitialLoadCallback done) = 0;
  virtual void OpenAdInspector(InspectorClosedCallback closed) = 0;
};
