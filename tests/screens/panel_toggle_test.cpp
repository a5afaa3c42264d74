/*
 * Loads a small JSON scene into a headless runtime, then drives the component directly and reads
 * the objects' active flags.
 */
#include <gtest/gtest.h>

#include "Scripts/PanelToggle.h"
#include "tests/support/Headless.h"

TEST(PanelToggle, ShowsOnePageOfItsGroupAndOpensAndClosesItsTarget) {
  HeadlessRuntime rt;
  ASSERT_TRUE(rt.LoadScene(R"({"objects":[
    {"name":"A"},{"name":"B"},{"name":"C"},{"name":"Popup","active":false},
    {"name":"Tabs","components":[{"type":"PanelToggle","target":"Popup","group":["A","B","C"],
                                  "startIndex":1}]}]})"));
  rt.Step();
  Engine& e = rt.engine();
  // Spells the group as a letter per active page and a dash per inactive one, so "-B-" is
  // startIndex 1.
  auto shown = [&] {
    std::string s;
    for (const char* n : {"A", "B", "C"}) s += e.Find(n)->activeSelf() ? n : "-";
    return s;
  };
  EXPECT_EQ(shown(), "-B-");
  auto* tabs = e.Find("Tabs")->GetComponent<PanelToggle>();
  tabs->ShowOnly(2);
  EXPECT_EQ(shown(), "--C");
  // Index 7 is outside the three-page group, so no page stays active.
  tabs->ShowOnly(7);
  EXPECT_EQ(shown(), "---");
  tabs->Toggle();
  EXPECT_TRUE(e.Find("Popup")->activeSelf());
  tabs->Hide();
  EXPECT_FALSE(e.Find("Popup")->activeSelf());
}
