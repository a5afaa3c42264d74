/*
 * Checks how text from outside the program becomes typed values: input scripts, command-line
 * options, configuration overrides and the app id. The three parsers share one convention: they
 * return a value that tests as false on refusal and explain the refusal through an error string
 * passed in. The tests therefore assert the result before dereferencing it, and for bad input look
 * for a fragment of the message, not its full wording. The app id check gives only a yes or no. No
 * test depends on state left by another.
 */
#include <gtest/gtest.h>

#include "app/AppId.h"
#include "app/ConfigOverrides.h"
#include "app/Options.h"
#include "app/Script.h"

TEST(Script, ParsesEveryCommandWithAbsoluteAndRelativeTimes) {
  std::string error;
  // Comments, whole-line or trailing, and blank lines yield no command, so these lines give eight.
  // Two commands may share a time, as the drag and the wheel do at 2.
  auto s = ParseScript(
      "# demo\n0.5 tap 10 20\n+0.5 tap @Canvas/Play\n2 drag 1 2 3 4 0.25 1\n\n2 wheel -1\n"
      "3 key Escape   # back\n4 screenshot menu-1\n5 quit\n6 kill\n",
      error);
  ASSERT_TRUE(s) << error;
  ASSERT_EQ(s->commands.size(), 8u);
  using K = ScriptCommand::Kind;
  EXPECT_EQ(s->commands[0].kind, K::Tap);
  EXPECT_EQ(s->commands[0].point, Vector2(10, 20));
  // A plus sign counts from the previous command: 0.5 + 0.5 = 1.0.
  EXPECT_DOUBLE_EQ(s->commands[1].time, 1.0);
  EXPECT_EQ(s->commands[1].object, "Canvas/Play");
  // A drag's numbers are the start point, the end point, the duration and the finger, here (1, 2),
  // (3, 4), 0.25 and 1.
  EXPECT_EQ(s->commands[2].to, Vector2(3, 4));
  EXPECT_DOUBLE_EQ(s->commands[2].duration, 0.25);
  EXPECT_EQ(s->commands[2].finger, 1);
  EXPECT_FLOAT_EQ(s->commands[3].amount, -1);
  EXPECT_EQ(s->commands[4].text, "Escape");
  EXPECT_EQ(s->commands[5].text, "menu-1");
  EXPECT_EQ(s->commands[6].kind, K::Quit);
  EXPECT_EQ(s->commands[7].kind, K::Kill);
}

TEST(Script, ObjectPointsTakeAnOffsetAndDragsMayEndAtAnObject) {
  std::string error;
  // An offset follows the object's path after a colon as x,y, and each end of a drag can have its
  // own.
  auto s = ParseScript(
      "1 tap @Canvas/Tabs:-400,12.5\n2 drag @Deck:200,0 @Deck:-200,0 0.4\n"
      "3 drag @Deck 100 200 0.1\n4 resize 1080 2340\n"
      "5 expect-text @Canvas/Title   Гардероб Лиоры  \n"
      "6 reveal @Canvas/Tabs/Content/Tab_shoes\n7 reveal @Canvas/Tabs/Content/Tab_bg 0.2\n",
      error);
  ASSERT_TRUE(s) << error;
  ASSERT_EQ(s->commands.size(), 7u);
  EXPECT_EQ(s->commands[0].object, "Canvas/Tabs");
  EXPECT_EQ(s->commands[0].offset, Vector2(-400, 12.5f));
  EXPECT_EQ(s->commands[1].object, "Deck");
  EXPECT_EQ(s->commands[1].offset, Vector2(200, 0));
  EXPECT_EQ(s->commands[1].toObject, "Deck");
  EXPECT_EQ(s->commands[1].toOffset, Vector2(-200, 0));
  // A drag may start at an object and end at a plain point; an empty toObject marks that the end
  // is in `to`.
  EXPECT_TRUE(s->commands[2].toObject.empty());
  EXPECT_EQ(s->commands[2].to, Vector2(100, 200));
  EXPECT_EQ(s->commands[3].kind, ScriptCommand::Kind::Resize);
  // A resize has no point to aim at and carries its width and height in `to`.
  EXPECT_EQ(s->commands[3].to, Vector2(1080, 2340));
  EXPECT_EQ(s->commands[4].kind, ScriptCommand::Kind::ExpectText);
  EXPECT_EQ(s->commands[4].object, "Canvas/Title");
  // Only the outer spaces go; those between the words stay.
  EXPECT_EQ(s->commands[4].text, "Гардероб Лиоры") << "the rest of the line, trimmed";
  EXPECT_EQ(s->commands[5].kind, ScriptCommand::Kind::Reveal);
  EXPECT_EQ(s->commands[5].object, "Canvas/Tabs/Content/Tab_shoes");
  // The duration of a reveal may be left out and is then 0.5; the next command gives its own.
  EXPECT_EQ(s->commands[5].duration, 0.5);
  EXPECT_EQ(s->commands[6].duration, 0.2);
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
      {"1 tap @Deck:1", "bad arguments"},
      {"1 tap @Deck:a,b", "bad arguments"},
      {"1 tap @:1,2", "bad arguments"},
      {"1 resize 0 100", "bad arguments"},
      {"1 resize 100", "bad arguments"},
      {"1 expect-text @Canvas/Title", "bad arguments"},
      {"1 reveal 100 200", "bad arguments"},
      {"1 reveal @Canvas/Tabs -1", "bad arguments"},
      {"1 expect-text Canvas/Title Hello", "bad arguments"},
  };
  for (auto& c : cases) {
    // A fresh string for each row keeps an earlier message from satisfying the check.
    std::string error;
    EXPECT_FALSE(ParseScript(c.text, error)) << c.text;
    EXPECT_NE(error.find(c.why), std::string::npos) << c.text << " -> " << error;
  }
}

