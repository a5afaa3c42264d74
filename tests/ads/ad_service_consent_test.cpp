// The consent flow: every path ends in one initialisation, and its outcome fixes whether every
// later primary request is personalised.

#include "AdsFixture.h"

#include "services/ads/AdViews.h"

namespace {

struct ConsentCase {
  const char* name;
  std::vector<std::pair<std::string, std::string>> config;
  const char* extras;   // on every banner and interstitial request
  const char* warning;  // a part of the one warning, or null for none
};
// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// ConsentCase; a failed row then prints its name instead of raw bytes.
void PrintTo(const ConsentCase& c, std::ostream* os) {
  *os << c.name;
}

// Only PlayerAccepts yields empty extras, and its empty config relies on the fixture's preset
// answer of accept. A refusal is a normal outcome without a warning, while the three technical
// failures each log one.
const ConsentCase kConsentCases[] = {
    {"RequestThrows",
     {{"ads.fake.consentThrows", "true"}},
     "{npa=1}",
     "consent service unreachable"},
    {"UpdateError",
     {{"ads.fake.consentUpdateFails", "true"}},
     "{npa=1}",
     "consent information could not be updated"},
    {"FormError",
     {{"ads.fake.consentFormFails", "true"}},
     "{npa=1}",
     "consent form could not be loaded"},
    {"PlayerDeclines", {{"ads.fake.consentAnswer", "decline"}}, "{npa=1}", nullptr},
    {"ConsentDoesNotAllowAds", {{"ads.fake.consentDeniesAds", "true"}}, "{npa=1}", nullptr},
    {"PlayerAccepts", {}, "{}", nullptr},
};

class ConsentPaths : public AdsTest, public ::testing::WithParamInterface<ConsentCase> {};

TEST_P(ConsentPaths, FixTheRequestsOfTheWholeRun) {
  const ConsentCase& c = GetParam();
  // The settings have to be in place before the launch, since making the networks reads the
  // configuration.
  for (const auto& [key, value] : c.config) Set(key, value);
  LaunchAndSettle();

  // One showing and its reload, so a later request is checked too.
  ads().ShowInterstitialAd();
  rt.Step();
  GameObject* overlay = primary().VisibleInterstitial();
  ASSERT_NE(overlay, nullptr);
  rt.TapObject(ad_views::FindButton(*overlay, "Close")->gameObject());
  // Two seconds cover the one-second reload that closing starts.
  rt.StepFor(2);

  EXPECT_EQ(primary().log.Count("Initialize"), 1);
  EXPECT_EQ(ads().nonPersonalizedAds, std::string(c.extras) == "{npa=1}");
  const auto requests = primary().log.Filter({"LoadBanner", "LoadInterstitial"});
  // Three requests: the banner, the first interstitial and its reload after the close.
  ASSERT_EQ(requests.size(), 3u);
  for (const std::string& request : requests)
    EXPECT_TRUE(request.ends_with(std::string(" extras=") + c.extras)) << request;

  const auto warnings = Warnings();
  if (c.warning) {
    // Asserted rather than expected, because the next line indexes the first warning.
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find(c.warning), std::string::npos) << warnings[0];
  } else {
    EXPECT_TRUE(warnings.empty());
  }
}

INSTANTIATE_TEST_SUITE_P(Rows, ConsentPaths, ::testing::ValuesIn(kConsentCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(AdsTest, ThrowingConsentRequestSaysTheNetworkStartsAnyway) {
  Set("ads.fake.consentThrows", "true");
  LaunchAndSettle();
  ASSERT_EQ(Warnings().size(), 1u);
  EXPECT_NE(Warnings()[0].find("anyway"), std::string::npos);
}

TEST_F(AdsTest, PrimaryNetworkStartsInTheOrderTheSdkNeeds) {
  LaunchAndSettle();
  // Comparing the whole log, not counts, also fails on an extra or repeated call.
  EXPECT_EQ(consent().log.calls(),
            (std::vector<std::string>{"UpdateConsentInfo underAge=false",
                                      "LoadAndShowConsentFormIfRequired", "Answer accept"}));
  // The test device and the event thread have to be set before Initialize, and both ad requests
  // come after it.
  EXPECT_EQ(primary().log.calls(),
            (std::vector<std::string>{
                std::string("SetRequestConfiguration testDevices=") + kTestDeviceId,
                "RaiseEventsOnMainThread true",
                "Initialize",
                "AdaptiveBannerSize width=full",
                "CreateBanner unit=primary-banner-unit size=360x54 position=bottom",
                "LoadBanner extras={}",
                "LoadInterstitial unit=primary-interstitial-unit extras={}",
            }));
}

TEST_F(AdsTest, AdaptersAreLoggedByState) {
  Launch();
  // The behaviour exists only once Launch has made the networks, and the components start on the
  // next frame, so the adapters are still set ahead of the initialisation. State 0 gives the not
  // ready line, 1 the initialized line, and 2 no line, so Gamma is missing below.
  primary().behaviour.adapters = {{"Alpha", {0, ""}}, {"Beta", {1, ""}}, {"Gamma", {2, ""}}};
  rt.StepFor(3);
  std::vector<std::string> adapterLines;
  for (const std::string& line : rt.log().Texts(LogLevel::Info))
    if (line.starts_with("Adapter: ")) adapterLines.push_back(line);
  EXPECT_EQ(adapterLines, (std::vector<std::string>{"Adapter: Alpha not ready.",
                                                    "Adapter: Beta is initialized."}));
}

// The dialog asks on the first run only; the answer holds for later runs.
struct DialogCase {
  const char* button;
  const char* extras;
};
void PrintTo(const DialogCase& c, std::ostream* os) {
  *os << c.button;
}

class ConsentDialog : public AdsTest, public ::testing::WithParamInterface<DialogCase> {};

TEST_P(ConsentDialog, AsksOnceAndRemembersTheAnswer) {
  // Without the fixture's preset answer the local consent SDK opens its dialog and waits for a
  // tap.
  rt.config().values.erase("ads.fake.consentAnswer");
  Launch();
  rt.StepFor(1);
  GameObject* dialog = consent().dialog();
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(primary().log.Count("Initialize"), 0);  // waits for the answer

  rt.TapObject(ad_views::FindButton(*dialog, GetParam().button)->gameObject());
  rt.StepFor(3);
  EXPECT_EQ(consent().dialog(), nullptr);
  EXPECT_EQ(primary().log.Count(std::string("LoadBanner extras=") + GetParam().extras), 1);

  // The networks are built on the runtime's engine, so they go before it restarts. Launch then
  // makes new ones with empty logs, so the count of one below belongs to the second run alone.
  networks.reset();
  rt.Restart();
  Launch();
  rt.StepFor(3);
  EXPECT_EQ(consent().dialog(), nullptr);
  EXPECT_EQ(primary().log.Count(std::string("LoadBanner extras=") + GetParam().extras), 1);
}

INSTANTIATE_TEST_SUITE_P(Answers, ConsentDialog,
                         ::testing::Values(DialogCase{"Accept", "{}"},
                                           DialogCase{"Decline", "{npa=1}"}),
                         [](const auto& info) { return std::string(info.param.button); });

}  // namespace
