/*
 * Keeps a banner and one interstitial of the regional ad network going through SDK callbacks. A
 * request creates the banner or the interstitial's loader, subscribes the handlers and starts the
 * load; the handlers then show the banner, store the interstitial or schedule another request.
 * ShowRegionalInterstitial presents what an earlier request has delivered, and once that ad is
 * dismissed or fails to show, it is dropped and the next one requested. OnCreate has to run before
 * the first request, because it reads the ad unit ids that the requests use.
 */
#include "Scripts/RegionalAdService.h"

#include <cmath>
#include <utility>

namespace {

// Network events may arrive after this copy ended with its scene; they then do nothing.
template <class Member>
auto Bind(RegionalAdService* self, Member member) {
  // The handler keeps a Ref and looks it up on every call, so an event that outlives the component
  // finds null instead of a dangling pointer. The argument pack lets one helper serve handlers
  // with no parameter and with one.
  return [target = Ref<RegionalAdService>(self), member](auto&&... args) {
    if (RegionalAdService* live = target.get())
      (live->*member)(std::forward<decltype(args)>(args)...);
  };
}

constexpr int kBannerMaxHeight = 90;
// The pauses before a failed load is requested again keep an outage from turning into a tight loop
// of requests.
constexpr float kBannerRetrySeconds = 8;
constexpr float kInterstitialRetrySeconds = 10;

}  // namespace

bool RegionalAdService::RequestedInterstitial() {
  RegionalAdService* live = instance.get();
  return live && live->requestedInterstitial;
}

void RegionalAdService::OnCreate() {
  instance = this;
  const IConfig& config = engine().config();
  regionalBannerAdUnitId = config.GetString("ads.regionalBannerAdUnitId", "");
  regionalInterstitialAdUnitId = config.GetString("ads.regionalInterstitialAdUnitId", "");
  if (regionalBannerAdUnitId.empty())
    engine().log().Warning(
        "RegionalAdService: configuration value ads.regionalBannerAdUnitId is missing");
  if (regionalInterstitialAdUnitId.empty())
    engine().log().Warning(
        "RegionalAdService: configuration value ads.regionalInterstitialAdUnitId is missing");
}

IRegionalAdsSdk* RegionalAdService::Sdk() {
  IRegionalAdsSdk* sdk = engine().Service<IRegionalAdsSdk>();
  if (!sdk) engine().log().Warning("RegionalAdService: no regional ad SDK is provided");
  return sdk;
}

void RegionalAdService::RequestRegionalBanner() {
  IRegionalAdsSdk* sdk = Sdk();
  if (!sdk) return;
  // Retries and returns to the app come through here too, so the previous banner is destroyed
  // before its replacement is made.
  if (banner) banner->Destroy();
  // The conversion to dp is given whole pixels, so a fraction is cut off first: a width of 1080.6
  // goes in as 1080.
  const int widthPixels = static_cast<int>(std::trunc(engine().screen().safeArea.width));
  const int width = sdk->PixelsToDp(widthPixels);
  RegionalBannerSize size = sdk->InlineBannerSize(width, kBannerMaxHeight);
  banner = sdk->CreateBanner(regionalBannerAdUnitId, size, RegionalBannerPosition::BottomCenter);
  if (!banner) return;
  // The handlers are attached before LoadAd, so that a result arriving early is not missed.
  banner->loaded.Subscribe(Bind(this, &RegionalAdService::HandleAdLoaded));
  banner->failedToLoad.Subscribe(Bind(this, &RegionalAdService::HandleAdFailedToLoad));
  banner->leftApplication.Subscribe(Bind(this, &RegionalAdService::HandleLeftApplication));
  banner->returnedToApplication.Subscribe(
      Bind(this, &RegionalAdService::HandleReturnedToApplication));
  banner->clicked.Subscribe(Bind(this, &RegionalAdService::HandleAdClicked));
  banner->impression.Subscribe(Bind(this, &RegionalAdService::HandleImpression));
  banner->LoadAd(RegionalAdRequest{});
}

