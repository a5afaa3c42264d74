/*
 * Picks the ad source for the run at start and, for the primary network, keeps one interstitial
 * loaded ahead of need. OnCreate claims the shared instance and reads the configuration; OnStart
 * then branches to no ads, the regional component or the consent request. The primary branch is a
 * chain of callbacks: consent info, consent form, SDK initialization, then the banner and
 * interstitial loads. An error reported by a consent step does not break the chain but leads to
 * InitializeAds with non-personalized requests. An interstitial that closes or fails to show loads
 * its successor, and a failed load schedules a retry.
 */
#include "Scripts/AdService.h"

#include <algorithm>
#include <exception>
#include <stdexcept>
#include <utility>

#include "Scripts/RegionalAdService.h"

namespace {

// SDK callbacks may arrive after this component is gone (end of the run); they then do nothing.
template <class Member>
auto Bind(AdService* self, Member member) {
  // The callback holds a Ref instead of the raw pointer and looks the component up at each call.
  // Arguments are forwarded unchanged, so the bound member alone fixes the signature the SDK has
  // to match.
  return [target = Ref<AdService>(self), member](auto&&... args) {
    if (AdService* live = target.get()) (live->*member)(std::forward<decltype(args)>(args)...);
  };
}

// The regional component is expected in the scene data; without it the step is skipped with a
// warning instead of failing the whole run.
RegionalAdService* RegionalOrWarn(ILog& log, const char* step) {
  if (RegionalAdService* regional = RegionalAdService::instance.get()) return regional;
  log.Warning(std::string("RegionalAdService is missing; skipped: ") + step);
  return nullptr;
}

// A missing key and a key set to an empty text end alike: a warning and an empty string, with the
// run going on.
std::string ReadConfig(Engine& engine, const std::string& key) {
  std::string value = engine.config().GetString(key, "");
  if (value.empty()) engine.log().Warning("AdService: configuration value " + key + " is missing");
  return value;
}

}  // namespace

void AdService::OnCreate() {
  if (instance) {
    // The copy returns before it touches the shared instance or reads configuration. The flag
    // stops OnStart as well, in case that still runs before the object is removed.
    duplicate_ = true;
    engine().Destroy(&gameObject());
    return;
  }
  instance = this;
  engine().KeepAcrossLoads(&gameObject());
  bannerAdUnitId = ReadConfig(engine(), "ads.bannerAdUnitId");
  interstitialAdUnitId = ReadConfig(engine(), "ads.interstitialAdUnitId");
  testDeviceId = ReadConfig(engine(), "ads.testDeviceId");
  interstitialMinSeconds =
      engine().config().GetNumber("ads.interstitialMinSeconds", 0, kInterstitialMinSecondsRange);
}

void AdService::OnStart() {
  if (duplicate_) return;
  // Tested before the region, so that turning ads off also holds on Russian devices.
  if (AdsTurnedOff()) {
    DestroyBannerAd();
    if (RegionalAdService* regional = RegionalOrWarn(engine().log(), "DestroyRegionalBannerAd"))
      regional->DestroyRegionalBannerAd();
  } else if (IsRussianDevice()) {
    StartRegionalAds();
  } else {
    RequestConsent();
  }
}

bool AdService::IsRussianDevice() const {
  return engine().device().SystemLanguage() == "Russian";
}

bool AdService::AdsTurnedOff() const {
  // Only the presence of the key counts: a stored 0 turns ads off just as a 1 does.
  return engine().settings().HasKey("ads");
}

IConsentSdk* AdService::ConsentSdk() {
  IConsentSdk* sdk = engine().Service<IConsentSdk>();
  if (!sdk) engine().log().Warning("AdService: no consent SDK is provided");
  return sdk;
}

IPrimaryAdsSdk* AdService::PrimarySdk() {
  IPrimaryAdsSdk* sdk = engine().Service<IPrimaryAdsSdk>();
  if (!sdk) engine().log().Warning("AdService: no primary ad SDK is provided");
  return sdk;
}

void AdService::StartRegionalAds() {
  RegionalAdService* regional = RegionalOrWarn(engine().log(), "StartRegionalAds");
  if (!regional) return;
  regional->RequestRegionalBanner();
  regional->RequestRegionalInterstitial();
}

void AdService::RequestConsent() {
  // A missing SDK and a standard exception thrown by the request end in the same handler, so ads
  // are still initialized. Errors that the SDK reports later come through HandleConsentInfoUpdated
  // instead.
  try {
    IConsentSdk* consent = engine().Service<IConsentSdk>();
    if (!consent) throw std::runtime_error("no consent SDK is provided");
    ConsentRequestParameters parameters;
    parameters.underAgeOfConsent = false;
    consent->UpdateConsentInfo(parameters, Bind(this, &AdService::HandleConsentInfoUpdated));
  } catch (const std::exception& e) {
    engine().log().Warning(std::string("Consent request failed (") + e.what() +
                           "); initializing the primary ad network anyway.");
    InitializeAds(true);
  }
}

