// Whole battles at the edges of every score band, for each kind of scene.

#include <algorithm>
#include <optional>
#include <ostream>
#include <string>

#include "battle_fixture.h"

namespace {

struct BandCase {
  const char* scene;
  int tally;
  std::optional<std::string> playerRange;  // none: the player's score is not drawn
  int player;                              // queued when drawn
  int competitor;
  Outcome outcome;
};

void PrintTo(const BandCase& c, std::ostream* out) {
  *out << c.scene << " tally " << c.tally << " -> " << c.player << " vs " << c.competitor;
}

const BandCase kBandCases[] = {
    // Single-doll scenes.
    {"Liora", -1, std::nullopt, 0, 50, Outcome::Loss},
    {"Liora", 0, "5..9", 9, 50, Outcome::Loss},
    {"Liora", 2, "5..9", 5, 78, Outcome::Loss},
    {"Liora", 3, "11..29", 29, 50, Outcome::Loss},
    {"Liora", 4, "40..59", 59, 59, Outcome::Draw},
    {"Liora", 4, "40..59", 51, 50, Outcome::Win},
    {"Liora", 4, "40..59", 40, 50, Outcome::Loss},
    {"Liora", 5, "61..79", 61, 78, Outcome::Loss},
    {"Liora", 6, "61..79", 79, 78, Outcome::Win},
    {"Liora", 7, "90..99", 90, 78, Outcome::Win},
    {"Liora", 100, "90..99", 99, 50, Outcome::Win},
    {"Liora", 101, std::nullopt, 0, 78, Outcome::Loss},
    {"Prom", 4, "40..59", 50, 50, Outcome::Draw},
    {"Prom", 8, "90..99", 90, 78, Outcome::Win},
    {"Prom", -5, std::nullopt, 0, 60, Outcome::Loss},
    // The couple scene.
    {"Couple", -1, std::nullopt, 0, 50, Outcome::Loss},
    {"Couple", 0, "5..9", 5, 50, Outcome::Loss},
    {"Couple", 3, "5..9", 9, 50, Outcome::Loss},
    {"Couple", 4, "11..29", 11, 50, Outcome::Loss},
    {"Couple", 5, "11..29", 29, 50, Outcome::Loss},
    {"Couple", 6, "40..59", 50, 50, Outcome::Draw},
    {"Couple", 7, "40..59", 59, 58, Outcome::Win},
    {"Couple", 8, "61..79", 61, 62, Outcome::Loss},
    {"Couple", 10, "61..79", 79, 78, Outcome::Win},
    {"Couple", 11, "90..99", 90, 78, Outcome::Win},
    {"Couple", 100, "90..99", 99, 78, Outcome::Win},
    {"Couple", 101, std::nullopt, 0, 50, Outcome::Loss},
    // A scene that is none of the three: no rating, no competitor, no player's score.
    {"Garden", 7, std::nullopt, 0, 50, Outcome::Loss},
};

const char* Name(Outcome outcome) {
  switch (outcome) {
    case Outcome::Win:
      return "win";
    case Outcome::Loss:
      return "loss";
    case Outcome::Draw:
      return "draw";
  }
  return "?";
}

class BattleOutcomeTest : public BattleTest, public ::testing::WithParamInterface<BandCase> {};

TEST_P(BattleOutcomeTest, TallyChoosesTheBandAndTheScoresTheOutcome) {
  const BandCase& c = GetParam();
  runtime.settings().values["crowns"] = 7;
  Launch(c.scene);
  // The doll is in its base state, so the rating adds nothing to the preset tally.
  crownCount::instance->rateAmount = c.tally;
  QueueBattle(c.playerRange ? std::optional<int>(c.player) : std::nullopt, c.competitor);

  ASSERT_TRUE(RunBattle());
  EXPECT_EQ(ShownOutcome(), c.outcome);

  // The last two integer draws are the player's (when drawn) and the competitor's.
  const auto ranges = IntRanges();
  ASSERT_FALSE(ranges.empty());
  EXPECT_EQ(ranges.back(), "50..78");
  if (c.playerRange) {
    ASSERT_GE(ranges.size(), 2u);
    EXPECT_EQ(ranges[ranges.size() - 2], *c.playerRange);
  }
  const int player = c.playerRange ? c.player : 0;
  EXPECT_EQ(Battle().playerScore, player);
  EXPECT_EQ(Battle().competitorScore, c.competitor);
  // A score below 1 has no count-up: the player's number keeps reading 0.
  EXPECT_EQ(TextOf("Canvas/GeneratedNum/Number1"), player > 0 ? std::to_string(player) : "0");
  EXPECT_EQ(TextOf("Canvas/GeneratedNum/Number2"), std::to_string(c.competitor));

  EXPECT_FALSE(BattleSoundPlaying());
  EXPECT_EQ(PlayCount("win"), c.outcome == Outcome::Win ? 1 : 0);
  EXPECT_EQ(PlayCount("fail"), c.outcome == Outcome::Loss ? 1 : 0);
  EXPECT_EQ(Shown("Canvas/TryAgainBtn"), c.outcome != Outcome::Win);
  EXPECT_EQ(Object("WinnerParticles").GetComponent<ParticleSystem>()->isPlaying(),
            c.outcome == Outcome::Win);

  // Only a win brings the pop-up and a crown, 4 s later; the try-again button stays hidden.
  runtime.StepFor(4.1f);
  EXPECT_EQ(Shown("Canvas/WinPopUp"), c.outcome == Outcome::Win);
  EXPECT_EQ(runtime.settings().saved.count("crowns") ? runtime.settings().saved.at("crowns") : 7,
            c.outcome == Outcome::Win ? 8 : 7);
  EXPECT_EQ(TextOf("Canvas/Crowns"), c.outcome == Outcome::Win ? "8" : "7");
  if (c.outcome == Outcome::Win) {
    EXPECT_FALSE(Shown("Canvas/TryAgainBtn"));
  }
}

std::string CaseName(const ::testing::TestParamInfo<BandCase>& info) {
  const BandCase& c = info.param;
  std::string tally = c.tally < 0 ? "minus" + std::to_string(-c.tally) : std::to_string(c.tally);
  return std::string(c.scene) + "_tally" + tally + "_" + Name(c.outcome) + "_" +
         std::to_string(info.index);
}

INSTANTIATE_TEST_SUITE_P(Bands, BattleOutcomeTest, ::testing::ValuesIn(kBandCases), CaseName);

}  // namespace
