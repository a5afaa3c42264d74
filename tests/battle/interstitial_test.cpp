// A new try asks the ad service for one interstitial, and only when the scene has the service.

#include <memory>

#include "battle_fixture.h"
#include "services/ads/LocalAdNetworks.h"

namespace {

class InterstitialTest : public BattleTest {
 protected:
  void SetUp() override {
    runtime.config().values["ads.interstitialAdUnitId"] = "unit-interstitial";
    runtime.config().values["ads.bannerAdUnitId"] = "unit-banner";
    runtime.config().values["ads.testDeviceId"] = "device";
    runtime.config().values["ads.fake.consentAnswer"] = "accept";
  }
  // A fresh run of the game: the ad service of an earlier scene would survive a scene load.
  void Relaunch() {
    ads.reset();
    runtime.Restart();
    ads = std::make_unique<LocalAdNetworks>(runtime.engine());
  }
  void TearDown() override { ads.reset(); }
  std::unique_ptr<LocalAdNetworks> ads;
};

TEST_F(InterstitialTest, TryAgainRequestsOneInterstitialOnlyWithTheAdService) {
  for (bool withAdService : {true, false}) {
    SCOPED_TRACE(withAdService);
    Relaunch();
    Launch("Liora", {.doll = DollKind::Single, .withAdService = withAdService});
    // Let the consent step and the first interstitial load finish.
    runtime.StepFor(3);
    ASSERT_EQ(ads->primary.log.Count("LoadInterstitial"), withAdService ? 1 : 0);

    QueueBattle(5, 50);
    ASSERT_TRUE(RunBattle());
    EXPECT_EQ(ads->primary.log.Count("ShowInterstitial"), 0);
    Battle().TryAgain();
    runtime.StepFor(0.5f);
    EXPECT_EQ(ads->primary.log.Count("ShowInterstitial"), withAdService ? 1 : 0);
  }
}

}  // namespace
