/*
 * Plays the primary network: SDK calls are logged, and load results, show failures and closings
 * are posted to the event queue instead of being raised inside the call. Banners and interstitials
 * are shared objects kept in the network's lists, where the Visible methods look for those on
 * screen. A banner shows itself when its load ends; an interstitial is handed over loaded and
 * waits for Show. Both take their house game from one counter, and an ad checks at delivery
 * whether it has been destroyed before raising an event.
 */
#include "services/ads/LocalPrimaryAds.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "services/ads/AdEventQueue.h"
#include "services/ads/FakeAdRanges.h"
#include "services/ads/AdViews.h"

PrimaryAdsBehaviour PrimaryAdsBehaviour::FromConfig(const IConfig& config) {
  // The struct's own defaults are the fallbacks, so without ads.fake.loadSeconds a load takes 1
  // second. The adapters are not read from the configuration and keep their HouseAds entry.
  PrimaryAdsBehaviour b;
  b.failBannerLoad = config.GetBool("ads.fake.failBannerLoad", false);
  b.failInterstitialLoad = config.GetBool("ads.fake.failInterstitialLoad", false);
  b.failShow = config.GetBool("ads.fake.failShow", false);
  b.loadSeconds =
      static_cast<float>(config.GetNumber("ads.fake.loadSeconds", b.loadSeconds, kFakeAdSeconds));
  b.responseSeconds = static_cast<float>(
      config.GetNumber("ads.fake.responseSeconds", b.responseSeconds, kFakeAdSeconds));
  b.density = static_cast<float>(config.GetNumber("ads.fake.density", b.density, kScreenDensities));
  return b;
}

std::string FormatExtras(const std::map<std::string, std::string>& extras) {
  std::string out = "{";
  for (const auto& [key, value] : extras) {
    // More than the opening brace means an entry came before: a=1 and b=2 give {a=1,b=2}. The
    // map's key order makes equal extras log as equal text.
    if (out.size() > 1) out += ",";
    out += key + "=" + value;
  }
  return out + "}";
}

class LocalPrimaryAds::Banner : public IBannerView,
                                public std::enable_shared_from_this<LocalPrimaryAds::Banner> {
 public:
  Banner(LocalPrimaryAds& network, AdSize size) : network_(network), size_(size) {}

  void LoadAd(const AdRequest& request) override {
    network_.log.Record(network_.engine_.time(),
                        "LoadBanner extras=" + FormatExtras(request.extras));
    // The outcome is fixed when the load starts; changing the behaviour during the wait affects
    // later loads only.
    const bool fail = network_.behaviour.failBannerLoad;
    // The captured pointer keeps the banner alive until its load ends. shared_from_this needs an
    // owning shared_ptr, which CreateBanner provides.
    network_.queue_.Post(network_.behaviour.loadSeconds, [self = shared_from_this(), fail] {
      if (self->destroyed_) return;
      if (fail) {
        self->loadFailed.Raise(AdError{3, "No fill"});
        return;
      }
      // The view comes first, so a handler of loaded already finds the strip on screen.
      self->ShowView();
      self->loaded.Raise();
    });
  }

  void Destroy() override {
    network_.log.Record(network_.engine_.time(), "DestroyBanner");
    destroyed_ = true;
    ad_views::RemoveView(network_.engine_, view_);
  }

  GameObject* view() const { return view_.get(); }

 private:
  // A loaded banner shows itself; a reload shows the next sibling game.
  void ShowView() {
    ad_views::RemoveView(network_.engine_, view_);
    const float density = network_.behaviour.density;
    // A 360 x 54 size at density 3 becomes a strip of 1080 x 162.
    const Vector2 pixels{size_.width * density, size_.height * density};
    view_ = ad_views::BuildBanner(network_.engine_, "PrimaryBanner", pixels,
                                  ad_views::HouseGameAt(network_.nextHouseGame_++));
  }

  LocalPrimaryAds& network_;
  AdSize size_;
  bool destroyed_ = false;
  Ref<GameObject> view_;
};

class LocalPrimaryAds::Interstitial
    : public IInterstitialAd,
      public std::enable_shared_from_this<LocalPrimaryAds::Interstitial> {
 public:
  explicit Interstitial(LocalPrimaryAds& network) : network_(network) {}

  // An ad is shown at most once.
  bool CanShowAd() const override { return !shown_ && !destroyed_; }

  void Show() override {
    network_.log.Record(network_.engine_.time(), "ShowInterstitial");
    if (destroyed_) return;
    if (shown_ || network_.behaviour.failShow) {
      // A failed show uses the ad up as well: CanShowAd turns false and a further Show fails too,
      // even if failShow has been switched off since.
      shown_ = true;
      network_.engine_.log().Info("Interstitial failed to show (primary)");
      network_.queue_.Post(0, [self = shared_from_this()] {
        if (!self->destroyed_) self->fullScreenFailed.Raise(AdError{4, "Show failed"});
      });
      return;
    }
    shown_ = true;
    // The close button holds the ad weakly, so a view on screen does not extend the ad's life, and
    // a press after the ad is gone does nothing.
    overlay_.Open(ad_views::HouseGameAt(network_.nextHouseGame_++), [weak = weak_from_this()] {
      if (auto self = weak.lock()) self->Close();
    });
  }

  void Destroy() override {
    network_.log.Record(network_.engine_.time(), "DestroyInterstitial");
    destroyed_ = true;
    overlay_.Remove();
  }

  GameObject* view() const { return overlay_.view(); }

 private:
  void Close() {
    // Close is false when no overlay was open, so a second press does not raise fullScreenClosed
    // again.
    if (!overlay_.Close()) return;
    network_.queue_.Post(0, [self = shared_from_this()] {
      if (!self->destroyed_) self->fullScreenClosed.Raise();
    });
  }

  LocalPrimaryAds& network_;
  bool shown_ = false;
  bool destroyed_ = false;
  // Must stay declared after network_, which its initialiser reads.
  ad_views::InterstitialOverlay overlay_{network_.engine_, "primary", "PrimaryInterstitial"};
};

