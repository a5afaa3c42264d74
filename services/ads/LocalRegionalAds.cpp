/*
 * Plays the regional network, where loading and showing are separate steps for both kinds of ad. A
 * banner loads, then waits for Show to build its strip; a loader delivers a new interstitial with
 * each successful load, and that waits for its own Show. Events are posted to the shared queue,
 * and ads drop theirs if they have been destroyed by the time of delivery. The network's lists
 * keep banners, loaders and interstitials alive, and both kinds of ad advance the same house game
 * counter.
 */
#include "services/ads/LocalRegionalAds.h"

#include <algorithm>
#include <utility>

#include "services/ads/AdEventQueue.h"
#include "services/ads/FakeAdRanges.h"
#include "services/ads/AdViews.h"

RegionalAdsBehaviour RegionalAdsBehaviour::FromConfig(const IConfig& config) {
  // The failure switches have keys of their own, so this network can fail while the primary one
  // works; load time and density come from the same keys as the primary's.
  RegionalAdsBehaviour b;
  b.failBannerLoad = config.GetBool("ads.fake.failRegionalBannerLoad", false);
  b.failInterstitialLoad = config.GetBool("ads.fake.failRegionalInterstitialLoad", false);
  b.failShow = config.GetBool("ads.fake.failRegionalShow", false);
  b.loadSeconds =
      static_cast<float>(config.GetNumber("ads.fake.loadSeconds", b.loadSeconds, kFakeAdSeconds));
  b.density = static_cast<float>(config.GetNumber("ads.fake.density", b.density, kScreenDensities));
  // PixelsToDp divides by the density, so zero must not get through.
  if (b.density <= 0) b.density = 3.0f;
  return b;
}

class LocalRegionalAds::Banner : public IRegionalBanner,
                                 public std::enable_shared_from_this<LocalRegionalAds::Banner> {
 public:
  Banner(LocalRegionalAds& network, RegionalBannerSize size) : network_(network), size_(size) {}

  void LoadAd(const RegionalAdRequest&) override {
    network_.log.Record(network_.engine_.time(), "LoadBanner");
    // Read now, so the result follows the behaviour at the time of the request, not at the end of
    // the wait.
    const bool fail = network_.behaviour.failBannerLoad;
    network_.queue_.Post(network_.behaviour.loadSeconds, [self = shared_from_this(), fail] {
      if (self->destroyed_) return;
      if (fail) {
        self->failedToLoad.Raise(RegionalAdError{3, "No fill"});
        return;
      }
      // Set before the event, so a handler of loaded can call Show at once and get its strip.
      self->loaded_ = true;
      self->loaded.Raise();
    });
  }

  void Show() override {
    network_.log.Record(network_.engine_.time(), "ShowBanner");
    // Showing too early, after Destroy or twice has no effect beyond the log entry. As an existing
    // strip is kept, a reload does not change the game on screen.
    if (destroyed_ || !loaded_ || view_) return;
    const float density = network_.behaviour.density;
    // maxHeight is an upper bound and the strip is at most 50 units high before scaling: a
    // maxHeight of 60 at density 3 gives 150, one of 40 gives 120.
    const float height = static_cast<float>(std::min(size_.maxHeight, 50)) * density;
    view_ = ad_views::BuildBanner(
        network_.engine_, "RegionalBanner", {static_cast<float>(size_.width) * density, height},
        ad_views::HouseGameAt(network_.nextHouseGame_++), [weak = weak_from_this()] {
          if (auto self = weak.lock()) self->Tapped();
        });
    // Posted only when a strip was really built, so a repeated Show reports no second impression.
    network_.queue_.Post(0, [self = shared_from_this()] {
      if (!self->destroyed_) self->impression.Raise(RegionalImpressionData{"{\"house\":true}"});
    });
  }

  void Destroy() override {
    network_.log.Record(network_.engine_.time(), "DestroyBanner");
    destroyed_ = true;
    ad_views::RemoveView(network_.engine_, view_);
  }

  GameObject* view() const { return view_.get(); }

 private:
  // Plays a visit to the store with two posts: the click and the leaving at once, the return after
  // awaySeconds. The return follows that delay alone and does not detect the player coming back.
  // Each post checks destroyed_ for itself, as the banner may be destroyed in between.
  void Tapped() {
    network_.engine_.log().Info("Regional banner tapped");
    auto self = shared_from_this();
    network_.queue_.Post(0, [self] {
      if (self->destroyed_) return;
      self->clicked.Raise();
      self->leftApplication.Raise();
    });
    network_.queue_.Post(network_.behaviour.awaySeconds, [self] {
      if (!self->destroyed_) self->returnedToApplication.Raise();
    });
  }

  LocalRegionalAds& network_;
  RegionalBannerSize size_;
  bool loaded_ = false;
  bool destroyed_ = false;
  Ref<GameObject> view_;
};

