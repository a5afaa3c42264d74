// Configuration values of the wrong kind or out of range fall back to the reader's default,
// and say so once, naming the key, what was expected and the default used.

#include <gtest/gtest.h>

#include "engine/JsonConfig.h"
#include "services/ads/LocalPrimaryAds.h"
#include "services/ads/LocalRegionalAds.h"
#include "tests/support/Headless.h"

namespace {

// Runs every getter against a value of the wrong kind or out of range, then checks the values
// returned and the warnings logged side by side. Row i of the table must match warning i, so the
// order of the rows matters.
TEST(JsonConfigTest, WrongKindsAndRangesGiveTheDefaultWithOneWarningEach) {
  RecordingLog log;
  JsonConfig config(R"({"app": {"id": 42, "title": "Fine"},
                        "ads": {"fake": {"loadSeconds": "soon", "density": 1e9,
                                         "failShow": "yes", "responseSeconds": 0.5}},
                        "nothing": null})",
                    "config.json", log);
  // The getters run while this array is filled, and a braced list is evaluated from left to right,
  // so the log holds the warnings in the order of the rows.
  struct Case {
    std::string value, expected;
  } cases[] = {
      {config.GetString("app.id", "dressup"),
       "config.json: app.id is 42, not a string; using the default \"dressup\""},
      {std::to_string(config.GetNumber("ads.fake.loadSeconds", 1)),
       "ads.fake.loadSeconds is \"soon\", not a number; using the default 1"},
      {std::to_string(config.GetNumber("ads.fake.density", 3, {0.75, 8})),
       "ads.fake.density is 1000000000.0, not a number from 0.75 to 8; using the default 3"},
      {config.GetBool("ads.fake.failShow", false) ? "true" : "false",
       "ads.fake.failShow is \"yes\", not true or false; using the default false"},
      {config.GetString("nothing", "x"), "nothing is null, not a string"},
  };
  // std::to_string writes a double with six decimals, so the fallback 1 compares as "1.000000"
  // here although the warning prints it as 1.
  const std::string defaults[] = {"dressup", std::to_string(1.0), std::to_string(3.0), "false",
                                  "x"};
  // Stops the test on a wrong count, since the loop below indexes the warnings by row.
  ASSERT_EQ(log.Texts(LogLevel::Warning).size(), std::size(cases));
  for (size_t i = 0; i < std::size(cases); ++i) {
    EXPECT_EQ(cases[i].value, defaults[i]) << cases[i].expected;
    EXPECT_NE(log.Texts(LogLevel::Warning)[i].find(cases[i].expected), std::string::npos)
        << log.Texts(LogLevel::Warning)[i];
  }
  // Good values pass silently, and a refused key is not reported again.
  EXPECT_EQ(config.GetString("app.title", ""), "Fine");
  EXPECT_DOUBLE_EQ(config.GetNumber("ads.fake.responseSeconds", 1, {0, 600}), 0.5);
  // Asked a second time, the refused key gives its default again, and the count below stays at
  // five.
  EXPECT_EQ(config.GetString("app.id", "dressup"), "dressup");
  // An absent key takes the default without a warning, unlike the key above that is present but
  // null.
  EXPECT_EQ(config.GetString("missing", "d"), "d");
  EXPECT_EQ(log.Texts(LogLevel::Warning).size(), std::size(cases));
}

// Walking a value 100,000 levels deep once overflowed the stack at every launch.
TEST(JsonConfigTest, AValueTooDeepIsLeftOutWithItsKeyAndTooLongOnesAreShownCut) {
  RecordingLog log;
  // Brackets that match, so the text is well-formed JSON and depth alone is the reason to leave
  // the value out.
  const std::string deep = std::string(100000, '[') + std::string(100000, ']');
  JsonConfig config(R"({"app": {"title": "Fine", "deep": )" + deep + R"(, "id": "a.b"},
                        "ads": {"fake": {"density": ")" +
                        std::string(1 << 20, '9') + R"("}}})",
                    "config.json", log);
  EXPECT_EQ(config.GetString("app.title", ""), "Fine");
  // This key comes after the deep value in the text, so it shows that reading went on past it.
  EXPECT_EQ(config.GetString("app.id", ""), "a.b");
  EXPECT_EQ(config.GetString("app.deep", "d"), "d");
  EXPECT_EQ(config.GetNumber("ads.fake.density", 3, {0.75, 8}), 3);
  EXPECT_TRUE(log.Contains("config.json: app.deep is nested deeper than"));
  EXPECT_TRUE(log.Contains("ads.fake.density is \"999"));
  // One line for each of the two bad values: asking for app.deep above added none to the one that
  // names its depth.
  ASSERT_EQ(log.lines().size(), 2u);
  // The density is 1,048,576 digits long, so a line below 1000 bytes can hold only the start of
  // it.
  for (const auto& line : log.lines())
    EXPECT_LT(line.text.size(), 1000u) << line.text.substr(0, 80);
}

TEST(JsonConfigTest, ValuesGivenAsTextAreReadAsTheKindAskedFor) {
  RecordingLog log;
  JsonConfig config("{}", "config.json", log);
  config.Set("ads.fake.density", "2.5");
  config.Set("ads.fake.failShow", "1");
  // The one text here that cannot be read as the kind asked for, hence the single warning at the
  // end.
  config.Set("ads.fake.loadSeconds", "later");
  EXPECT_DOUBLE_EQ(config.GetNumber("ads.fake.density", 3, {0.75, 8}), 2.5);
  EXPECT_TRUE(config.GetBool("ads.fake.failShow", false));
  EXPECT_DOUBLE_EQ(config.GetNumber("ads.fake.loadSeconds", 1), 1);
  EXPECT_EQ(log.Texts(LogLevel::Warning).size(), 1u);
}

TEST(JsonConfigTest, AnAbsurdScreenDensityLeavesTheStandInBannersTheirSize) {
  RecordingLog log;
  // Three numbers out of range and one of the wrong kind; "big" carries its own quotes so that it
  // lands in the JSON as a string.
  for (const char* density : {"1e9", "0", "-2", "\"big\""}) {
    JsonConfig config(std::string(R"({"ads": {"fake": {"density": )") + density + "}}}",
                      "config.json", log);
    EXPECT_FLOAT_EQ(PrimaryAdsBehaviour::FromConfig(config).density, 3.0f) << density;
    EXPECT_FLOAT_EQ(RegionalAdsBehaviour::FromConfig(config).density, 3.0f) << density;
  }
}

}  // namespace