void RegionalAdService::RequestRegionalInterstitial() {
  IRegionalAdsSdk* sdk = Sdk();
  if (!sdk) return;
  if (interstitial) interstitial->Destroy();
  interstitialAdLoader = sdk->CreateInterstitialLoader();
  if (interstitialAdLoader) {
    interstitialAdLoader->loaded.Subscribe(
        Bind(this, &RegionalAdService::HandleInterstitialLoaded));
    interstitialAdLoader->failedToLoad.Subscribe(
        Bind(this, &RegionalAdService::HandleInterstitialFailedToLoad));
    interstitialAdLoader->LoadAd(
        RegionalAdRequestConfiguration::Builder(regionalInterstitialAdUnitId).Build());
  }
  // Records that a request was made, not that an ad is ready: it stays true when the load fails
  // later. Without an SDK the early return above leaves it unchanged.
  requestedInterstitial = true;
}

void RegionalAdService::ShowRegionalInterstitial() {
  if (interstitial) interstitial->Show();
}

void RegionalAdService::DestroyInterstitial() {
  if (!interstitial) return;
  interstitial->Destroy();
  // Letting go of the ad makes ShowRegionalInterstitial do nothing until another load delivers
  // one.
  interstitial.reset();
}

void RegionalAdService::DestroyRegionalBannerAd() {
  if (banner) banner->Destroy();
}

void RegionalAdService::HandleAdLoaded() {
  if (banner) banner->Show();
}

void RegionalAdService::HandleAdFailedToLoad(const RegionalAdError&) {
  CallLater("RequestRegionalBanner", kBannerRetrySeconds);
}

void RegionalAdService::HandleLeftApplication() {}

void RegionalAdService::HandleReturnedToApplication() {
  RequestRegionalBanner();
}

void RegionalAdService::HandleAdClicked() {}

void RegionalAdService::HandleImpression(const RegionalImpressionData&) {}

void RegionalAdService::HandleInterstitialLoaded(
    const std::shared_ptr<IRegionalInterstitial>& loaded) {
  // Stored before the null check, so a load that delivers nothing also clears the held ad.
  interstitial = loaded;
  if (!interstitial) return;
  // These events belong to the ad rather than to its loader, so they are subscribed anew for each
  // ad delivered.
  interstitial->clicked.Subscribe(Bind(this, &RegionalAdService::HandleAdClicked));
  interstitial->shown.Subscribe(Bind(this, &RegionalAdService::HandleInterstitialShown));
  interstitial->failedToShow.Subscribe(
      Bind(this, &RegionalAdService::HandleInterstitialFailedToShow));
  interstitial->impression.Subscribe(Bind(this, &RegionalAdService::HandleImpression));
  interstitial->dismissed.Subscribe(Bind(this, &RegionalAdService::HandleInterstitialDismissed));
}

void RegionalAdService::HandleInterstitialFailedToLoad(const RegionalAdError&) {
  CallLater("RequestRegionalInterstitial", kInterstitialRetrySeconds);
}

void RegionalAdService::HandleInterstitialShown() {}

// Replaces the ad at once, without the ten-second pause that follows a failed load.
void RegionalAdService::HandleInterstitialFailedToShow(const RegionalAdError&) {
  DestroyInterstitial();
  RequestRegionalInterstitial();
}

void RegionalAdService::HandleInterstitialDismissed() {
  DestroyInterstitial();
  RequestRegionalInterstitial();
}

REGISTER_COMPONENT(RegionalAdService) {
  // The retry timers name the two request methods as strings, so a rename here has to be carried
  // over to the CallLater calls.
  b.Method("RequestRegionalBanner", &RegionalAdService::RequestRegionalBanner)
      .Method("RequestRegionalInterstitial", &RegionalAdService::RequestRegionalInterstitial)
      .Method("ShowRegionalInterstitial", &RegionalAdService::ShowRegionalInterstitial)
      .Method("DestroyInterstitial", &RegionalAdService::DestroyInterstitial)
      .Method("DestroyRegionalBannerAd", &RegionalAdService::DestroyRegionalBannerAd);
}