void AdService::HandleConsentInfoUpdated(const std::optional<ConsentError>& error) {
  if (error) {
    engine().log().Warning(error->ToString());
    InitializeAds(true);
    return;
  }
  IConsentSdk* consent = ConsentSdk();
  if (!consent) {
    InitializeAds(true);
    return;
  }
  consent->LoadAndShowConsentFormIfRequired(Bind(this, &AdService::HandleConsentFormDismissed));
}

void AdService::HandleConsentFormDismissed(const std::optional<ConsentError>& error) {
  if (error) {
    engine().log().Warning(error->ToString());
    InitializeAds(true);
    return;
  }
  IConsentSdk* consent = ConsentSdk();
  // A missing SDK counts like a CanRequestAds of false: both pass true, and the requests then
  // carry the "npa" extra.
  InitializeAds(!(consent && consent->CanRequestAds()));
}

void AdService::InitializeAds(bool nonPersonalized) {
  ApplyRequestConfiguration();
  // Stored before Initialize because HandleInitializationComplete reads it, as do the later
  // interstitial reloads.
  nonPersonalizedAds = nonPersonalized;
  IPrimaryAdsSdk* sdk = PrimarySdk();
  if (!sdk) return;
  // Set before Initialize so that it is already in force when the completion callback comes.
  sdk->RaiseEventsOnMainThread(true);
  sdk->Initialize(Bind(this, &AdService::HandleInitializationComplete));
}

void AdService::ApplyRequestConfiguration() {
  IPrimaryAdsSdk* sdk = PrimarySdk();
  if (!sdk) return;
  RequestConfiguration configuration;
  configuration.testDeviceIds = {testDeviceId};
  sdk->SetRequestConfiguration(configuration);
}

void AdService::HandleInitializationComplete(const InitializationStatus& status) {
  // The adapter states are only logged, and a state other than 0 or 1 logs nothing; both loads
  // below follow in every case.
  for (const auto& [name, adapter] : status.adapters) {
    if (adapter.state == 0)
      engine().log().Info("Adapter: " + name + " not ready.");
    else if (adapter.state == 1)
      engine().log().Info("Adapter: " + name + " is initialized.");
  }
  LoadBannerAd(nonPersonalizedAds);
  LoadInterstitialAd(nonPersonalizedAds);
}

AdRequest AdService::BuildAdRequest(bool nonPersonalized) {
  AdRequest request;
  // Personalized requests carry no "npa" entry at all, rather than one set to 0.
  if (nonPersonalized) request.extras = {{"npa", "1"}};
  return request;
}

void AdService::LoadBannerAd(bool nonPersonalized) {
  IPrimaryAdsSdk* sdk = PrimarySdk();
  if (!sdk) return;
  // Overwriting the pointer would only drop this reference, so the earlier view is destroyed
  // explicitly first.
  if (bannerView) bannerView->Destroy();
  AdSize size = sdk->AdaptiveBannerSize(AdSize::kFullWidth);
  bannerView = sdk->CreateBanner(bannerAdUnitId, size, AdPosition::Bottom);
  // A null result has already replaced the old pointer, so no destroyed view is left in the field.
  if (!bannerView) return;
  bannerView->loaded.Subscribe(&AdService::HandleBannerLoaded);
  bannerView->loadFailed.Subscribe(&AdService::HandleBannerLoadFailed);
  bannerView->LoadAd(BuildAdRequest(nonPersonalized));
}

void AdService::LoadInterstitialAd(bool nonPersonalized) {
  // The field is emptied before the new load begins, so ShowInterstitialAd finds nothing to show
  // until a load succeeds, even if the SDK turns out to be missing below.
  if (interstitialAd) {
    interstitialAd->Destroy();
    interstitialAd.reset();
  }
  IPrimaryAdsSdk* sdk = PrimarySdk();
  if (!sdk) return;
  sdk->LoadInterstitial(interstitialAdUnitId, BuildAdRequest(nonPersonalized),
                        Bind(this, &AdService::HandleInterstitialLoadResult));
}

void AdService::HandleInterstitialLoadResult(std::shared_ptr<IInterstitialAd> ad,
                                             const std::optional<AdError>& error) {
  // A result that carries an error counts as failed even if it also brings an ad.
  if (!ad || error) {
    // Without a retry one failed load would leave the run without interstitials.
    engine().log().Info("Primary interstitial failed to load; retrying in " +
                        std::to_string(static_cast<int>(interstitialRetrySeconds)) + " s");
    // The current delay is used first and doubled afterwards: failures in a row wait 8, 16, 32 and
    // 64 s, then 120 s each time, as 128 is cut to the maximum.
    CallLater("RetryInterstitialLoad", interstitialRetrySeconds);
    interstitialRetrySeconds = std::min(interstitialRetrySeconds * 2, kInterstitialRetryMaxSeconds);
    return;
  }
  interstitialRetrySeconds = kInterstitialRetryFirstSeconds;
  interstitialAd = std::move(ad);
  RegisterInterstitialEvents(*interstitialAd);
}

