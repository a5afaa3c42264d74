#include "services/ads/AdViews.h"

#include <array>
#include <filesystem>
#include <utility>

namespace ad_views {
namespace {

const std::array<HouseGame, 3> kHouseGames = {{
    {"Bramble Gate",
     "Find the way through the thorn maze",
     "art/ads/bramble_gate.svg",
     {0.36f, 0.55f, 0.32f, 1}},
    {"Lumen Row",
     "Light every lamp of the old street",
     "art/ads/lumen_row.svg",
     {0.93f, 0.71f, 0.25f, 1}},
    {"Ash Grove",
     "Grow a forest from a single seed",
     "art/ads/ash_grove.svg",
     {0.55f, 0.47f, 0.62f, 1}},
}};

constexpr const char* kCloseIcon = "art/ads/close.svg";
constexpr Color kBackdrop{0.05f, 0.04f, 0.08f, 0.85f};
constexpr Color kPanel{0.98f, 0.96f, 0.93f, 1};
constexpr Color kInk{0.2f, 0.15f, 0.25f, 1};
constexpr Color kWhite{1, 1, 1, 1};

Vector2 CanvasSize(Engine& engine) {
  const ScreenInfo& screen = engine.screen();
  return {static_cast<float>(screen.width), static_cast<float>(screen.height)};
}

// Missing art is drawn as the image's colour instead of reporting a load error.
Sprite OptionalSprite(Engine& engine, const std::string& path) {
  std::error_code error;
  if (!std::filesystem::exists(std::filesystem::path(engine.assetsRoot()) / path, error)) return {};
  return engine.LoadSprite(path);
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

GameObject* AddImage(Engine& engine, GameObject* parent, const std::string& name, Vector3 position,
                     Vector2 size, Color color, const std::string& spritePath = "") {
  GameObject* object = engine.CreateObject(name, parent);
  object->SetLocalPosition(position);
  object->SetSize(size);
  auto* image = object->AddComponent<Image>();
  image->color = color;
  if (!spritePath.empty()) image->sprite = OptionalSprite(engine, spritePath);
  return object;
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

Button* AddButton(Engine& engine, GameObject* parent, const std::string& name, Vector3 position,
                  Vector2 size, Color color, const std::string& label,
                  std::function<void()> onClick, const std::string& spritePath = "") {
  GameObject* object = AddImage(engine, parent, name, position, size, color, spritePath);
  auto* button = object->AddComponent<Button>();
  button->AddListener(std::move(onClick));
  if (!label.empty())
    AddText(engine, object, "Label", {0, 0, 0}, size, label, size.y * 0.45f, kInk, true);
  return button;
}

}  // namespace

const HouseGame& HouseGameAt(int index) {
  const int count = static_cast<int>(kHouseGames.size());
  return kHouseGames[static_cast<size_t>(((index % count) + count) % count)];
}

GameObject* BuildBanner(Engine& engine, const std::string& name, Vector2 size,
                        const HouseGame& game, std::function<void()> onTap) {
  GameObject* root = MakeCanvas(engine, name, kBannerSortingOrder, false);
  const Vector2 canvas = CanvasSize(engine);
  const Vector3 bottom{0, -canvas.y / 2 + size.y / 2, 0};
  GameObject* strip = AddImage(engine, root, "Strip", bottom, size, game.color);
  if (onTap) strip->AddComponent<Button>()->AddListener(std::move(onTap));
  const float iconSide = size.y * 0.8f;
  AddImage(engine, strip, "Icon", {-size.x / 2 + size.y / 2, 0, 0}, {iconSide, iconSide}, kWhite,
           game.icon);
  const Vector2 textSize{size.x - size.y * 1.5f, size.y * 0.5f};
  AddText(engine, strip, "Title", {size.y * 0.25f, size.y * 0.18f, 0}, textSize, game.title,
          size.y * 0.32f, kWhite, true);
  AddText(engine, strip, "Tagline", {size.y * 0.25f, -size.y * 0.22f, 0}, textSize, game.tagline,
          size.y * 0.2f, kWhite);
  return root;
}

GameObject* BuildInterstitial(Engine& engine, const std::string& name, const HouseGame& game,
                              std::function<void()> onClose) {
  GameObject* root = MakeCanvas(engine, name, kInterstitialSortingOrder, true);
  const Vector2 canvas = CanvasSize(engine);
  AddImage(engine, root, "Backdrop", {0, 0, 0}, canvas, kBackdrop);
  const Vector2 panelSize{canvas.x * 0.85f, canvas.y * 0.7f};
  GameObject* panel =
      AddImage(engine, root, "Panel", {0, 0, 0}, panelSize, game.color, "art/ads/interstitial.svg");
  const float iconSide = panelSize.x * 0.5f;
  AddImage(engine, panel, "Icon", {0, panelSize.y * 0.12f, 0}, {iconSide, iconSide}, kWhite,
           game.icon);
  AddText(engine, panel, "Title", {0, -panelSize.y * 0.22f, 0}, {panelSize.x, 110}, game.title, 96,
          kWhite, true);
  AddText(engine, panel, "Tagline", {0, -panelSize.y * 0.32f, 0}, {panelSize.x, 70}, game.tagline,
          48, kWhite);
  const float closeSide = 120;
  AddButton(engine, panel, "Close",
            {panelSize.x / 2 - closeSide * 0.75f, panelSize.y / 2 - closeSide * 0.75f, 0},
            {closeSide, closeSide}, kPanel, "X", std::move(onClose), kCloseIcon);
  return root;
}

GameObject* BuildConsentDialog(Engine& engine, std::function<void(bool accepted)> onAnswer) {
  GameObject* root = MakeCanvas(engine, "ConsentDialog", kConsentSortingOrder, true);
  const Vector2 canvas = CanvasSize(engine);
  AddImage(engine, root, "Backdrop", {0, 0, 0}, canvas, kBackdrop);
  const Vector2 panelSize{canvas.x * 0.85f, canvas.y * 0.45f};
  GameObject* panel =
      AddImage(engine, root, "Panel", {0, 0, 0}, panelSize, kPanel, "art/ads/consent.svg");
  AddText(engine, panel, "Title", {0, panelSize.y * 0.35f, 0}, {panelSize.x, 90}, "Your privacy",
          72, kInk, true);
  AddText(engine, panel, "Question", {0, panelSize.y * 0.08f, 0},
          {panelSize.x * 0.9f, panelSize.y * 0.35f},
          "Ads keep this game free. May our ad partners use data from this device to choose "
          "ads for you? If you decline you still see ads, just not chosen for you.",
          40, kInk);
  const Vector2 buttonSize{panelSize.x * 0.4f, 130};
  const float buttonY = -panelSize.y / 2 + buttonSize.y;
  AddButton(engine, panel, "Accept", {panelSize.x * 0.23f, buttonY, 0}, buttonSize,
            {0.45f, 0.75f, 0.5f, 1}, "Accept", [onAnswer] { onAnswer(true); });
  AddButton(engine, panel, "Decline", {-panelSize.x * 0.23f, buttonY, 0}, buttonSize,
            {0.85f, 0.82f, 0.8f, 1}, "Decline", [onAnswer] { onAnswer(false); });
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

}  // namespace ad_views
