// One battle in virtual time: when each thing the player sees and hears happens.

#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "battle_fixture.h"
#include "platform/Animation.h"

namespace {

constexpr float kFrame = 0.01f;
constexpr double kSlack = kFrame * 1.5;  // an event lands on the first frame at or after its time

class BattleTimelineTest : public BattleTest {
 protected:
  struct Timeline {
    std::map<std::string, double> first;  // seconds after the submit
    std::vector<std::pair<double, std::string>> number1, number2;
  };

  // Submits and records, frame by frame, when each of `events` first holds and every change of
  // the two numbers.
  Timeline Record(const std::map<std::string, std::function<bool()>>& events, float seconds,
                  float frame = kFrame) {
    Timeline timeline;
    const double start = runtime.engine().time();
    std::string shown1 = TextOf("Canvas/GeneratedNum/Number1");
    std::string shown2 = TextOf("Canvas/GeneratedNum/Number2");
    auto sample = [&] {
      const double t = runtime.engine().time() - start;
      for (const auto& [name, holds] : events)
        if (!timeline.first.count(name) && holds()) timeline.first[name] = t;
      if (auto now = TextOf("Canvas/GeneratedNum/Number1"); now != shown1)
        timeline.number1.push_back({t, shown1 = now});
      if (auto now = TextOf("Canvas/GeneratedNum/Number2"); now != shown2)
        timeline.number2.push_back({t, shown2 = now});
    };
    Battle().SubmitBtn();
    sample();
    while (runtime.engine().time() - start < seconds) {
      runtime.Step(frame);
      sample();
    }
    return timeline;
  }

  std::map<std::string, std::function<bool()>> Events() {
    return {
        {"judging", [&] { return Shown("Canvas/RateAnimation"); }},
        {"back hidden", [&] { return !Shown("Canvas/BackBtn"); }},
        {"back shown again",
         [&, hidden = false]() mutable {
           hidden |= !Shown("Canvas/BackBtn");
           return hidden && Shown("Canvas/BackBtn");
         }},
        {"face-off", [&] { return Shown("Canvas/VSbg") && Shown("Canvas/GeneratedNum"); }},
        {"battle sound", [&] { return BattleSoundPlaying(); }},
        {"judging hidden",
         [&, seen = false]() mutable {
           seen |= Shown("Canvas/RateAnimation");
           return seen && !Shown("Canvas/RateAnimation");
         }},
        {"try again", [&] { return Shown("Canvas/TryAgainBtn"); }},
        {"winner label", [&] { return Shown("Canvas/WinnerTextLeft"); }},
        {"win pop-up", [&] { return Shown("Canvas/WinPopUp"); }},
        {"crown", [&] { return TextOf("Canvas/Crowns") == "2"; }},
    };
  }
};

TEST_F(BattleTimelineTest, ALostBattleFromSubmitToTheTryAgainButton) {
  Launch("Liora");
  QueueBattle(/*player=*/5, /*competitor=*/78, /*judgingDelay=*/2.0f);
  const Timeline timeline = Record(Events(), 12);

  EXPECT_TRUE(runtime.log().Contains("internet connection!"));
  EXPECT_TRUE(runtime.log().Contains("StartAnalayzer"));
  const auto at = [&](const char* name) {
    auto it = timeline.first.find(name);
    return it == timeline.first.end() ? -1.0 : it->second;
  };
  EXPECT_NEAR(at("judging"), 0, kSlack);
  EXPECT_NEAR(at("back hidden"), 0, kSlack);
  EXPECT_NEAR(at("face-off"), 2.0, kSlack);
  EXPECT_NEAR(at("battle sound"), 2.0 + 1.5, kSlack);
  EXPECT_NEAR(at("judging hidden"), 2.0 + 3, kSlack);
  EXPECT_NEAR(at("try again"), 2.0 + 4 + 2 + 2, 0.05);
  EXPECT_NEAR(at("back shown again"), 2.0 + 4 + 2 + 2, 0.05);
  EXPECT_EQ(at("winner label"), -1);
  EXPECT_EQ(at("win pop-up"), -1);

  const auto& history = Object("Canvas/RateAnimation").GetComponent<Animator>()->history();
  EXPECT_EQ(std::vector<std::string>(history.begin(), history.end()),
            (std::vector<std::string>{"Play:Judge", "Play:JudgeBack"}));

  // The player's 5 steps last 2/5 s each, starting 4 s into the face-off.
  ASSERT_EQ(timeline.number1.size(), 5u);
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(timeline.number1[i].second, std::to_string(i + 1));
    EXPECT_NEAR(timeline.number1[i].first, 6.0 + 0.4 * i, kSlack) << i;
  }
  // Then the competitor's 78 steps of 2/78 s.
  ASSERT_EQ(timeline.number2.size(), 78u);
  EXPECT_NEAR(timeline.number2.front().first, 8.0, kSlack);
  EXPECT_NEAR(timeline.number2[39].first, 8.0 + 39 * 2.0 / 78, kSlack);
  EXPECT_EQ(timeline.number2.back().second, "78");
  EXPECT_NEAR(timeline.number2.back().first, 8.0 + 77 * 2.0 / 78, kSlack);
}