void AdService::RetryInterstitialLoad() {
  LoadInterstitialAd(nonPersonalizedAds);
}

void AdService::RegisterInterstitialEvents(IInterstitialAd& ad) {
  ad.fullScreenClosed.Subscribe(Bind(this, &AdService::HandleInterstitialClosed));
  ad.fullScreenFailed.Subscribe(Bind(this, &AdService::HandleInterstitialShowFailed));
}

void AdService::HandleInterstitialClosed() {
  NoteInterstitialEnded();
  LoadInterstitialAd(nonPersonalizedAds);
}

// Bound to the regional interstitial's dismissal as well, so both networks feed the same cap. The
// time counts from the end of the ad, which keeps a long ad from using up the pause.
void AdService::NoteInterstitialEnded() {
  lastInterstitialEnd_ = engine().time();
}

bool AdService::WithinFrequencyCap() {
  // Until a first interstitial has ended there is nothing to measure from, so the cap does not
  // apply.
  if (!lastInterstitialEnd_) return false;
  const double since = engine().time() - *lastInterstitialEnd_;
  // With a minimum of 60, a request 59.9 s after the last end is refused (and logged as 59 s),
  // while one at exactly 60 s passes. A minimum of 0 lets each request through.
  if (since >= interstitialMinSeconds) return false;
  engine().log().Info("Interstitial skipped: the last one ended " +
                      std::to_string(static_cast<int>(since)) + " s ago, under " +
                      std::to_string(static_cast<int>(interstitialMinSeconds)) + " s");
  return true;
}

// Nothing was seen, so the end time stays as it was and the cap does not hold back the next
// request.
void AdService::HandleInterstitialShowFailed(const AdError&) {
  LoadInterstitialAd(nonPersonalizedAds);
}

void AdService::ShowInterstitialAd() {
  // A player for whom ads are off sees none, in every region.
  if (AdsTurnedOff() || WithinFrequencyCap()) return;
  if (IsRussianDevice()) {
    // When this is false, the call only asks for a regional interstitial and shows none itself.
    if (RegionalAdService::RequestedInterstitial()) {
      RegionalAdService& regional = *RegionalAdService::instance;
      // Subscribed before the show, so that the handler is in place whenever the dismissal comes.
      if (regional.interstitial)
        regional.interstitial->dismissed.Subscribe(Bind(this, &AdService::NoteInterstitialEnded));
      regional.ShowRegionalInterstitial();
    } else if (RegionalAdService* regional =
                   RegionalOrWarn(engine().log(), "RequestRegionalInterstitial")) {
      regional->RequestRegionalInterstitial();
    }
    return;
  }
  // Without a ready ad the request passes silently and is not kept for later; loading is driven by
  // the close and failure handlers and the retry.
  if (interstitialAd && interstitialAd->CanShowAd()) interstitialAd->Show();
}

void AdService::DestroyBannerAd() {
  // The pointer is cleared after Destroy, so a repeated call does nothing.
  if (!bannerView) return;
  bannerView->Destroy();
  bannerView.reset();
}

void AdService::DestroyInterstitialAd() {
  if (!interstitialAd) return;
  interstitialAd->Destroy();
  interstitialAd.reset();
}

void AdService::LoadAdInspector() {
  if (IPrimaryAdsSdk* sdk = PrimarySdk()) sdk->OpenAdInspector(&AdService::HandleAdInspectorClosed);
}

void AdService::OpenUrl(const std::string& url) {
  engine().device().OpenUrl(url);
}

void AdService::HandleBannerLoaded() {}

// Being static, it finds both components through their shared instances. A failed primary banner
// is replaced by a regional one; in the second branch the regional instance is known to be empty,
// and RegionalOrWarn is called just for its warning.
void AdService::HandleBannerLoadFailed(const AdError&) {
  if (RegionalAdService* regional = RegionalAdService::instance.get()) {
    regional->RequestRegionalBanner();
  } else if (AdService* service = instance.get()) {
    RegionalOrWarn(service->engine().log(), "RequestRegionalBanner");
  }
}

void AdService::HandleAdInspectorClosed(const std::optional<AdError>&) {}

// RetryInterstitialLoad is listed because CallLater refers to it by this text; the two spellings
// must stay equal.
REGISTER_COMPONENT(AdService) {
  b.Method("ShowInterstitialAd", &AdService::ShowInterstitialAd)
      .Method("RetryInterstitialLoad", &AdService::RetryInterstitialLoad)
      .Method("DestroyBannerAd", &AdService::DestroyBannerAd)
      .Method("DestroyInterstitialAd", &AdService::DestroyInterstitialAd)
      .Method("LoadAdInspector", &AdService::LoadAdInspector)
      .Method("OpenUrl", &AdService::OpenUrl);
}
