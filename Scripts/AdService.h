#pragma once
// The game's one way to advertising. At start it decides, once per run, which ads the player
// sees: none (stored key "ads"), the regional network (Russian devices), or the primary network
// after the consent step. It owns the primary bottom banner and one preloaded interstitial, and
// routes every interstitial request of the game.

#include <memory>
#include <optional>
#include <string>

#include "platform/Engine.h"
#include "platform/sdk/PrimaryAds.h"

class AdService : public Component {
 public:
  // The first copy; its object survives scene loads.
  inline static Ref<AdService> instance;

  std::shared_ptr<IBannerView> bannerView;
  std::shared_ptr<IInterstitialAd> interstitialAd;
  bool nonPersonalizedAds = false;
  std::string bannerAdUnitId;
  std::string interstitialAdUnitId;
  std::string testDeviceId;
  // No interstitial within this many seconds of the end of the last one shown
  // (configuration "ads.interstitialMinSeconds"; 0: no cap). A value outside the range counts as
  // unset, with a warning: below zero means nothing, and a cap of days means no ads at all.
  double interstitialMinSeconds = 0;
  static constexpr NumberRange kInterstitialMinSecondsRange{0, 3600};
  // The delay before the next retry of a failed primary interstitial load: doubles with each
  // failure up to the maximum, back to the first after a load succeeds.
  static constexpr float kInterstitialRetryFirstSeconds = 8;
  static constexpr float kInterstitialRetryMaxSeconds = 120;
  float interstitialRetrySeconds = kInterstitialRetryFirstSeconds;

  void OnCreate() override;
  void OnStart() override;

  void ShowInterstitialAd();
  void LoadInterstitialAd(bool nonPersonalized);
  // Run by the timed call that a failed load sets up.
  void RetryInterstitialLoad();
  void DestroyBannerAd();
  void DestroyInterstitialAd();
  void LoadAdInspector();
  void OpenUrl(const std::string& url);

 private:
  bool IsRussianDevice() const;
  bool AdsTurnedOff() const;
  IConsentSdk* ConsentSdk();
  IPrimaryAdsSdk* PrimarySdk();

  void StartRegionalAds();
  void RequestConsent();
  void HandleConsentInfoUpdated(const std::optional<ConsentError>& error);
  void HandleConsentFormDismissed(const std::optional<ConsentError>& error);
  void InitializeAds(bool nonPersonalized);
  void ApplyRequestConfiguration();
  void HandleInitializationComplete(const InitializationStatus& status);
  static AdRequest BuildAdRequest(bool nonPersonalized);
  void LoadBannerAd(bool nonPersonalized);
  void HandleInterstitialLoadResult(std::shared_ptr<IInterstitialAd> ad,
                                    const std::optional<AdError>& error);
  void RegisterInterstitialEvents(IInterstitialAd& ad);
  void HandleInterstitialClosed();
  void HandleInterstitialShowFailed(const AdError& error);
  void NoteInterstitialEnded();
  // True (with a log line) while the last interstitial ended too recently for another.
  bool WithinFrequencyCap();

  // Shared by every banner and inspector call; they hold no state of the instance.
  static void HandleBannerLoaded();
  static void HandleBannerLoadFailed(const AdError& error);
  static void HandleAdInspectorClosed(const std::optional<AdError>& error);

  // A copy that found an instance already set; it only waits for its object's removal.
  bool duplicate_ = false;
  std::optional<double> lastInterstitialEnd_;
};
