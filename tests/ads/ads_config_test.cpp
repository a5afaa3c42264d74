// The game's configuration file carries the ad accounts and serves ads by default.

#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <sstream>

#include "engine/JsonConfig.h"
#include "tests/support/Headless.h"

namespace {

// Both defaults are chosen to fail their check, so a key missing from the file is caught just like
// a wrong value.
TEST(AdsConfig, GameConfigurationHoldsEveryAdValueAndNoForcedFailure) {
  std::ifstream file(std::string(GAME_SOURCE_DIR) + "/assets/config.json");
  ASSERT_TRUE(file.good());
  std::stringstream text;
  text << file.rdbuf();
  RecordingLog log;
  JsonConfig config(text.str(), "assets/config.json", log);
  ASSERT_TRUE(log.lines().empty());

  for (const char* key : {"ads.bannerAdUnitId", "ads.interstitialAdUnitId",
                          "ads.regionalBannerAdUnitId", "ads.regionalInterstitialAdUnitId"})
    EXPECT_FALSE(config.GetString(key, "").empty()) << key;
  // regex_match has to cover the whole string, so exactly 32 lower-case hex digits pass; 31
  // digits, or one upper-case letter, fail.
  EXPECT_TRUE(
      std::regex_match(config.GetString("ads.testDeviceId", ""), std::regex("[0-9a-f]{32}")));
  // The fallback here is true, so each switch must be written out as false in the file.
  for (const char* key :
       {"ads.fake.consentThrows", "ads.fake.consentUpdateFails", "ads.fake.consentFormFails",
        "ads.fake.consentDeniesAds", "ads.fake.failBannerLoad", "ads.fake.failInterstitialLoad",
        "ads.fake.failShow", "ads.fake.failRegionalBannerLoad",
        "ads.fake.failRegionalInterstitialLoad", "ads.fake.failRegionalShow"})
    EXPECT_FALSE(config.GetBool(key, true)) << key;
}

}  // namespace
