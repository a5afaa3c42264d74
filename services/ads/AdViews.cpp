#include "services/ads/AdViews.h"

#include "services/OptionalSprite.h"

#include <algorithm>
#include <array>
#include <utility>

namespace ad_views {
namespace {

const std::array<HouseGame, 3> kHouseGames = {{
    {"Bramble Gate",
     "games.brambleGate",
     "ads.brambleGate.tagline",
     "art/ui/games/bramble_gate_icon.svg",
     "art/ui/games/bramble_gate_banner.svg",
     "art/ui/games/bramble_gate_interstitial.svg",
     {0.30f, 0.58f, 0.45f, 1},
     "market://details?id=com.kestrelbay.bramblegate"},
    {"Lumen Row",
     "games.lumenRow",
     "ads.lumenRow.tagline",
     "art/ui/games/lumen_row_icon.svg",
     "art/ui/games/lumen_row_banner.svg",
     "art/ui/games/lumen_row_interstitial.svg",
     {0.33f, 0.27f, 0.55f, 1},
     "market://details?id=com.orrinwood.lumenrow"},
    {"Ash Grove",
     "games.ashGrove",
     "ads.ashGrove.tagline",
     "art/ui/games/ash_grove_icon.svg",
     "art/ui/games/ash_grove_banner.svg",
     "art/ui/games/ash_grove_interstitial.svg",
     {0.62f, 0.45f, 0.35f, 1},
     "market://details?id=com.orrinwood.ashgrove"},
}};

constexpr const char* kCloseIcon = "art/ui/icons/close.svg";
constexpr const char* kConsentArt = "art/ui/panels/consent.svg";
constexpr const char* kAcceptPill = "art/ui/buttons/pill_pink.svg";
constexpr const char* kDeclinePill = "art/ui/buttons/pill_mint.svg";
constexpr Color kBackdropColour{0.05f, 0.04f, 0.08f, 0.85f};
constexpr Color kCream{1.0f, 0.965f, 0.933f, 1};
constexpr Color kPill{1.0f, 0.85f, 0.5f, 1};
constexpr Color kInk{0.227f, 0.137f, 0.251f, 1};
constexpr Color kWhite{1, 1, 1, 1};

Vector2 CanvasSize(Engine& engine) {
  const ScreenInfo& screen = engine.screen();
  return {static_cast<float>(screen.width), static_cast<float>(screen.height)};
}

// Panels are laid out at their size on the 1080 x 1920 screen; their anchor keeps them centred
// and shrinks them where the safe area is smaller, on every shape the window takes.
constexpr Vector2 kConsentPanel{918, 1020};
constexpr Vector2 kInterstitialPanel{918, 1530};
constexpr float kPanelShare = 0.85f;  // of the safe area's width and height, at most

// A backdrop larger than any screen, so it covers it whatever shape the window takes.
constexpr Vector2 kBackdrop{8000, 8000};

void KeepCentred(GameObject& panel) {
  panel.AddComponent<Anchor>()->fitArea = kPanelShare;
}

GameObject* MakeCanvas(Engine& engine, const std::string& name, int sortingOrder,
                       bool blocksInput) {
  GameObject* root = engine.CreateObject(name);
  root->SetSize(CanvasSize(engine));
  auto* canvas = root->AddComponent<Canvas>();
  canvas->sortingOrder = sortingOrder;
  canvas->blocksInput = blocksInput;
  engine.KeepAcrossLoads(root);
  return root;
}

// An image of the art at `spritePath`, or of `fallback` when the art is missing.
Image* AddImage(Engine& engine, GameObject* parent, const std::string& name, Vector3 position,
                Vector2 size, Color fallback, const std::string& spritePath = "") {
  GameObject* object = engine.CreateObject(name, parent);
  object->SetLocalPosition(position);
  object->SetSize(size);
  auto* image = object->AddComponent<Image>();
  image->preserveAspect = false;
  if (!spritePath.empty()) image->sprite = OptionalSprite(engine, spritePath);
  image->color = image->sprite ? kWhite : fallback;
  return image;
}

Text* AddText(Engine& engine, GameObject* parent, const std::string& name, Vector3 position,
              Vector2 size, const std::string& content, float fontSize, Color color,
              bool bold = false) {
  GameObject* object = engine.CreateObject(name, parent);
  object->SetLocalPosition(position);
  object->SetSize(size);
  auto* text = object->AddComponent<Text>();
  text->text = content;
  text->fontSize = fontSize;
  text->color = color;
  text->bold = bold;
  return text;
}

// Marks where the art under a text shows its plate (a pill or a panel drawn in the art), for the
// checks that texts keep to their plates: nothing is drawn.
void AddPlate(Engine& engine, GameObject* parent, const std::string& name, Vector3 position,
              Vector2 size) {
  GameObject* object = engine.CreateObject(name, parent);
  object->SetLocalPosition(position);
  object->SetSize(size);
}

Button* AddButton(Engine& engine, GameObject* parent, const std::string& name, Vector3 position,
                  Vector2 size, Color fallback, const std::string& spritePath,
                  const std::string& label, std::function<void()> onClick) {
  Image* image = AddImage(engine, parent, name, position, size, fallback, spritePath);
  auto* button = image->gameObject().AddComponent<Button>();
  button->AddListener(std::move(onClick));
  // On a pill the label keeps clear of the art's border and its round ends.
  if (!label.empty())
    AddText(engine, &image->gameObject(), "Label", {0, 0, 0},
            {size.x - 2 * (0.03f * size.x + 0.25f * size.y) - 4, size.y * 0.72f}, label,
            size.y * 0.4f, kInk, true);
  return button;
}

// The store page of the advertised game, as the menu's icons of our other games open it.
void OpenStoreLink(Engine& engine, const HouseGame& game) {
  engine.log().Info(std::string("House ad tapped: ") + game.title);
  engine.device().OpenUrl(game.storeLink);
}

}  // namespace

const HouseGame& HouseGameAt(int index) {
  const int count = static_cast<int>(kHouseGames.size());
  return kHouseGames[static_cast<size_t>(((index % count) + count) % count)];
}

GameObject* BuildBanner(Engine& engine, const std::string& name, Vector2 size,
                        const HouseGame& game, std::function<void()> onTap) {
  // The house art is made for a phone's width: a wider slot shows it in its middle.
  size.x = std::min(size.x, kDesignWidth);
  GameObject* root = MakeCanvas(engine, name, kBannerSortingOrder, false);
  // Placed on the design screen; the anchor keeps it on the safe area's bottom edge.
  const Vector3 bottom{0, -kDesignHeight / 2 + size.y / 2, 0};
  Image* strip = AddImage(engine, root, "Strip", bottom, size, game.color, game.banner);
  GameObject& s = strip->gameObject();
  s.AddComponent<Anchor>()->vertical = Anchor::Low;
  auto* button = s.AddComponent<Button>();
  if (onTap) button->AddListener(std::move(onTap));
  button->AddListener([&engine, &game] { OpenStoreLink(engine, game); });
  // The banner art carries the icon and the pill; without it they are drawn here.
  if (!strip->sprite) {
    const float side = size.y * 0.8f;
    AddImage(engine, &s, "Icon", {-size.x / 2 + size.y * 0.6f, 0, 0}, {side, side}, kCream,
             game.icon);
    AddImage(engine, &s, "Pill", {size.x * 0.36f, 0, 0}, {size.x * 0.2f, size.y * 0.55f}, kPill);
  }
  // The title and the tagline share the art's dark plate, one line each; the call keeps clear of
  // the round ends of the art's pill.
  const float textX = -size.x * 0.046f, textWidth = size.x * 0.52f;
  AddText(engine, &s, "Title", {textX, size.y * 0.2f, 0}, {textWidth, size.y * 0.32f},
          engine.Translate(game.titleKey), size.y * 0.3f, kWhite, true);
  AddText(engine, &s, "Tagline", {textX, -size.y * 0.2f, 0}, {textWidth, size.y * 0.28f},
          engine.Translate(game.taglineKey), size.y * 0.18f, kWhite);
  AddPlate(engine, &s, "TitlePlate", {textX, 0, 0}, {size.x * 0.556f, size.y * 0.835f});
  AddPlate(engine, &s, "TaglinePlate", {textX, 0, 0}, {size.x * 0.556f, size.y * 0.835f});
  AddText(engine, &s, "Call", {size.x * 0.361f, 0, 0}, {size.x * 0.15f, size.y * 0.4f},
          engine.Translate("ads.play"), size.y * 0.26f, kInk, true);
  AddPlate(engine, &s, "CallPlate", {size.x * 0.361f, 0, 0}, {size.x * 0.204f, size.y * 0.53f});
  return root;
}

GameObject* BuildInterstitial(Engine& engine, const std::string& name, const HouseGame& game,
                              std::function<void()> onClose) {
  GameObject* root = MakeCanvas(engine, name, kInterstitialSortingOrder, true);
  AddImage(engine, root, "Backdrop", {0, 0, 0}, kBackdrop, kBackdropColour);
  const Vector2 panelSize = kInterstitialPanel;
  Image* panel =
      AddImage(engine, root, "Panel", {0, 0, 0}, panelSize, game.color, game.interstitial);
  GameObject& p = panel->gameObject();
  KeepCentred(p);
  // The art has the icon, a light title bar and the pill; without it they are drawn here.
  if (!panel->sprite) {
    const float side = panelSize.x * 0.5f;
    AddImage(engine, &p, "Icon", {0, panelSize.y * 0.2f, 0}, {side, side}, kCream, game.icon);
    AddImage(engine, &p, "TitleBar", {0, -panelSize.y * 0.16f, 0},
             {panelSize.x * 0.6f, panelSize.y * 0.08f}, kCream);
    AddImage(engine, &p, "Pill", {0, -panelSize.y * 0.34375f, 0},
             {panelSize.x * 0.708f, panelSize.y * 0.0875f}, kPill);
  }
  // Each text one line on its plate in the art, clear of the plate's rounded ends.
  auto onArt = [&](GameObject* parent, const char* name, Vector3 at, Vector2 plate, Vector2 box,
                   const std::string& words, float fontSize, Color color, bool bold) {
    AddPlate(engine, parent, std::string(name) + "Plate", at, plate);
    return AddText(engine, parent, name, at, box, words, fontSize, color, bold);
  };
  onArt(&p, "Title", {0, panelSize.y * -0.1656f, 0}, {panelSize.x * 0.625f, panelSize.y * 0.081f},
        {panelSize.x * 0.56f, panelSize.y * 0.065f}, engine.Translate(game.titleKey), 64, kInk,
        true);
  onArt(&p, "Tagline", {0, panelSize.y * -0.255f, 0}, {panelSize.x * 0.79f, panelSize.y * 0.0775f},
        {panelSize.x * 0.72f, panelSize.y * 0.066f}, engine.Translate(game.taglineKey), 32, kWhite,
        false);
  // The call is a button as large as the art's pill, its label inside the pill's round ends.
  GameObject* call = engine.CreateObject("Call", &p);
  const Vector2 pill{panelSize.x * 0.708f, panelSize.y * 0.0875f};
  call->SetLocalPosition({0, panelSize.y * -0.34375f, 0});
  call->SetSize(pill);
  call->AddComponent<Button>()->AddListener([&engine, &game] { OpenStoreLink(engine, game); });
  onArt(call, "Label", {0, 0, 0}, pill, {pill.x * 0.82f, pill.y * 0.74f},
        engine.Translate("ads.playNow"), 48, kInk, true);
  const float closeSide = 120;
  AddButton(engine, &p, "Close",
            {panelSize.x / 2 - closeSide * 0.7f, panelSize.y / 2 - closeSide * 0.7f, 0},
            {closeSide, closeSide}, kCream, kCloseIcon, "", std::move(onClose));
  return root;
}

GameObject* BuildConsentDialog(Engine& engine, std::function<void(bool accepted)> onAnswer) {
  GameObject* root = MakeCanvas(engine, "ConsentDialog", kConsentSortingOrder, true);
  AddImage(engine, root, "Backdrop", {0, 0, 0}, kBackdrop, kBackdropColour);
  const Vector2 panelSize = kConsentPanel;
  GameObject& p =
      AddImage(engine, root, "Panel", {0, 0, 0}, panelSize, kCream, kConsentArt)->gameObject();
  KeepCentred(p);
  AddText(engine, &p, "Title", {0, panelSize.y * 0.36f, 0}, {panelSize.x * 0.9f, 90},
          engine.Translate("consent.title"), 68, kInk, true);
  AddText(engine, &p, "Question", {0, panelSize.y * 0.06f, 0},
          {panelSize.x * 0.84f, panelSize.y * 0.45f}, engine.Translate("consent.question"), 42,
          kInk);
  const Vector2 buttonSize{panelSize.x * 0.4f, 130};
  const float buttonY = -panelSize.y / 2 + buttonSize.y;
  AddButton(engine, &p, "Accept", {panelSize.x * 0.23f, buttonY, 0}, buttonSize, kPill, kAcceptPill,
            engine.Translate("consent.accept"), [onAnswer] { onAnswer(true); });
  AddButton(engine, &p, "Decline", {-panelSize.x * 0.23f, buttonY, 0}, buttonSize, kCream,
            kDeclinePill, engine.Translate("consent.decline"), [onAnswer] { onAnswer(false); });
  return root;
}

Button* FindButton(const GameObject& view, const std::string& name) {
  std::vector<const GameObject*> pending{&view};
  while (!pending.empty()) {
    const GameObject* object = pending.back();
    pending.pop_back();
    if (object->name() == name)
      if (auto* button = object->GetComponent<Button>()) return button;
    for (const GameObject* child : object->children()) pending.push_back(child);
  }
  return nullptr;
}

void InterstitialOverlay::Open(const HouseGame& game, std::function<void()> onClose) {
  engine_.log().Info("Interstitial shown (" + network_ + "): " + game.title);
  GameObject* view = BuildInterstitial(engine_, objectName_, game, std::move(onClose));
  view_ = view;
  // The back key closes it as its x does.
  engine_.back().Open(*view, [close = Ref<Button>(FindButton(*view, "Close"))] {
    if (close) close->Click();
  });
}

bool InterstitialOverlay::Close() {
  GameObject* view = view_.get();
  if (!view) return false;
  engine_.log().Info("Interstitial closed (" + network_ + ")");
  engine_.Destroy(view);
  view_ = nullptr;
  return true;
}

void InterstitialOverlay::Remove() {
  RemoveView(engine_, view_);
}

void RemoveView(Engine& engine, Ref<GameObject>& view) {
  if (GameObject* shown = view.get()) engine.Destroy(shown);
  view = nullptr;
}

}  // namespace ad_views
