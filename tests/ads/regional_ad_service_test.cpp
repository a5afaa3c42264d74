// The regional network component: banner size, retries, the interstitial cycle and the return
// from a tapped banner.

#include "AdsFixture.h"

#include "services/ads/AdViews.h"

namespace {

// Gaps between successive calls at `times`.
std::vector<double> Gaps(const std::vector<double>& times) {
  // N times give N - 1 gaps, for example {1, 10.5, 20} gives {9.5, 9.5}. Fewer than two times give
  // no gaps, and a loop over them would check nothing, so callers first assert how many calls
  // there were.
  std::vector<double> gaps;
  for (size_t i = 1; i < times.size(); ++i) gaps.push_back(times[i] - times[i - 1]);
  return gaps;
}

// Timed calls land on frame boundaries.
constexpr double kFrameSlack = 0.05;

TEST_F(AdsTest, FailingBannersAreRetriedEightSecondsAfterEachFailure) {
  // The primary banner must fail as well here: the regional requests then repeat while the primary
  // network still gets its single one.
  Set("ads.fake.failBannerLoad", "true");
  Set("ads.fake.failRegionalBannerLoad", "true");
  Launch();
  // Four requests span three gaps, which is 24 s of waiting plus three load times; 40 s leaves 16
  // s for those loads and the start.
  rt.StepFor(40);

  const auto requests = regional().log.TimesOf("CreateBanner");
  ASSERT_GE(requests.size(), 4u);
  // Each request fails one load time later, and the retry follows 8 s after the failure.
  for (double gap : Gaps(requests)) EXPECT_NEAR(gap, kLoadSeconds + 8, kFrameSlack);
  // Strict alternation means that a failed banner is destroyed before the next is created, so two
  // never exist at once.
  const auto lifecycle = regional().log.Filter({"CreateBanner", "DestroyBanner"});
  for (size_t i = 0; i < lifecycle.size(); ++i)
    EXPECT_TRUE(lifecycle[i].starts_with(i % 2 == 0 ? "CreateBanner" : "DestroyBanner"))
        << i << ": " << lifecycle[i];
  EXPECT_TRUE(regional().VisibleBanners().empty());
  EXPECT_EQ(primary().log.Count("CreateBanner"), 1);  // the primary banner is not retried
}

TEST_F(AdsTest, FailingRegionalInterstitialIsRetriedEveryTenSeconds) {
  rt.device().language = "Russian";
  Set("ads.fake.failRegionalInterstitialLoad", "true");
  Launch();
  rt.StepFor(25);
  ads().ShowInterstitialAd();  // requested already: shows nothing, asks for nothing
  rt.StepFor(20);

  // The two steps add up to 45 s, enough for three gaps of 10 s plus their loads. The call to
  // ShowInterstitialAd between them must not shift any gap.
  const auto requests = regional().log.TimesOf("LoadInterstitial");
  ASSERT_GE(requests.size(), 4u);
  for (double gap : Gaps(requests)) EXPECT_NEAR(gap, kLoadSeconds + 10, kFrameSlack);
  EXPECT_TRUE(RegionalAdService::RequestedInterstitial());
  EXPECT_EQ(regional().VisibleInterstitial(), nullptr);
  EXPECT_EQ(regional().log.Count("ShowInterstitial"), 0);

  // The switch is changed on the running fake, without a new launch, so the retry loop itself has
  // to recover and have an interstitial ready.
  regional().behaviour.failInterstitialLoad = false;
  rt.StepFor(12);
  ads().ShowInterstitialAd();
  rt.Step();
  EXPECT_NE(regional().VisibleInterstitial(), nullptr);
}

// One row: the safe area's width as given, the whole pixels expected to reach the conversion, and
// the dp expected back.
struct SafeAreaCase {
  float width;
  int pixels;
  int dp;
};
// GoogleTest finds this by argument lookup and prints a failing case with it instead of the raw
// bytes of the struct.
void PrintTo(const SafeAreaCase& c, std::ostream* os) {
  *os << "width " << c.width;
}

class SafeAreaWidth : public AdsTest, public ::testing::WithParamInterface<SafeAreaCase> {};

TEST_P(SafeAreaWidth, IsTruncatedBeforeConversion) {
  const SafeAreaCase& c = GetParam();
  // An empty log at this point lets the test compare the complete list of calls below, not just
  // search it.
  rt.settings().SetInt("ads", 1);  // nothing is requested at start
  ScreenInfo screen;
  screen.safeArea = {0, 0, c.width, 1800};
  rt.engine().SetScreen(screen);
  LaunchAndSettle();
  RegionalAdService::instance->RequestRegionalBanner();

  const std::string dp = std::to_string(c.dp);
  // The order matters as well as the values: the size is computed from the converted width, and
  // the banner is created with that size before it is loaded.
  EXPECT_EQ(regional().log.calls(),
            (std::vector<std::string>{
                "PixelsToDp " + std::to_string(c.pixels) + " -> " + dp,
                "InlineBannerSize width=" + dp + " maxHeight=90",
                "CreateBanner unit=regional-banner-unit size=" + dp + "x90 position=bottomCenter",
                "LoadBanner"}));
}

// The expected values correspond to three pixels per dp. 1079.9 becomes 1079, and 1079 / 3 =
// 359.67 becomes 359; rounding up to 1080 first would give 360, one dp more than fits.
INSTANTIATE_TEST_SUITE_P(Widths, SafeAreaWidth,
                         ::testing::Values(SafeAreaCase{1079.9f, 1079, 359},
                                           SafeAreaCase{1080.0f, 1080, 360},
                                           SafeAreaCase{720.5f, 720, 240}));

TEST_F(AdsTest, RegionalBannerShowsOnlyOnceLoadedAndIsReplacedAfterTheReturnFromIt) {
  rt.device().language = "Russian";
  Launch();
  // Half a second is still inside the load time, and the further second takes the total to 1.5 s,
  // past its end.
  rt.StepFor(0.5f);
  EXPECT_TRUE(regional().VisibleBanners().empty());
  rt.StepFor(1);
  ASSERT_EQ(regional().VisibleBanners().size(), 1u);

  GameObject* strip = regional().VisibleBanners()[0]->FindChild("Strip");
  ASSERT_NE(strip, nullptr);
  rt.TapObject(*strip);
  rt.StepFor(1.5f);  // away from the app and back
  // The three entries are the first banner's creation, its destruction and the creation of its
  // replacement. The replacement is still loading, so nothing is visible until another load time
  // has passed.
  EXPECT_EQ(regional().log.Filter({"CreateBanner", "DestroyBanner"}).size(), 3u);
  EXPECT_TRUE(regional().VisibleBanners().empty());
  rt.StepFor(kLoadSeconds);
  EXPECT_EQ(regional().VisibleBanners().size(), 1u);
}

TEST_F(AdsTest, DismissedRegionalInterstitialIsReplacedAtOnce) {
  rt.device().language = "Russian";
  LaunchAndSettle();
  RegionalAdService& service = *RegionalAdService::instance;
  ads().ShowInterstitialAd();
  rt.Step();
  GameObject* overlay = regional().VisibleInterstitial();
  ASSERT_NE(overlay, nullptr);
  EXPECT_TRUE(rt.log().Contains("Interstitial shown (regional): "));

  rt.TapObject(ad_views::FindButton(*overlay, "Close")->gameObject());
  rt.StepFor(0.1f);
  EXPECT_TRUE(rt.log().Contains("Interstitial closed (regional)"));
  EXPECT_EQ(service.interstitial, nullptr);
  EXPECT_EQ(regional().log.Count("DestroyInterstitial"), 1);
  // One load comes from the launch and the second from the dismissal.
  EXPECT_EQ(regional().log.Count("LoadInterstitial"), 2);

  // A show request during loading must neither display anything nor start another load, so the
  // count stays at 2.
  service.ShowRegionalInterstitial();  // before the new one loaded
  rt.Step();
  EXPECT_EQ(regional().VisibleInterstitial(), nullptr);
  EXPECT_EQ(regional().log.Count("LoadInterstitial"), 2);

  rt.StepFor(kLoadSeconds);
  service.ShowRegionalInterstitial();
  rt.Step();
  EXPECT_NE(regional().VisibleInterstitial(), nullptr);
}

TEST_F(AdsTest, RegionalInterstitialThatFailsToShowIsReplaced) {
  rt.device().language = "Russian";
  Set("ads.fake.failRegionalShow", "true");
  LaunchAndSettle();
  ads().ShowInterstitialAd();
  rt.StepFor(0.1f);
  EXPECT_EQ(regional().VisibleInterstitial(), nullptr);
  EXPECT_EQ(RegionalAdService::instance->interstitial, nullptr);
  // Three entries: the load at launch, the destruction after the failed show and the load of the
  // replacement.
  EXPECT_EQ(regional().log.Filter({"DestroyInterstitial", "LoadInterstitial"}).size(), 3u);
}

TEST_F(AdsTest, LastRegionalCopyBecomesTheInstance) {
  rt.device().language = "Russian";
  LaunchAndSettle();
  // Without this check the final expectation would also hold if no request had ever been made.
  ASSERT_TRUE(RegionalAdService::RequestedInterstitial());
  ASSERT_TRUE(rt.LoadScene(kAdsScene, "Next"));
  rt.Step();
  ASSERT_TRUE(RegionalAdService::instance);
  // The new copy was never asked for an interstitial.
  EXPECT_FALSE(RegionalAdService::RequestedInterstitial());
}

}  // namespace
