#include "services/gameservices/LeaderboardScreen.h"

#include "services/OptionalSprite.h"

namespace {
constexpr int kOverlaySortingOrder = 1000;  // above every scene canvas
constexpr Color kShade{0, 0, 0, 0.6f};
constexpr Color kPanel{0.98f, 0.94f, 0.97f, 1};
constexpr Color kCloseButton{1, 0.56f, 0.75f, 1};  // the pill art's pink
// Deep pink on the pale panel, dark letters on the light pill: both at least 4.5:1.
constexpr Color kTitle{0.69f, 0.094f, 0.369f, 1};
constexpr Color kLabel{0.29f, 0.169f, 0.361f, 1};
constexpr Vector2 kPanelSize{864, 1152};
constexpr float kPanelShare = 0.8f;  // of the safe area's width and height, at most
constexpr Vector2 kShadeSize{8000, 8000};
}  // namespace

Text* LeaderboardScreen::AddText(GameObject* parent, const std::string& name, Vector3 position,
                                 Vector2 size, float fontSize) {
  GameObject* object = engine_.CreateObject(name, parent);
  object->SetLocalPosition(position);
  object->SetSize(size);
  auto* text = object->AddComponent<Text>();
  text->fontSize = fontSize;
  return text;
}

void LeaderboardScreen::Build() {
  GameObject* root = engine_.CreateObject("LeaderboardScreen");
  engine_.KeepAcrossLoads(root);
  auto* canvas = root->AddComponent<Canvas>();
  canvas->sortingOrder = kOverlaySortingOrder;
  canvas->blocksInput = true;

  GameObject* shade = engine_.CreateObject("Shade", root);
  shade->SetSize(kShadeSize);  // covers the screen whatever shape the window takes
  shade->AddComponent<Image>()->color = kShade;

  // The panel is laid out at its size on the design screen; its anchor keeps it centred in the
  // safe area and shrinks it where that is smaller, on every shape the window takes.
  const float panelWidth = kPanelSize.x, panelHeight = kPanelSize.y;
  GameObject* panel = engine_.CreateObject("Panel", root);
  panel->AddComponent<Anchor>()->fitArea = kPanelShare;
  panel->SetSize(kPanelSize);
  auto* panelImage = panel->AddComponent<Image>();
  panelImage->sprite = OptionalSprite(engine_, "art/ui/panels/popup.svg");
  panelImage->color = panelImage->sprite ? Color{} : kPanel;
  panelImage->preserveAspect = false;

  title_ = AddText(panel, "Title", {0, panelHeight * 0.4f, 0}, {panelWidth, 120}, 72);
  title_->bold = true;
  title_->color = kTitle;
  GameObject* crown = engine_.CreateObject("Crown", panel);
  crown->SetLocalPosition({0, panelHeight * 0.22f, 0});
  crown->SetSize({150, 150});
  crown->AddComponent<Image>()->sprite = OptionalSprite(engine_, "art/ui/battle/crown.svg");
  crown_ = crown;
  entries_ = AddText(panel, "Entries", {0, 0, 0}, {panelWidth * 0.9f, panelHeight * 0.5f},
                     kEntriesFontSize);
  // A ranked list takes the crown's room too: all between the title and the close button.
  const float titleBottom = panelHeight * 0.4f - 60, closeTop = -panelHeight * 0.38f + 70;
  listPlace_ = {(titleBottom + closeTop) / 2, titleBottom - closeTop - 30};
  singlePlace_ = {0, panelHeight * 0.5f};

  GameObject* close = engine_.CreateObject("Close", panel);
  close->SetLocalPosition({0, -panelHeight * 0.38f, 0});
  close->SetSize({panelWidth * 0.5f, 140});
  auto* closeImage = close->AddComponent<Image>();
  closeImage->sprite = OptionalSprite(engine_, "art/ui/buttons/pill_pink.svg");
  closeImage->color = closeImage->sprite ? Color{} : kCloseButton;
  Ref<GameObject> overlay(root);
  close->AddComponent<Button>()->AddListener([overlay] {
    if (overlay) overlay->SetActive(false);
  });
  Text* label = AddText(close, "Label", {0, 0, 0}, {panelWidth * 0.5f, 140}, 56);
  label->text = engine_.Translate("leaderboard.close");
  label->color = kLabel;
  label->bold = true;

  root_ = root;
  closeButton_ = close;
}

std::string LeaderboardScreen::Fill(std::string text, const std::string& field,
                                    const std::string& value) {
  if (size_t at = text.find(field); at != std::string::npos) text.replace(at, field.size(), value);
  return text;
}

std::string LeaderboardScreen::BestLine(std::optional<int64_t> best) const {
  if (!best) return engine_.Translate("leaderboard.empty");
  return Fill(engine_.Translate("leaderboard.best"), "{score}", std::to_string(*best));
}

void LeaderboardScreen::Show(const std::string& title, const std::vector<std::string>& entries,
                             Style style) {
  if (!root_) Build();
  entries_->fontSize = style == Style::List ? kListFontSize : kEntriesFontSize;
  const Vector2 place = style == Style::List ? listPlace_ : singlePlace_;
  GameObject& lines = entries_->gameObject();
  lines.SetLocalPosition({0, place.x, 0});
  lines.SetSize({lines.size().x, place.y});
  crown_->SetActive(style == Style::Single);
  title_->text = title;
  std::string joined;
  for (const auto& entry : entries) joined += (joined.empty() ? "" : "\n") + entry;
  entries_->text = joined;
  root_->SetActive(true);
  // The back key closes it as its close button does.
  engine_.back().Open(*root_, [close = closeButton_] {
    if (close) close->GetComponent<Button>()->Click();
  });
}

void LeaderboardScreen::Hide() {
  if (root_) root_->SetActive(false);
}
