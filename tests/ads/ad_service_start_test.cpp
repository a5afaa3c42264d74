// The start decision, the singleton rule and a missing regional component.

#include "AdsFixture.h"

namespace {

struct StartCase {
  const char* name;
  const char* language;
  bool adsKey;
  bool primaryPath;   // consent asked, primary SDK initialised, primary banner shown
  bool regionalPath;  // regional banner and interstitial requested, regional banner shown
};
void PrintTo(const StartCase& c, std::ostream* os) {
  *os << c.name;
}

// The setting is decided first, then the language: the Russian row with the key ends like the
// English one. German stands for the languages outside the regional path.
const StartCase kStartCases[] = {
    {"AdsKeyTurnsEverythingOff", "English", true, false, false},
    {"AdsKeyWinsOverRussian", "Russian", true, false, false},
    {"RussianUsesRegionalOnly", "Russian", false, false, true},
    {"OtherLanguagesAskForConsent", "German", false, true, false},
};

class StartDecision : public AdsTest, public ::testing::WithParamInterface<StartCase> {};

TEST_P(StartDecision, PicksTheNetworksOfTheRun) {
  const StartCase& c = GetParam();
  rt.device().language = c.language;
  // Only the key's presence counts, not its value.
  if (c.adsKey) rt.settings().SetInt("ads", 0);
  LaunchAndSettle();

  EXPECT_EQ(consent().log.Count("UpdateConsentInfo"), c.primaryPath ? 1 : 0);
  EXPECT_EQ(primary().log.Count("Initialize"), c.primaryPath ? 1 : 0);
  EXPECT_EQ(primary().VisibleBanners().size(), c.primaryPath ? 1u : 0u);
  // Stricter than the counts above: on these rows the consent and primary networks may not be
  // called at all, not even for configuration.
  if (!c.primaryPath) {
    EXPECT_TRUE(consent().log.calls().empty());
    EXPECT_TRUE(primary().log.calls().empty());
  }
  EXPECT_EQ(regional().log.Count("CreateBanner"), c.regionalPath ? 1 : 0);
  EXPECT_EQ(regional().log.Count("LoadInterstitial"), c.regionalPath ? 1 : 0);
  EXPECT_EQ(regional().VisibleBanners().size(), c.regionalPath ? 1u : 0u);
  EXPECT_EQ(RegionalAdService::RequestedInterstitial(), c.regionalPath);
  // With the key set the regional network is not called at all; the German row only checks that it
  // gets no banner and no interstitial request.
  if (c.adsKey) {
    EXPECT_TRUE(regional().log.calls().empty());
  }
  // The game's log names each call with its network, so runs of the real game can be checked.
  EXPECT_EQ(rt.log().Contains("Consent SDK: UpdateConsentInfo"), c.primaryPath);
  EXPECT_EQ(rt.log().Contains("Primary ads: Initialize"), c.primaryPath);
  EXPECT_EQ(rt.log().Contains("Regional ads: CreateBanner"), c.regionalPath);
  EXPECT_TRUE(Warnings().empty());
}

INSTANTIATE_TEST_SUITE_P(Rows, StartDecision, ::testing::ValuesIn(kStartCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(AdsTest, SecondCopyRemovesItsOwnObjectAndTheFirstKeepsItsAds) {
  LaunchAndSettle();
  AdService* first = AdService::instance.get();
  ASSERT_NE(first, nullptr);
  // Kept from before the second scene, to prove later that these are the same ads and not equal
  // new ones.
  const auto banner = first->bannerView;
  const auto interstitial = first->interstitialAd;
  ASSERT_TRUE(banner && interstitial);
  // A persistent object outlives a scene change, which is how the first service comes to meet the
  // copy in the next scene.
  EXPECT_TRUE(first->gameObject().persistent());

  ASSERT_TRUE(rt.LoadScene(kAdsScene, "Next"));
  rt.StepFor(3);

  EXPECT_EQ(AdService::instance.get(), first);
  EXPECT_EQ(rt.engine().FindComponents<AdService>().size(), 1u);
  EXPECT_EQ(first->bannerView, banner);
  EXPECT_EQ(first->interstitialAd, interstitial);
  EXPECT_EQ(primary().VisibleBanners().size(), 1u);
  // Still one: the copy went away without asking for consent or starting the SDK again.
  EXPECT_EQ(consent().log.Count("UpdateConsentInfo"), 1);
  EXPECT_EQ(primary().log.Count("Initialize"), 1);
}

// Without the regional component in the scene, its steps are skipped with a warning.
struct MissingRegionalCase {
  const char* name;
  const char* language;
  bool failPrimaryBanner;
  bool showInterstitial;
  const char* warning;
};
void PrintTo(const MissingRegionalCase& c, std::ostream* os) {
  *os << c.name;
}

// The Russian show row also passes the start, so two steps are skipped there, and the row names
// only the warning of the show. In the English row it takes a failed primary banner to reach for
// the regional component.
const MissingRegionalCase kMissingRegionalCases[] = {
    {"RussianStart", "Russian", false, false,
     "RegionalAdService is missing; skipped: StartRegionalAds"},
    {"RussianShow", "Russian", false, true,
     "RegionalAdService is missing; skipped: RequestRegionalInterstitial"},
    {"PrimaryBannerFallback", "English", true, false,
     "RegionalAdService is missing; skipped: RequestRegionalBanner"},
};

class MissingRegional : public AdsTest,
                        public ::testing::WithParamInterface<MissingRegionalCase> {};

TEST_P(MissingRegional, WarnsAndGoesOn) {
  const MissingRegionalCase& c = GetParam();
  rt.device().language = c.language;
  if (c.failPrimaryBanner) Set("ads.fake.failBannerLoad", "true");
  LaunchAndSettle(kAdsSceneWithoutRegional);
  if (c.showInterstitial) ads().ShowInterstitialAd();
  rt.StepFor(1);

  EXPECT_EQ(rt.log().Count(c.warning), 1);
  // The local regional network exists even though its component does not, so an empty log proves
  // that nothing bypassed the component.
  EXPECT_TRUE(regional().log.calls().empty());
}

INSTANTIATE_TEST_SUITE_P(Rows, MissingRegional, ::testing::ValuesIn(kMissingRegionalCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(AdsTest, MissingConfigurationValueIsReported) {
  // Erased before the launch, so the service never sees a value. The fixture fails a test on any
  // logged error, so the report has to come at another level.
  rt.config().values.erase("ads.interstitialAdUnitId");
  LaunchAndSettle();
  EXPECT_EQ(rt.log().Count("AdService: configuration value ads.interstitialAdUnitId is missing"),
            1);
}

}  // namespace
