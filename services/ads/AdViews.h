#pragma once
// What the player sees of the stand-in networks: house ads for our sibling games drawn with
// engine objects (banner strips, full-screen interstitials) and the consent dialog. Each view is
// a persistent canvas of its own above the game. Sprites are optional: without the art file an
// image draws as its colour.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/Engine.h"

namespace ad_views {

struct HouseGame {
  const char* title;     // its name as logged
  const char* titleKey;  // the keys of the texts shown
  const char* taglineKey;
  // Sprite paths under the assets folder.
  const char* icon;
  const char* banner;        // 1080 x 170: icon at the left, a pill for the call at the right
  const char* interstitial;  // 960 x 1600: icon above a title bar and a pill for the call
  Color color;               // drawn instead of missing art
  const char* storeLink;     // where a tap on its ad takes the player
};

// The sibling games, taken in turn by successive ads.
const HouseGame& HouseGameAt(int index);

// Sorting orders: banners under interstitials under the consent dialog.
inline constexpr int kBannerSortingOrder = 900;
inline constexpr int kInterstitialSortingOrder = 1000;
inline constexpr int kConsentSortingOrder = 1100;

// A bottom strip `size` canvas units large, horizontally centred. A tap on it opens the game's
// store link, after `onTap` (the network's own click events).
GameObject* BuildBanner(Engine& engine, const std::string& name, Vector2 size,
                        const HouseGame& game, std::function<void()> onTap = {});

// A full-screen overlay that takes every tap until its close button is pressed; its call to play
// opens the game's store link and leaves the overlay up.
GameObject* BuildInterstitial(Engine& engine, const std::string& name, const HouseGame& game,
                              std::function<void()> onClose);

// The first-run consent question with accept and decline buttons.
GameObject* BuildConsentDialog(Engine& engine, std::function<void(bool accepted)> onAnswer);

// The button named `name` under `view`, or null.
Button* FindButton(const GameObject& view, const std::string& name);

// Takes an ad's view off the screen, if it has one there.
void RemoveView(Engine& engine, Ref<GameObject>& view);

// The views on screen of a network's ads, in the order the ads were made (an ad's view() is
// null while it shows nothing).
template <typename Ad>
std::vector<GameObject*> VisibleViews(const std::vector<std::shared_ptr<Ad>>& ads) {
  std::vector<GameObject*> out;
  for (const auto& ad : ads)
    if (GameObject* view = ad->view()) out.push_back(view);
  return out;
}
template <typename Ad>
GameObject* FirstVisibleView(const std::vector<std::shared_ptr<Ad>>& ads) {
  for (const auto& ad : ads)
    if (GameObject* view = ad->view()) return view;
  return nullptr;
}

// An interstitial on screen for one network ("primary", "regional"): showing and closing it are
// logged with the network's name.
class InterstitialOverlay {
 public:
  InterstitialOverlay(Engine& engine, std::string network, std::string objectName)
      : engine_(engine), network_(std::move(network)), objectName_(std::move(objectName)) {}
  void Open(const HouseGame& game, std::function<void()> onClose);
  // False when nothing was open.
  bool Close();
  // Takes it off the screen without a word (the ad was destroyed).
  void Remove();
  GameObject* view() const { return view_.get(); }

 private:
  Engine& engine_;
  std::string network_, objectName_;
  Ref<GameObject> view_;
};

}  // namespace ad_views