TEST(Options, ParsesValuesAndRejectsBadOnes) {
  // As in main, the first entry is the program's name and is not read as an option; std::size
  // counts it.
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
                        "--draw-screenshots-only",
                        "--screen",
                        "1920x1080",
                        "--safe-area",
                        "120,0,60.5,0"};
  std::string error;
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
  EXPECT_EQ(o->screenWidth, 1920);
  EXPECT_EQ(o->screenHeight, 1080);
  // Of the four safe-area numbers, the first is the top inset and the third the bottom one, and
  // fractions are kept.
  EXPECT_FLOAT_EQ(o->safeTop, 120);
  EXPECT_FLOAT_EQ(o->safeBottom, 60.5f);

  // The rows cover a missing or empty value, numbers out of range or with trailing characters, an
  // unknown option, and lists with too few or too many parts. Zero is refused for frames, frame
  // duration and screen width.
  const std::vector<std::vector<const char*>> bad = {{"dressup", "--seed", "-1"},
                                                     {"dressup", "--seed"},
                                                     {"dressup", "--frames", "0"},
                                                     {"dressup", "--fixed-dt", "0"},
                                                     {"dressup", "--fixed-dt", "2x"},
                                                     {"dressup", "--quit-after", "-3"},
                                                     {"dressup", "--what"},
                                                     {"dressup", "--lang", ""},
                                                     {"dressup", "--screen", "1080"},
                                                     {"dressup", "--screen", "0x100"},
                                                     {"dressup", "--screen", "x100"},
                                                     {"dressup", "--safe-area", "1,2,3"},
                                                     {"dressup", "--safe-area", "1,2,3,-4"},
                                                     {"dressup", "--safe-area", "1,2,3,4,5"}};
  for (auto& argv : bad) {
    std::string why;
    // The label names only the option, so rows for the same option look alike in a failure.
    EXPECT_FALSE(ParseOptions(static_cast<int>(argv.size()), argv.data(), why)) << argv[1];
    EXPECT_FALSE(why.empty());
  }
}

