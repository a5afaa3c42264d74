/*
 * Hands literal text and argument arrays to the two parsers and inspects what comes back, without
 * running any command. Both parsers return a value that tests false on bad input and put the
 * reason in a string. Good input is checked field by field, bad input through tables.
 */
#include <gtest/gtest.h>

#include "app/Options.h"
#include "app/Script.h"

TEST(Script, ParsesEveryCommandWithAbsoluteAndRelativeTimes) {
  std::string error;
  auto s = ParseScript(
      "# demo\n0.5 tap 10 20\n+0.5 tap @Canvas/Play\n2 drag 1 2 3 4 0.25 1\n\n2 wheel -1\n"
      "3 key Escape   # back\n4 screenshot menu-1\n5 quit\n6 kill\n",
      error);
  ASSERT_TRUE(s) << error;
  // Ten lines give eight commands: the comment line and the blank one add none. Two commands share
  // time 2, so equal times are accepted.
  ASSERT_EQ(s->commands.size(), 8u);
  using K = ScriptCommand::Kind;
  EXPECT_EQ(s->commands[0].kind, K::Tap);
  EXPECT_EQ(s->commands[0].point, Vector2(10, 20));
  // A leading plus counts from the command before: 0.5 + 0.5 = 1.0.
  EXPECT_DOUBLE_EQ(s->commands[1].time, 1.0);
  EXPECT_EQ(s->commands[1].object, "Canvas/Play");
  EXPECT_EQ(s->commands[2].to, Vector2(3, 4));
  EXPECT_DOUBLE_EQ(s->commands[2].duration, 0.25);
  EXPECT_EQ(s->commands[2].finger, 1);
  EXPECT_FLOAT_EQ(s->commands[3].amount, -1);
  // The spaces and the trailing # comment are not part of the argument.
  EXPECT_EQ(s->commands[4].text, "Escape");
  EXPECT_EQ(s->commands[5].text, "menu-1");
  EXPECT_EQ(s->commands[6].kind, K::Quit);
  EXPECT_EQ(s->commands[7].kind, K::Kill);
}

TEST(Script, RejectsBadLinesNamingThem) {
  const struct {
    const char* text;
    const char* why;
  } cases[] = {
      {"1 tap 10", "line 1"},
      {"0 quit\nx tap 1 1", "line 2: bad time"},
      {"2 quit\n1 quit", "backwards"},
      {"1 fly 1 1", "unknown command"},
      {"1 screenshot ../evil", "plain file name"},
      {"1 screenshot a/b", "plain file name"},
      {"1 drag 1 2 3 4", "bad arguments"},
      {"1 tap 1 2 3", "bad arguments"},
      {"1 kill now", "bad arguments"},
      {"-1 quit", "bad time"},
      {"1", "needs a command"},
  };
  for (auto& c : cases) {
    std::string error;
    EXPECT_FALSE(ParseScript(c.text, error)) << c.text;
    // Matches only a fragment, so the rest of the message may be reworded freely.
    EXPECT_NE(error.find(c.why), std::string::npos) << c.text << " -> " << error;
  }
}

TEST(Options, ParsesValuesAndRejectsBadOnes) {
  const char* good[] = {"dressup",
                        "--data-dir",
                        "/tmp/x",
                        "--lang",
                        "ru",
                        "--offline",
                        "--seed",
                        "42",
                        "--video",
                        "offscreen",
                        "--frames",
                        "10",
                        "--quit-after",
                        "2.5",
                        "--fixed-dt",
                        "0.02",
                        "--assets",
                        "a",
                        "--draw-screenshots-only"};
  std::string error;
  // The count includes the program name, and no null pointer closes the array as it does main's
  // argv, so parsing has to stop by the count.
  auto o = ParseOptions(std::size(good), good, error);
  ASSERT_TRUE(o) << error;
  EXPECT_EQ(o->dataDir, "/tmp/x");
  EXPECT_EQ(o->lang, "ru");
  EXPECT_TRUE(o->offline);
  EXPECT_EQ(o->seed, 42u);
  EXPECT_EQ(o->video, "offscreen");
  EXPECT_EQ(o->frames, 10);
  EXPECT_DOUBLE_EQ(o->quitAfter, 2.5);
  EXPECT_DOUBLE_EQ(o->fixedDt, 0.02);
  EXPECT_EQ(o->assets, "a");
  EXPECT_TRUE(o->drawScreenshotsOnly);

  const std::vector<std::vector<const char*>> bad = {
      {"dressup", "--seed", "-1"},     {"dressup", "--seed"},
      {"dressup", "--frames", "0"},    {"dressup", "--fixed-dt", "0"},
      {"dressup", "--fixed-dt", "2x"}, {"dressup", "--quit-after", "-3"},
      {"dressup", "--what"},           {"dressup", "--lang", ""}};
  for (auto& argv : bad) {
    // A fresh string for each case, so a reason left by an earlier one cannot satisfy the check
    // below.
    std::string why;
    EXPECT_FALSE(ParseOptions(static_cast<int>(argv.size()), argv.data(), why)) << argv[1];
    EXPECT_FALSE(why.empty());
  }
}
