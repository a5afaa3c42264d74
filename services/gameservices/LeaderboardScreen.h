#pragma once
// The stand-in's leaderboard screen: a modal overlay of engine UI objects (a canvas that takes
// the pointer, a panel, a title, the entries and a close button), kept across scene loads.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/Engine.h"

class LeaderboardScreen {
 public:
  explicit LeaderboardScreen(Engine& engine) : engine_(engine) {}

  // A few lines under the crown, or a ranked list in smaller type where the crown would be.
  enum class Style { Single, List };
  void Show(const std::string& title, const std::vector<std::string>& entries,
            Style style = Style::Single);
  void Hide();
  bool shown() const { return root_ && root_->activeSelf(); }
  // `text` (of a string table) with `{field}` replaced by `value`.
  static std::string Fill(std::string text, const std::string& field, const std::string& value);
  // "Your best: N", or "No scores yet" without a score, in the player's language.
  std::string BestLine(std::optional<int64_t> best) const;

  // The overlay's objects (null until first shown), for tests that tap them.
  GameObject* root() const { return root_.get(); }
  GameObject* closeButton() const { return closeButton_.get(); }
  std::string EntriesText() const { return entries_ ? entries_->text : std::string(); }

 private:
  static constexpr float kEntriesFontSize = 56;
  static constexpr float kListFontSize = 40;
  void Build();
  Text* AddText(GameObject* parent, const std::string& name, Vector3 position, Vector2 size,
                float fontSize);

  Engine& engine_;
  Ref<GameObject> root_;
  Ref<GameObject> closeButton_;
  Ref<Text> title_;
  Ref<Text> entries_;
  Ref<GameObject> crown_;
  // Where the entries stand in each style: the centre's height and the height.
  Vector2 listPlace_, singlePlace_;
};
