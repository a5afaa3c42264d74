// JSON from outside is read with a cap on its nesting; what reaches deeper goes as a whole member.

#include <gtest/gtest.h>

#include "engine/BoundedJson.h"

TEST(BoundedJson, AMemberReachingDeeperThanTheCapIsLeftOutAndNamedTheRestIsKept) {
  struct Case {
    const char* text;
    const char* kept;                  // the result's dump; "discarded" for none
    std::vector<std::string> leftOut;  // dotted
  } cases[] = {
      {R"({"a": 1, "b": [[1]], "c": {"d": 2}})", R"({"a":1,"b":[[1]],"c":{"d":2}})", {}},
      {R"({"a": 1, "b": [[[1]]]})", R"({"a":1})", {"b"}},
      {R"({"a": {"b": {"c": [1]}, "e": 3}})", R"({"a":{"b":{},"e":3}})", {"a.b.c"}},
      {R"({"a": [{"b": {"c": 1}}], "z": 0})", R"({"z":0})", {"a"}},
      {R"({"a": {"b": [[1]]}, "x": {"b": [[1]]}})", R"({"a":{},"x":{}})", {"a.b", "x.b"}},
      {R"([[[[1]]]])", "discarded", {}},
      {R"({"a": )", "discarded", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    std::vector<TooDeep> tooDeep;
    const nlohmann::json parsed = ParseWithinDepth(c.text, tooDeep, 3);
    EXPECT_EQ(parsed.is_discarded() ? "discarded" : parsed.dump(), c.kept);
    std::vector<std::string> leftOut;
    for (const TooDeep& t : tooDeep) leftOut.push_back(t.Dotted());
    EXPECT_EQ(leftOut, c.leftOut);
  }
}