TEST(ConfigOverrides, ReplaceValuesOfTheirOwnTypeAndRefuseUnknownKeysAndOtherTypes) {
  // The value already in the configuration sets the type an override must have, so this sample
  // holds a whole number, a fraction, a string and a boolean.
  const std::string config =
      R"({"ads": {"interstitialMinSeconds": 60, "fake": {"loadSeconds": 1.5}, "bannerAdUnitId": "x"},
          "gameServices": {"signInFails": false}})";
  std::string error;
  auto text = ApplyConfigOverrides(config,
                                   {{"ads.interstitialMinSeconds", "0"},
                                    {"gameServices.signInFails", "true"},
                                    {"ads.fake.loadSeconds", "3"},
                                    {"ads.bannerAdUnitId", "house/banner=2"}},
                                   error);
  ASSERT_TRUE(text) << error;
  EXPECT_NE(text->find("\"interstitialMinSeconds\": 0"), std::string::npos) << *text;
  EXPECT_NE(text->find("\"signInFails\": true"), std::string::npos) << *text;
  // A fractional value also accepts a whole number. The search matches the start of the number, so
  // 3 and 3.0 both pass.
  EXPECT_NE(text->find("\"loadSeconds\": 3"), std::string::npos) << *text;
  // Slashes and equals signs inside a string value come through unchanged.
  EXPECT_NE(text->find("\"house/banner=2\""), std::string::npos) << *text;

  // A key must lead to a single value: a misspelt name, a whole section such as ads.fake and an
  // empty part between two dots are all refused. The types are strict too: 1.5 does not fit a
  // whole number, 1 is not a boolean, and a number in quotes is not a number.
  const struct {
    ConfigOverride set;
    const char* why;
  } bad[] = {
      {{"ads.interstitialMinSecond", "0"}, "has no value ads.interstitialMinSecond"},
      {{"ads", "1"}, "has no value ads"},
      {{"ads.fake", "1"}, "has no value ads.fake"},
      {{"ads..fake", "1"}, "has no value"},
      {{"ads.interstitialMinSeconds", "sixty"}, "takes a whole number"},
      {{"ads.interstitialMinSeconds", "1.5"}, "takes a whole number"},
      {{"gameServices.signInFails", "1"}, "takes true or false"},
      {{"gameServices.signInFails", "yes"}, "takes true or false"},
      {{"ads.fake.loadSeconds", "\"2\""}, "takes a number"},
      {{"ads.bannerAdUnitId", "build\x9c"}, "is not UTF-8 text"},
  };
  for (const auto& c : bad) {
    SCOPED_TRACE(c.set.key + "=" + c.set.value);
    std::string why;
    EXPECT_FALSE(ApplyConfigOverrides(config, {c.set}, why));
    EXPECT_NE(why.find(c.why), std::string::npos) << why;
  }
}

TEST(Options, SetIsRepeatableAndNeedsAKey) {
  const char* argv[] = {"dressup", "--set", "ads.interstitialMinSeconds=0", "--set",
                        "gameServices.signInFails=true"};
  std::string error;
  auto o = ParseOptions(std::size(argv), argv, error);
  ASSERT_TRUE(o) << error;
  // Repeating --set adds to the list in command-line order; a later one does not replace an
  // earlier one.
  ASSERT_EQ(o->configOverrides.size(), 2u);
  EXPECT_EQ(o->configOverrides[1].key, "gameServices.signInFails");
  EXPECT_EQ(o->configOverrides[1].value, "true");
  // The first has nothing before the equals sign, the second has no equals sign at all.
  for (const char* bad : {"=1", "novalue"}) {
    const char* args[] = {"dressup", "--set", bad};
    EXPECT_FALSE(ParseOptions(3, args, error)) << bad;
  }
}

TEST(Options, FixedFrameDurationMustAdvanceAFloatClock) {
  // 1e-300 s is 0 as a float: the clock would stand still and --quit-after never fire.
  for (const char* ok : {"1e-6", "0.0166666667", "1"}) {
    const char* argv[] = {"dressup", "--fixed-dt", ok};
    std::string why;
    auto o = ParseOptions(3, argv, why);
    ASSERT_TRUE(o) << ok << ": " << why;
    // The option is held as a double, so the check narrows it to float, where a tiny value could
    // turn into 0.
    EXPECT_GT(static_cast<float>(o->fixedDt), 0.0f) << ok;
  }
  // Both ends of the range 1e-6 to 1 are accepted above; 9e-7 and 1.0001 lie just outside. NaN
  // needs its own row because every ordered comparison with it is false, so a test for "too small"
  // or "too large" alone would let it through.
  for (const char* bad : {"1e-300", "9e-7", "1.0001", "nan", "inf", "-0.01"}) {
    const char* argv[] = {"dressup", "--fixed-dt", bad};
    std::string why;
    EXPECT_FALSE(ParseOptions(3, argv, why)) << bad;
  }
}

TEST(AppId, OnlyReverseDomainNamesCanNameTheDataFolder) {
  // Letters of either case, digits, hyphens and underscores are allowed, and a single part without
  // a dot is enough.
  for (const char* good : {"com.stylestars.dressup", "dressup", "org.my-studio.game_2", "A.B"})
    EXPECT_TRUE(IsAppId(good)) << good;
  // The id becomes a folder name, so slashes and empty parts between dots are refused, which also
  // rules out "..". Spaces, bytes outside ASCII and a trailing newline are refused as well.
  for (const char* bad : {"", "../../../escaped", "..", ".com.x", "com.x.", "com..x", "com/x",
                          "com.x/../y", "/abs", "com x", "com.\xc3\xa9t\xc3\xa9", "com.x\n"})
    EXPECT_FALSE(IsAppId(bad)) << bad;
  // Every character here is allowed; the length alone is the reason. Common file systems limit a
  // name to 255 bytes.
  EXPECT_FALSE(IsAppId(std::string(256, 'a')));
}
