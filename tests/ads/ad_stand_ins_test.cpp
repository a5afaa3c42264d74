// The contracts of the local ad networks that the ad components rely on.

#include "AdsFixture.h"

#include <algorithm>
#include <filesystem>

#include "Scripts/Main.h"

#include "services/ads/AdViews.h"

namespace {

class StandInLoads : public AdsTest, public ::testing::WithParamInterface<bool> {
 protected:
  void SetUp() override {
    rt.settings().SetInt("ads", 1);  // the components request nothing
    LaunchAndSettle();
    primary().behaviour.failBannerLoad = GetParam();
    primary().behaviour.failInterstitialLoad = GetParam();
    regional().behaviour.failBannerLoad = GetParam();
    regional().behaviour.failInterstitialLoad = GetParam();
  }
  bool failing() const { return GetParam(); }
};

TEST_P(StandInLoads, EachLoadEndsInExactlyOneResultAfterTheCall) {
  int loaded = 0, failed = 0;
  IPrimaryAdsSdk& primarySdk = primary();
  auto banner = primarySdk.CreateBanner("unit", {360, 50}, AdPosition::Bottom);
  banner->loaded.Subscribe([&] { ++loaded; });
  banner->loadFailed.Subscribe([&](const AdError&) { ++failed; });
  banner->LoadAd({});
  primarySdk.LoadInterstitial(
      "unit", {}, [&](std::shared_ptr<IInterstitialAd> ad, std::optional<AdError> error) {
        EXPECT_NE(ad == nullptr, !error.has_value());
        ++(ad ? loaded : failed);
      });

  IRegionalAdsSdk& regionalSdk = regional();
  auto regionalBanner =
      regionalSdk.CreateBanner("unit", {360, 90}, RegionalBannerPosition::BottomCenter);
  regionalBanner->loaded.Subscribe([&] { ++loaded; });
  regionalBanner->failedToLoad.Subscribe([&](const RegionalAdError&) { ++failed; });
  regionalBanner->LoadAd({});
  auto loader = regionalSdk.CreateInterstitialLoader();
  loader->loaded.Subscribe([&](const std::shared_ptr<IRegionalInterstitial>& ad) {
    EXPECT_NE(ad, nullptr);
    ++loaded;
  });
  loader->failedToLoad.Subscribe([&](const RegionalAdError&) { ++failed; });
  loader->LoadAd(RegionalAdRequestConfiguration::Builder("unit").Build());

  EXPECT_EQ(loaded + failed, 0);  // never inside the call
  rt.StepFor(5);
  EXPECT_EQ(loaded, failing() ? 0 : 4);
  EXPECT_EQ(failed, failing() ? 4 : 0);
  // A loaded primary banner shows itself; a regional one waits to be shown.
  EXPECT_EQ(primary().VisibleBanners().size(), failing() ? 0u : 1u);
  EXPECT_TRUE(regional().VisibleBanners().empty());
}

INSTANTIATE_TEST_SUITE_P(Outcomes, StandInLoads, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Failing" : "Serving"; });

TEST_F(AdsTest, PrimaryInterstitialMayBeShownOnceAndNotAfterDestroy) {
  rt.settings().SetInt("ads", 1);
  LaunchAndSettle();
  std::vector<std::shared_ptr<IInterstitialAd>> ads;
  for (int i = 0; i < 2; ++i)
    primary().LoadInterstitial(
        "unit", {},
        [&](std::shared_ptr<IInterstitialAd> ad, std::optional<AdError>) { ads.push_back(ad); });
  rt.StepFor(2);
  ASSERT_EQ(ads.size(), 2u);
  int closed = 0;
  ads[0]->fullScreenClosed.Subscribe([&] { ++closed; });

  EXPECT_TRUE(ads[0]->CanShowAd());
  ads[0]->Show();
  EXPECT_FALSE(ads[0]->CanShowAd());
  rt.Step();
  ASSERT_NE(primary().VisibleInterstitial(), nullptr);
  rt.TapObject(*primary().VisibleInterstitial()->Find("Panel/Close"));
  rt.StepFor(0.5f);
  EXPECT_EQ(closed, 1);
  EXPECT_FALSE(ads[0]->CanShowAd());

  ads[1]->Destroy();
  EXPECT_FALSE(ads[1]->CanShowAd());
}

// A house ad is an ad for one of our other games: a tap on either network's banner, or on an
// interstitial's call to play, opens that game's store page, as the menu's icons of it do.
TEST_F(AdsTest, ATapOnAHouseAdOpensTheAdvertisedGamesStoreLink) {
  rt.settings().SetInt("ads", 1);
  LaunchAndSettle();
  auto banner = primary().CreateBanner("unit", {360, 54}, AdPosition::Bottom);
  banner->LoadAd({});
  auto regionalBanner =
      regional().CreateBanner("unit", {360, 50}, RegionalBannerPosition::BottomCenter);
  int clicked = 0;
  regionalBanner->clicked.Subscribe([&] { ++clicked; });
  regionalBanner->LoadAd({});
  std::shared_ptr<IInterstitialAd> interstitial;
  primary().LoadInterstitial(
      "unit", {},
      [&](std::shared_ptr<IInterstitialAd> ad, std::optional<AdError>) { interstitial = ad; });
  rt.StepFor(2);
  ASSERT_EQ(primary().VisibleBanners().size(), 1u);
  GameObject* strip = primary().VisibleBanners().front()->Find("Strip");
  const std::string first = ad_views::HouseGameAt(0).storeLink;
  rt.TapObject(*strip->Find("Call"));  // the "Play" pill
  EXPECT_EQ(rt.device().openedUrls, std::vector<std::string>{first});
  rt.TapObject(*strip);
  EXPECT_EQ(rt.device().openedUrls.size(), 2u);
  rt.device().openedUrls.clear();

  // Each network takes the games in turn; the regional banner also tells its network of the
  // click.
  banner->Destroy();
  regionalBanner->Show();
  rt.Step();
  ASSERT_EQ(regional().VisibleBanners().size(), 1u);
  rt.TapObject(*regional().VisibleBanners().front()->Find("Strip"));
  rt.Step();
  EXPECT_EQ(clicked, 1);
  ASSERT_NE(interstitial, nullptr);
  interstitial->Show();
  rt.Step();
  GameObject* overlay = primary().VisibleInterstitial();
  ASSERT_NE(overlay, nullptr);
  rt.TapObject(*overlay->Find("Panel/Call"));
  EXPECT_EQ(rt.device().openedUrls,
            (std::vector<std::string>{first, ad_views::HouseGameAt(1).storeLink}));
  EXPECT_NE(primary().VisibleInterstitial(), nullptr);  // closed by its own button only
  EXPECT_TRUE(rt.log().Contains("House ad tapped: " + std::string(ad_views::HouseGameAt(1).title)));
}

// The house ads link to the same store pages as the menu's icons of our other games.
TEST(HouseAds, LinkToTheStorePagesTheMenuOpens) {
  HeadlessRuntime rt;
  ASSERT_TRUE(rt.LoadScene(R"({"objects":[{"name":"Store","components":[{"type":"Main"}]}]})"));
  rt.Step();
  Main* menu = rt.engine().Find("Store")->GetComponent<Main>();
  menu->BrambleGateApp();
  menu->LumenRowApp();
  menu->AshGroveApp();
  std::vector<std::string> ads;
  for (int i = 0; i < 3; ++i) ads.push_back(ad_views::HouseGameAt(i).storeLink);
  std::vector<std::string> icons = rt.device().openedUrls;
  std::sort(ads.begin(), ads.end());
  std::sort(icons.begin(), icons.end());
  EXPECT_EQ(ads, icons);
}

TEST_F(AdsTest, DestroyedBannerRaisesNothing) {
  rt.settings().SetInt("ads", 1);
  LaunchAndSettle();
  int events = 0;
  auto banner = primary().CreateBanner("unit", {360, 50}, AdPosition::Bottom);
  banner->loaded.Subscribe([&] { ++events; });
  banner->loadFailed.Subscribe([&](const AdError&) { ++events; });
  banner->LoadAd({});
  banner->Destroy();
  rt.StepFor(3);
  EXPECT_EQ(events, 0);
  EXPECT_TRUE(primary().VisibleBanners().empty());
}

}  // namespace

namespace {

// Ad views draw the sibling games' art, or plain colours where the art is missing.
class AdViewArt : public ::testing::TestWithParam<bool> {};

TEST_P(AdViewArt, UsesTheGameArtOrItsColourWithoutErrors) {
  const bool withArt = GetParam();
  HeadlessOptions options;
  const auto empty = std::filesystem::temp_directory_path() / "ads-views-without-art";
  std::filesystem::create_directories(empty);
  options.assetsRoot = withArt ? std::string(GAME_SOURCE_DIR) + "/assets" : empty.string();
  HeadlessRuntime rt(options);
  const ad_views::HouseGame& game = ad_views::HouseGameAt(0);

  GameObject* banner = ad_views::BuildBanner(rt.engine(), "Banner", {1080, 160}, game);
  GameObject* interstitial = ad_views::BuildInterstitial(rt.engine(), "Interstitial", game, [] {});
  rt.Step();

  const Image* strip = banner->Find("Strip")->GetComponent<Image>();
  const Image* panel = interstitial->Find("Panel")->GetComponent<Image>();
  EXPECT_EQ(strip->sprite.path(), withArt ? game.banner : "");
  EXPECT_EQ(panel->sprite.path(), withArt ? game.interstitial : "");
  const Color white{1, 1, 1, 1};
  EXPECT_EQ(strip->color, withArt ? white : game.color);
  // The empty assets folder has no string tables either: a text then shows its key.
  const std::string title = withArt ? game.title : game.titleKey;
  EXPECT_EQ(banner->Find("Strip/Title")->GetComponent<Text>()->text, title);
  EXPECT_EQ(interstitial->Find("Panel/Title")->GetComponent<Text>()->text, title);
  // Without art the icon is drawn on its own.
  EXPECT_EQ(banner->Find("Strip/Icon") != nullptr, !withArt);
  EXPECT_TRUE(rt.log().Texts(LogLevel::Error).empty());
}

INSTANTIATE_TEST_SUITE_P(Assets, AdViewArt, ::testing::Values(true, false),
                         [](const auto& info) { return info.param ? "WithArt" : "WithoutArt"; });

}  // namespace