class LocalRegionalAds::Interstitial
    : public IRegionalInterstitial,
      public std::enable_shared_from_this<LocalRegionalAds::Interstitial> {
 public:
  explicit Interstitial(LocalRegionalAds& network) : network_(network) {}

  void Show() override {
    network_.log.Record(network_.engine_.time(), "ShowInterstitial");
    // A second Show while the overlay is up is ignored without an event; one made after it has
    // closed goes on and fails below.
    if (destroyed_ || overlay_.view()) return;
    auto self = shared_from_this();
    // A forced failure leaves shown_ false, so the same ad can still be shown once failShow is
    // switched off.
    if (shown_ || network_.behaviour.failShow) {
      network_.engine_.log().Info("Interstitial failed to show (regional)");
      network_.queue_.Post(0, [self] {
        if (!self->destroyed_) self->failedToShow.Raise(RegionalAdError{4, "Show failed"});
      });
      return;
    }
    shown_ = true;
    // Held weakly here, unlike in the posts to the queue, so the overlay's button does not keep
    // the ad alive.
    overlay_.Open(ad_views::HouseGameAt(network_.nextHouseGame_++), [weak = weak_from_this()] {
      if (auto live = weak.lock()) live->Close();
    });
    // The shown event is raised before the impression, both in one delivery and after the overlay
    // has been opened.
    network_.queue_.Post(0, [self] {
      if (self->destroyed_) return;
      self->shown.Raise();
      self->impression.Raise(RegionalImpressionData{"{\"house\":true}"});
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
    // Goes on only if this call took an overlay down, so one showing gives one dismissed event.
    if (!overlay_.Close()) return;
    network_.queue_.Post(0, [self = shared_from_this()] {
      if (!self->destroyed_) self->dismissed.Raise();
    });
  }

  LocalRegionalAds& network_;
  bool shown_ = false;
  bool destroyed_ = false;
  // Its initialiser uses network_, so it has to be declared below it.
  ad_views::InterstitialOverlay overlay_{network_.engine_, "regional", "RegionalInterstitial"};
};

class LocalRegionalAds::Loader : public IRegionalInterstitialLoader,
                                 public std::enable_shared_from_this<LocalRegionalAds::Loader> {
 public:
  explicit Loader(LocalRegionalAds& network) : network_(network) {}

  void LoadAd(const RegionalAdRequestConfiguration& configuration) override {
    network_.log.Record(network_.engine_.time(),
                        "LoadInterstitial unit=" + configuration.adUnitId());
    const bool fail = network_.behaviour.failInterstitialLoad;
    // Holding the loader keeps its events and its network reference valid until the load ends.
    // Several loads may be under way at once, and each delivers its own result.
    network_.queue_.Post(network_.behaviour.loadSeconds, [self = shared_from_this(), fail] {
      if (fail) {
        self->failedToLoad.Raise(RegionalAdError{3, "No fill"});
        return;
      }
      auto ad = std::make_shared<Interstitial>(self->network_);
      // Added before loaded is raised, so a handler that shows the ad at once leaves it visible to
      // VisibleInterstitial.
      self->network_.interstitials_.push_back(ad);
      self->loaded.Raise(ad);
    });
  }

 private:
  LocalRegionalAds& network_;
};

LocalRegionalAds::LocalRegionalAds(Engine& engine, AdEventQueue& queue, RegionalAdsBehaviour b)
    : behaviour(std::move(b)), engine_(engine), queue_(queue) {}

int LocalRegionalAds::PixelsToDp(int pixels) const {
  // The cast drops the fraction: at density 3, 1080 pixels give 360 and 1000 give 333, so the
  // result does not exceed the true width.
  const int dp = static_cast<int>(static_cast<float>(pixels) / behaviour.density);
  log.Record(engine_.time(), "PixelsToDp " + std::to_string(pixels) + " -> " + std::to_string(dp));
  return dp;
}

RegionalBannerSize LocalRegionalAds::InlineBannerSize(int width, int maxHeight) const {
  log.Record(engine_.time(), "InlineBannerSize width=" + std::to_string(width) +
                                 " maxHeight=" + std::to_string(maxHeight));
  // The limit is passed on unchanged; the banner's Show applies the cap of 50, so a size of 360 x
  // 60 is logged as such but drawn 50 high.
  return {width, maxHeight};
}

std::shared_ptr<IRegionalBanner> LocalRegionalAds::CreateBanner(const std::string& adUnitId,
                                                                RegionalBannerSize size,
                                                                RegionalBannerPosition position) {
  log.Record(engine_.time(),
             "CreateBanner unit=" + adUnitId + " size=" + std::to_string(size.width) + "x" +
                 std::to_string(size.maxHeight) +
                 (position == RegionalBannerPosition::BottomCenter ? " position=bottomCenter"
                                                                   : " position=topCenter"));
  // Nothing is on screen yet: the caller has to load the banner, then show it.
  auto banner = std::make_shared<Banner>(*this, size);
  banners_.push_back(banner);
  return banner;
}

std::shared_ptr<IRegionalInterstitialLoader> LocalRegionalAds::CreateInterstitialLoader() {
  log.Record(engine_.time(), "CreateInterstitialLoader");
  auto loader = std::make_shared<Loader>(*this);
  loaders_.push_back(loader);
  return loader;
}

std::vector<GameObject*> LocalRegionalAds::VisibleBanners() const {
  return ad_views::VisibleViews(banners_);
}

GameObject* LocalRegionalAds::VisibleInterstitial() const {
  // Interstitials are searched in the order their loads ended, and those not shown or already
  // closed are passed over; null means none is up.
  return ad_views::FirstVisibleView(interstitials_);
}
