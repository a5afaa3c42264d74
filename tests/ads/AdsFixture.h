#pragma once
// A run of the game's ad components on the headless runtime with the local ad networks.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Scripts/AdService.h"
#include "Scripts/RegionalAdService.h"
#include "tests/support/Headless.h"
#include "services/ads/LocalAdNetworks.h"

inline constexpr float kLoadSeconds = 1.0f;
inline constexpr const char* kTestDeviceId = "0123456789abcdef0123456789abcdef";

inline const std::string kAdsScene = R"({"objects": [
  {"name": "RegionalAds", "components": [{"type": "RegionalAdService"}]},
  {"name": "Ads", "components": [{"type": "AdService"}]}
]})";

inline const std::string kAdsSceneWithoutRegional = R"({"objects": [
  {"name": "Ads", "components": [{"type": "AdService"}]}
]})";

class AdsTest : public ::testing::Test {
 protected:
  AdsTest() {
    auto& c = rt.config().values;
    c["ads.bannerAdUnitId"] = "primary-banner-unit";
    c["ads.interstitialAdUnitId"] = "primary-interstitial-unit";
    c["ads.testDeviceId"] = kTestDeviceId;
    c["ads.regionalBannerAdUnitId"] = "regional-banner-unit";
    c["ads.regionalInterstitialAdUnitId"] = "regional-interstitial-unit";
    c["ads.fake.loadSeconds"] = "1";
    c["ads.fake.responseSeconds"] = "0.1";
    c["ads.fake.consentAnswer"] = "accept";
  }

  // Nothing of the ads may report a broken scene, asset or binding.
  void TearDown() override { EXPECT_TRUE(rt.log().Texts(LogLevel::Error).empty()); }

  void Set(const std::string& key, const std::string& value) { rt.config().values[key] = value; }

  // Makes the networks (reading the configuration) and loads the scene; the components start on
  // the next frame.
  void Launch(const std::string& scene = kAdsScene) {
    networks = std::make_unique<LocalAdNetworks>(rt.engine());
    ASSERT_TRUE(rt.LoadScene(scene));
  }
  // Launches and lets consent, initialisation and the first loads finish.
  void LaunchAndSettle(const std::string& scene = kAdsScene) {
    Launch(scene);
    rt.StepFor(3);
  }

  AdService& ads() { return *AdService::instance; }
  LocalPrimaryAds& primary() { return networks->primary; }
  LocalRegionalAds& regional() { return networks->regional; }
  LocalConsentSdk& consent() { return networks->consent; }
  std::vector<std::string> Warnings() { return rt.log().Texts(LogLevel::Warning); }

  HeadlessRuntime rt;
  std::unique_ptr<LocalAdNetworks> networks;  // ends before the runtime
};
