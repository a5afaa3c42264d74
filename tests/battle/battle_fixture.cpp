/*
 * Runs a battle with its random draws fixed in advance and reads the result from which objects are
 * active. A test calls Launch first, because QueueBattle looks at the active scene to decide how
 * many draws to queue, and then RunBattle, which submits and steps the runtime until an outcome
 * shows.
 */
#include "battle_fixture.h"

#include <stdexcept>

#include "platform/Animation.h"

DollKind BattleTest::KindOf(const std::string& sceneName) {
  if (sceneName == "Liora" || sceneName == "Prom") return DollKind::Single;
  if (sceneName == "Couple") return DollKind::Couple;
  return DollKind::None;
}

int BattleTest::RandomChangesOf(DollKind kind) {
  switch (kind) {
    case DollKind::Single:
      return 7;
    case DollKind::Couple:
      return 11;
    case DollKind::None:
      break;
  }
  return 0;
}

void BattleTest::Launch(const std::string& sceneName, BattleSceneOptions options) {
  ASSERT_TRUE(runtime.LoadScene(BattleSceneJson(options), sceneName))
      << ::testing::PrintToString(runtime.log().Texts(LogLevel::Error));
  runtime.Step();
  ASSERT_TRUE(crownCount::instance);
}

void BattleTest::QueueBattle(std::optional<int> playerScore, int competitorScore,
                             float judgingDelay, std::vector<int> outfit) {
  runtime.random().QueueFloat(judgingDelay);
  // Without a given outfit each change draws 1: seven of them for Liora, eleven for Couple, none
  // for other scenes.
  if (outfit.empty()) outfit.assign(RandomChangesOf(KindOf(runtime.engine().ActiveSceneName())), 1);
  for (int value : outfit) runtime.random().QueueInt(value);
  // Integers are queued in the order the battle draws them. A score that is not drawn must not be
  // queued, or the competitor would receive it instead.
  if (playerScore) runtime.random().QueueInt(*playerScore);
  runtime.random().QueueInt(competitorScore);
}

std::optional<Outcome> BattleTest::ShownOutcome() {
  if (Shown("Canvas/WinnerTextLeft")) return Outcome::Win;
  if (Shown("Canvas/WinnetTextRight")) return Outcome::Loss;
  if (Shown("Canvas/TryAgainBtn")) return Outcome::Draw;
  return std::nullopt;
}

bool BattleTest::RunBattle(float maxSeconds) {
  Battle().SubmitBtn();
  return runtime.StepUntil([&] { return ShownOutcome().has_value(); }, maxSeconds);
}

GameObject& BattleTest::Object(const std::string& path) {
  GameObject* object = runtime.engine().Find(path);
  // GoogleTest reports the exception with the path, where a null reference would crash the run.
  if (!object) throw std::runtime_error("no object " + path);
  return *object;
}

FindCompetitor& BattleTest::Battle() {
  return *Object("Battle").GetComponent<FindCompetitor>();
}

std::string BattleTest::TextOf(const std::string& path) {
  return Object(path).GetComponent<Text>()->text;
}

bool BattleTest::BattleSoundPlaying() {
  for (const auto& voice : runtime.audio().voices())
    if (voice.clip == "sounds/battle.wav" && voice.playing) return true;
  return false;
}

std::vector<std::string> BattleTest::IntRanges(size_t from) {
  std::vector<std::string> ranges;
  const auto& draws = runtime.random().draws();
  for (size_t i = from; i < draws.size(); ++i) {
    const std::string& draw = draws[i];
    if (draw.rfind("int ", 0) != 0) continue;
    // The text between "int " and " ->" is kept: "int 0..5 -> 3" gives "0..5".
    ranges.push_back(draw.substr(4, draw.find(" ->") - 4));
  }
  return ranges;
}