LocalPrimaryAds::LocalPrimaryAds(Engine& engine, AdEventQueue& queue, PrimaryAdsBehaviour b)
    : behaviour(std::move(b)), engine_(engine), queue_(queue) {}

void LocalPrimaryAds::SetRequestConfiguration(const RequestConfiguration& configuration) {
  std::string ids;
  for (const std::string& id : configuration.testDeviceIds) ids += (ids.empty() ? "" : ",") + id;
  log.Record(engine_.time(), "SetRequestConfiguration testDevices=" + ids);
}

void LocalPrimaryAds::RaiseEventsOnMainThread(bool onMainThread) {
  log.Record(engine_.time(),
             std::string("RaiseEventsOnMainThread ") + (onMainThread ? "true" : "false"));
}

void LocalPrimaryAds::Initialize(InitializationCallback done) {
  log.Record(engine_.time(), "Initialize");
  // The adapter states are copied now; later changes to the behaviour do not reach this answer.
  InitializationStatus status{behaviour.adapters};
  queue_.Post(behaviour.responseSeconds,
              [done = std::move(done), status = std::move(status)] { done(status); });
}

AdSize LocalPrimaryAds::AdaptiveBannerSize(int width) {
  log.Record(engine_.time(),
             "AdaptiveBannerSize width=" +
                 (width == AdSize::kFullWidth ? std::string("full") : std::to_string(width)));
  // No wider than the portrait column: a landscape screen shows the banner in its middle, at the
  // height a phone upright gives it.
  const int fullWidth =
      static_cast<int>(std::min(engine_.screen().safeArea.width, kDesignWidth) / behaviour.density);
  const int dp = width == AdSize::kFullWidth ? fullWidth : width;
  // The height is 15% of the width, held between 50 and 90: a width of 360 gives 54, 300 gives 45
  // and is raised to 50, 700 gives 105 and is cut to 90.
  return {dp, std::clamp(static_cast<int>(std::lround(dp * 0.15)), 50, 90)};
}

std::shared_ptr<IBannerView> LocalPrimaryAds::CreateBanner(const std::string& adUnitId, AdSize size,
                                                           AdPosition position) {
  log.Record(engine_.time(),
             "CreateBanner unit=" + adUnitId + " size=" + std::to_string(size.width) + "x" +
                 std::to_string(size.height) +
                 (position == AdPosition::Bottom ? " position=bottom" : " position=top"));
  auto banner = std::make_shared<Banner>(*this, size);
  // The list shares ownership, so a caller that drops its pointer does not take the strip off the
  // screen; Destroy does.
  banners_.push_back(banner);
  return banner;
}

void LocalPrimaryAds::LoadInterstitial(const std::string& adUnitId, const AdRequest& request,
                                       InterstitialLoadCallback done) {
  log.Record(engine_.time(),
             "LoadInterstitial unit=" + adUnitId + " extras=" + FormatExtras(request.extras));
  const bool fail = behaviour.failInterstitialLoad;
  queue_.Post(behaviour.loadSeconds, [this, fail, done = std::move(done)] {
    if (fail) {
      done(nullptr, AdError{3, "No fill"});
      return;
    }
    // The ad is created only once its load has succeeded, so a failed load adds nothing to the
    // list and passes null with the error.
    auto ad = std::make_shared<Interstitial>(*this);
    // Listed before done runs, so an ad shown from within the callback is already found by
    // VisibleInterstitial.
    interstitials_.push_back(ad);
    done(ad, std::nullopt);
  });
}

void LocalPrimaryAds::OpenAdInspector(InspectorClosedCallback closed) {
  log.Record(engine_.time(), "OpenAdInspector");
  // There is nothing to inspect in the house network: the inspector closes at once.
  queue_.Post(0, [closed = std::move(closed)] { closed(std::nullopt); });
}

std::vector<GameObject*> LocalPrimaryAds::VisibleBanners() const {
  return ad_views::VisibleViews(banners_);
}

GameObject* LocalPrimaryAds::VisibleInterstitial() const {
  return ad_views::FirstVisibleView(interstitials_);
}
