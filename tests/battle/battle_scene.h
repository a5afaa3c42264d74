#pragma once
// A dress-up scene with the battle and everything it talks to, built as scene data so the real
// loader wires it as the game's scenes are wired.

#include <optional>
#include <string>
#include <vector>

enum class DollKind { Single, Couple, None };

struct WardrobeCategory {
  std::string name;
  int sprites;                // size of the sprite set
  std::string rendererField;  // the wardrobe's field for the category's renderer
};

// The categories of each wardrobe. Set sizes differ so each random draw can be told by its range.
const std::vector<WardrobeCategory>& CategoriesOf(DollKind kind);

struct BattleSceneOptions {
  DollKind doll = DollKind::Single;
  bool withAdService = false;
  int configuredCrowns = 1;
  // The battle's lists of scene names by wardrobe; its own defaults where not given.
  std::optional<std::vector<std::string>> singleDollScenes = std::nullopt;
  std::optional<std::vector<std::string>> coupleScenes = std::nullopt;
};

std::string BattleSceneJson(const BattleSceneOptions& options);

// An assets folder holding every sprite the scenes name (made once per test run).
const std::string& BattleAssetsRoot();
