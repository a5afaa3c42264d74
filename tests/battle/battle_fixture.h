#pragma once
// Drives whole battles on the headless runtime and reads back what the player sees and hears.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "Scripts/FindCompetitor.h"
#include "battle_scene.h"
#include "Scripts/crownCount.h"
#include "tests/support/Headless.h"

enum class Outcome { Win, Loss, Draw };

class BattleTest : public ::testing::Test {
 protected:
  // Loads a dress-up scene of this name with the battle and steps its first frame.
  void Launch(const std::string& sceneName, BattleSceneOptions options);
  void Launch(const std::string& sceneName) { Launch(sceneName, {KindOf(sceneName)}); }
  static DollKind KindOf(const std::string& sceneName);
  // How many random changes the competitor builder makes on its copy.
  static int RandomChangesOf(DollKind kind);

  // Queues the judging delay and the draws on the competitor's copy (all `outfit`, or the
  // values given), then the player's score (when it is drawn) and the competitor's.
  void QueueBattle(std::optional<int> playerScore, int competitorScore, float judgingDelay = 2.0f,
                   std::vector<int> outfit = {});
  // Submits and steps until the outcome shows; false when it never does.
  bool RunBattle(float maxSeconds = 20);
  std::optional<Outcome> ShownOutcome();

  GameObject& Object(const std::string& path);
  bool Shown(const std::string& path) { return Object(path).activeSelf(); }
  FindCompetitor& Battle();
  std::string TextOf(const std::string& path);
  bool BattleSoundPlaying();
  int PlayCount(const std::string& sound) {
    return runtime.audio().PlayCount("sounds/" + sound + ".wav");
  }
  // The integer draws as "lo..hi", in order, from the draw numbered `from` on.
  std::vector<std::string> IntRanges(size_t from = 0);

  static HeadlessOptions Options() {
    HeadlessOptions options;
    options.assetsRoot = BattleAssetsRoot();
    return options;
  }
  HeadlessRuntime runtime{Options()};
};
