// ShowInterstitialAd routing, the primary interstitial cycle and the failure rows of the
// primary network.

#include "AdsFixture.h"

#include "services/ads/AdViews.h"

namespace {

// Says when the "ads" setting is written: before the launch, so the start decision sees it, or
// after the settling time, when an ad may already be loaded.
enum class AdsKey { None, AtStart, SetDuringRun };

struct RouteCase {
  const char* name;
  const char* language;
  AdsKey adsKey;
  float settleSeconds;  // game time between the launch and the request
  bool primaryShown;
  bool regionalShown;
  int regionalRequestsStarted;
};
void PrintTo(const RouteCase& c, std::ostream* os) {
  *os << c.name;
}

// With loads taking one second, 3 s of settling leaves an ad ready, while 0.2 s and 0.5 s end
// before the load is done.
const RouteCase kRouteCases[] = {
    {"RussianRequestedAndLoadedShowsRegional", "Russian", AdsKey::None, 3, false, true, 0},
    {"RussianRequestedStillLoadingShowsNothing", "Russian", AdsKey::None, 0.2f, false, false, 0},
    // A player for whom ads are off sees none and asks for none, in every region.
    {"RussianWithAdsKeyRequestsNothing", "Russian", AdsKey::AtStart, 3, false, false, 0},
    {"RussianAdsKeySetDuringRunShowsNothingThoughLoaded", "Russian", AdsKey::SetDuringRun, 3, false,
     false, 0},
    {"AdsKeyAtStartShowsNothing", "English", AdsKey::AtStart, 3, false, false, 0},
    {"AdsKeySetDuringRunShowsNothingThoughLoaded", "English", AdsKey::SetDuringRun, 3, false, false,
     0},
    {"PrimaryLoadedIsShown", "English", AdsKey::None, 3, true, false, 0},
    {"PrimaryStillLoadingShowsNothing", "English", AdsKey::None, 0.5f, false, false, 0},
};

class Routing : public AdsTest, public ::testing::WithParamInterface<RouteCase> {};

TEST_P(Routing, SendsTheRequestToTheNetworkOfTheDevice) {
  const RouteCase& c = GetParam();
  rt.device().language = c.language;
  if (c.adsKey == AdsKey::AtStart) rt.settings().SetInt("ads", 1);
  Launch();
  rt.StepFor(c.settleSeconds);
  if (c.adsKey == AdsKey::SetDuringRun) rt.settings().SetInt("ads", 1);
  // Taken after settling, so the loads of the start drop out of the comparisons below.
  const int primaryLoads = primary().log.Count("LoadInterstitial");
  const int regionalLoads = regional().log.Count("LoadInterstitial");

  ads().ShowInterstitialAd();
  // Long enough for an overlay to appear, but too short for an ad that was still loading to turn
  // up here.
  rt.StepFor(0.1f);

  EXPECT_EQ(primary().VisibleInterstitial() != nullptr, c.primaryShown);
  EXPECT_EQ(regional().VisibleInterstitial() != nullptr, c.regionalShown);
  EXPECT_EQ(primary().log.Count("LoadInterstitial"), primaryLoads);  // never loads here
  EXPECT_EQ(regional().log.Count("LoadInterstitial") - regionalLoads, c.regionalRequestsStarted);
}

INSTANTIATE_TEST_SUITE_P(Rows, Routing, ::testing::ValuesIn(kRouteCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(AdsTest, RussianWithAdsKeyNeverRequestsOrShowsARegionalInterstitial) {
  rt.device().language = "Russian";
  rt.settings().SetInt("ads", 1);
  LaunchAndSettle();
  for (int i = 0; i < 3; ++i) {
    ads().ShowInterstitialAd();
    // Each round lasts 1.2 s, longer than a load, so a load wrongly started by one request would
    // be ready for the next.
    rt.StepFor(kLoadSeconds + 0.2f);
  }
  EXPECT_EQ(regional().VisibleInterstitial(), nullptr);
  EXPECT_FALSE(RegionalAdService::RequestedInterstitial());
  EXPECT_EQ(regional().log.Count("LoadInterstitial"), 0);
}

TEST_F(AdsTest, ShowsBeforeTheFirstLoadShowNothingAndStartNoLoad) {
  Launch();
  // Half a second in, the one-second load is still running. Neither request may be remembered: no
  // overlay appears when the load ends.
  rt.StepFor(0.5f);
  ads().ShowInterstitialAd();
  ads().ShowInterstitialAd();
  rt.StepFor(3);
  EXPECT_EQ(primary().VisibleInterstitial(), nullptr);
  EXPECT_EQ(primary().log.Count("LoadInterstitial"), 1);
  EXPECT_EQ(primary().log.Count("ShowInterstitial"), 0);
  EXPECT_NE(ads().interstitialAd, nullptr);  // the load itself still completes
}

TEST_F(AdsTest, AfterClosingTheNextShowWaitsForTheReload) {
  LaunchAndSettle();
  ads().ShowInterstitialAd();
  rt.Step();
  GameObject* overlay = primary().VisibleInterstitial();
  ASSERT_NE(overlay, nullptr);
  EXPECT_TRUE(rt.log().Contains("Interstitial shown (primary): "));

  rt.TapObject(ad_views::FindButton(*overlay, "Close")->gameObject());
  rt.StepFor(0.1f);
  EXPECT_EQ(primary().VisibleInterstitial(), nullptr);
  EXPECT_TRUE(rt.log().Contains("Interstitial closed (primary)"));
  // The old ad is destroyed before its replacement is requested, and the log order proves it.
  EXPECT_EQ(primary().log.Filter({"DestroyInterstitial", "LoadInterstitial"}),
            (std::vector<std::string>{
                "LoadInterstitial unit=primary-interstitial-unit extras={}", "DestroyInterstitial",
                "LoadInterstitial unit=primary-interstitial-unit extras={}"}));
  EXPECT_EQ(ads().interstitialAd, nullptr);

  // The reload has run for only about 0.1 s of its one second, so this request has nothing to show
  // and must not start a second load.
  ads().ShowInterstitialAd();
  rt.Step();
  EXPECT_EQ(primary().VisibleInterstitial(), nullptr);

  rt.StepFor(kLoadSeconds);
  ads().ShowInterstitialAd();
  rt.Step();
  EXPECT_NE(primary().VisibleInterstitial(), nullptr);
  // The start and the first close account for both; the ad now on screen has not been closed, so
  // no third load has begun.
  EXPECT_EQ(primary().log.Count("LoadInterstitial"), 2);
}

TEST_F(AdsTest, InterstitialOverlayTakesEveryTapUntilClosed) {
  LaunchAndSettle(R"({"objects": [
    {"name": "RegionalAds", "components": [{"type": "RegionalAdService"}]},
    {"name": "Ads", "components": [{"type": "AdService"}]},
    {"name": "UI", "components": [{"type": "Canvas"}], "children": [
      {"name": "Play", "size": [400, 400], "components": [{"type": "Image"}, {"type": "Button"}]}
    ]}
  ]})");
  GameObject* play = rt.engine().Find("UI/Play");
  ASSERT_NE(play, nullptr);
  int clicks = 0;
  play->GetComponent<Button>()->AddListener([&clicks] { ++clicks; });
  // This first tap proves that the button can be reached, so a count that stays at 1 later is the
  // overlay's doing.
  rt.TapObject(*play);
  ASSERT_EQ(clicks, 1);

  ads().ShowInterstitialAd();
  rt.Step();
  GameObject* overlay = primary().VisibleInterstitial();
  ASSERT_NE(overlay, nullptr);
  rt.TapObject(*play);
  EXPECT_EQ(clicks, 1);

  rt.TapObject(ad_views::FindButton(*overlay, "Close")->gameObject());
  rt.Step();
  rt.TapObject(*play);
  EXPECT_EQ(clicks, 2);
}

TEST_F(AdsTest, FailedShowReloadsAtOnce) {
  Set("ads.fake.failShow", "true");
  LaunchAndSettle();
  ads().ShowInterstitialAd();
  rt.StepFor(0.1f);
  EXPECT_EQ(primary().VisibleInterstitial(), nullptr);
  // The first load, the destroy of the ad that could not be shown, and the reload, which came
  // without the 8 s retry delay.
  EXPECT_EQ(primary().log.Filter({"DestroyInterstitial", "LoadInterstitial"}).size(), 3u);
  EXPECT_TRUE(Warnings().empty());
}

TEST_F(AdsTest, FailedInterstitialLoadsAreRetriedWithAGrowingDelayThatASuccessResets) {
  Set("ads.fake.failInterstitialLoad", "true");
  LaunchAndSettle();
  // Seven failures: retries 8, 16, 32, 64, 120 and 120 s after each failed load.
  rt.StepFor(8 + 16 + 32 + 64 + 120 + 120 + 7 * kLoadSeconds + 0.5f);
  std::vector<double> loads = primary().log.TimesOf("LoadInterstitial");
  // The gaps add up to 9 + 17 + 33 + 65 + 121 + 121 = 366 s, and the run so far is 370.5 s. The
  // eighth load would follow another 121 s after the seventh.
  ASSERT_EQ(loads.size(), 7u);
  const double expected[] = {8, 16, 32, 64, 120, 120};
  // A retry delay runs from the failure, which comes one second after its load, so the first two
  // loads lie 8 + 1 = 9 s apart. The delay doubles up to 120 s, where another doubling would give
  // 128.
  for (size_t i = 0; i < std::size(expected); ++i)
    EXPECT_NEAR(loads[i + 1] - loads[i], expected[i] + kLoadSeconds, 0.05) << i;
  EXPECT_EQ(ads().interstitialAd, nullptr);

  // The next retry loads; once shown and closed, a failing reload waits the first delay again.
  primary().behaviour.failInterstitialLoad = false;
  rt.StepFor(120 + kLoadSeconds + 0.5f);
  ASSERT_NE(ads().interstitialAd, nullptr);
  ads().ShowInterstitialAd();
  rt.Step();
  ASSERT_NE(primary().VisibleInterstitial(), nullptr);
  // Has to be set before the close, as closing starts the reload that should fail.
  primary().behaviour.failInterstitialLoad = true;
  rt.TapObject(ad_views::FindButton(*primary().VisibleInterstitial(), "Close")->gameObject());
  rt.StepFor(kLoadSeconds + 8 + 0.5f);
  loads = primary().log.TimesOf("LoadInterstitial");
  // Seven failed loads, the one that succeeded, the reload after the close and its retry.
  ASSERT_EQ(loads.size(), 10u);
  // Had the success not reset the delay, this gap would be about 121 s instead of 9.
  EXPECT_NEAR(loads[9] - loads[8], 8 + kLoadSeconds, 0.05);
  EXPECT_TRUE(Warnings().empty());
}

class FrequencyCap : public AdsTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(FrequencyCap, NoInterstitialWithinTheCapOfTheEndOfTheLastOneShown) {
  {
    const char* language = GetParam();
    rt.device().language = language;
    Set("ads.interstitialMinSeconds", "60");
    LaunchAndSettle();
    auto visible = [&] {
      return std::string(language) == "Russian" ? regional().VisibleInterstitial()
                                                : primary().VisibleInterstitial();
    };
    ads().ShowInterstitialAd();
    rt.Step();
    ASSERT_NE(visible(), nullptr);
    rt.StepFor(20);  // the player looks at it for a while: the cap counts from its end
    rt.TapObject(ad_views::FindButton(*visible(), "Close")->gameObject());
    // The one-second reload is long over by then, so an ad is ready again and the cap is all that
    // holds it back.
    rt.StepFor(59);
    ads().ShowInterstitialAd();
    rt.Step();
    EXPECT_EQ(visible(), nullptr) << "59 s after the end";
    // The log line separates a request stopped by the cap from one that found no ad.
    EXPECT_TRUE(rt.log().Contains("Interstitial skipped: the last one ended 59 s ago"));
    // Takes the time since the close from 59 s to just over 60 s.
    rt.StepFor(1.1f);
    ads().ShowInterstitialAd();
    rt.Step();
    EXPECT_NE(visible(), nullptr) << "60 s after the end";
  }
}

INSTANTIATE_TEST_SUITE_P(OnEveryNetwork, FrequencyCap, ::testing::Values("English", "Russian"));

// A cap beyond an hour (or below nothing) is a slip of the configuration, not a wish for no
// interstitials at all: it counts as unset.
class CapOutOfRange : public AdsTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(CapOutOfRange, CountsAsNoCap) {
  Set("ads.interstitialMinSeconds", GetParam());
  LaunchAndSettle();
  EXPECT_EQ(ads().interstitialMinSeconds, 0);
  ads().ShowInterstitialAd();
  rt.Step();
  ASSERT_NE(primary().VisibleInterstitial(), nullptr);
  rt.TapObject(ad_views::FindButton(*primary().VisibleInterstitial(), "Close")->gameObject());
  // The next request comes about 1.5 s after the close: late enough for the reload, and early
  // enough that a huge cap still in force would block it.
  rt.StepFor(kLoadSeconds + 0.5f);
  ads().ShowInterstitialAd();
  rt.Step();
  EXPECT_NE(primary().VisibleInterstitial(), nullptr);
}

INSTANTIATE_TEST_SUITE_P(TooLargeOrBelowZero, CapOutOfRange, ::testing::Values("1e300", "-5"));

TEST_F(AdsTest, FailedPrimaryBannerHandsOverToTheRegionalBanner) {
  Set("ads.fake.failBannerLoad", "true");
  LaunchAndSettle();
  EXPECT_TRUE(primary().VisibleBanners().empty());
  EXPECT_NE(ads().bannerView, nullptr);  // the failed banner stays until destroyed
  EXPECT_EQ(regional().log.Count("CreateBanner"), 1);
  EXPECT_EQ(regional().VisibleBanners().size(), 1u);
  // Only the banner is handed over: the interstitial stays with the primary network.
  EXPECT_EQ(regional().log.Count("LoadInterstitial"), 0);
}

// Operations that screen controls of the scene data can call by name.
struct BindingCase {
  const char* method;
  const char* arg;  // or null
};
void PrintTo(const BindingCase& c, std::ostream* os) {
  *os << c.method;
}

class SceneBindings : public AdsTest, public ::testing::WithParamInterface<BindingCase> {};

TEST_P(SceneBindings, ReachTheService) {
  const BindingCase& c = GetParam();
  // Builds for example {"target": "Ads", "method": "LoadAdInspector"}, with an arg entry added
  // only when the row has one. Nothing is escaped, so a row must not hold quotes or backslashes.
  std::string binding = std::string(R"({"target": "Ads", "method": ")") + c.method + "\"";
  if (c.arg) binding += std::string(R"(, "arg": ")") + c.arg + "\"";
  binding += "}";
  LaunchAndSettle(R"({"objects": [
    {"name": "RegionalAds", "components": [{"type": "RegionalAdService"}]},
    {"name": "Ads", "components": [{"type": "AdService"}]},
    {"name": "Debug", "components": [{"type": "Button", "onClick": [)" +
                  binding + "]}]}]}");
  // Checked before the click, so an error from loading the scene or its binding is not mistaken
  // for one of the operation.
  ASSERT_TRUE(rt.log().Texts(LogLevel::Error).empty());
  rt.engine().Find("Debug")->GetComponent<Button>()->Click();
  rt.Step();

  // A std::string makes the comparisons below compare text; two plain character pointers would
  // compare addresses.
  const std::string method = c.method;
  if (method == "OpenUrl") {
    EXPECT_EQ(rt.device().openedUrls, std::vector<std::string>{c.arg});
  }
  if (method == "LoadAdInspector") {
    EXPECT_EQ(primary().log.Count("OpenAdInspector"), 1);
  }
  if (method == "DestroyInterstitialAd") {
    EXPECT_EQ(ads().interstitialAd, nullptr);
    EXPECT_EQ(primary().log.Count("DestroyInterstitial"), 1);
  }
  if (method == "DestroyBannerAd") {
    EXPECT_EQ(ads().bannerView, nullptr);
    EXPECT_TRUE(primary().VisibleBanners().empty());
  }
}

// A new operation needs its own branch above, or its row checks only that nothing logs an error.
INSTANTIATE_TEST_SUITE_P(Operations, SceneBindings,
                         ::testing::Values(BindingCase{"OpenUrl", "https://example.org/house"},
                                           BindingCase{"LoadAdInspector", nullptr},
                                           BindingCase{"DestroyInterstitialAd", nullptr},
                                           BindingCase{"DestroyBannerAd", nullptr}),
                         [](const auto& info) { return std::string(info.param.method); });

}  // namespace