TEST_F(BattleTimelineTest, AWonBattleShowsThePopUpAndAddsACrownFourSecondsLater) {
  Launch("Liora");
  crownCount::instance->rateAmount = 7;
  QueueBattle(/*player=*/95, /*competitor=*/60, /*judgingDelay=*/3.1f);
  const Timeline timeline = Record(Events(), 17);
  const double outcome = 3.1 + 4 + 2 + 2;
  EXPECT_NEAR(timeline.first.at("winner label"), outcome, 0.05);
  EXPECT_NEAR(timeline.first.at("win pop-up"), outcome + 4, 0.05);
  EXPECT_NEAR(timeline.first.at("crown"), outcome + 4, 0.05);
  // The way out follows the pop-up by 1 s.
  EXPECT_NEAR(timeline.first.at("try again"), outcome + 4 + 1, 0.05);
  EXPECT_NEAR(timeline.first.at("back shown again"), outcome + 4 + 1, 0.05);
  EXPECT_EQ(runtime.settings().saved.at("crowns"), 2);
}

// Each count-up lasts its 2 s at any frame rate a phone may run at, even where a step of the
// count (2/99 s) is shorter than a frame.
TEST_F(BattleTimelineTest, CountUpsLastTwoSecondsAtEveryFrameRate) {
  for (const int fps : {20, 30, 60, 144}) {
    SCOPED_TRACE(std::to_string(fps) + " fps");
    runtime.Restart();
    Launch("Liora");
    crownCount::instance->rateAmount = 7;
    QueueBattle(/*player=*/99, /*competitor=*/78);
    const Timeline timeline = Record(Events(), 14, 1.0f / static_cast<float>(fps));
    ASSERT_FALSE(timeline.number1.empty());
    ASSERT_FALSE(timeline.number2.empty());
    EXPECT_EQ(timeline.number1.back().second, "99");
    EXPECT_EQ(timeline.number2.back().second, "78");
    const double player = timeline.number2.front().first - timeline.number1.front().first;
    const double competitor = timeline.first.at("winner label") - timeline.number2.front().first;
    EXPECT_NEAR(player, 2.0, 0.2);
    EXPECT_NEAR(competitor, 2.0, 0.2);
    // And the whole battle keeps its schedule: judging, 4 s of face-off, two count-ups.
    EXPECT_NEAR(timeline.first.at("winner label"), 2.0 + 4 + 2 + 2, 0.2);
  }
}

TEST_F(BattleTimelineTest, TheJudgingDelayIsDrawnBetweenOneAndThreeSeconds) {
  Launch("Liora");
  Battle().SubmitBtn();
  const auto& draws = runtime.random().draws();
  ASSERT_FALSE(draws.empty());
  EXPECT_EQ(draws.front().rfind("float 1.1..3.1", 0), 0u) << draws.front();
}

}  // namespace
