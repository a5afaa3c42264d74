// Screen fitting: the logical screen for a real one, anchors and the camera's zoom.

#include <gtest/gtest.h>

#include <array>
#include <map>

#include "Probe.h"
#include "tests/support/Headless.h"

TEST(FitScreenTest, PortraitKeepsTheWidthSquarishScreensAHeightOf1440AndLandscapeOnesOf1080) {
  struct Case {
    int w, h, logicalW, logicalH;
  } cases[] = {
      {1080, 1920, 1080, 1920}, {720, 1600, 1080, 2400},  {1080, 2340, 1080, 2340},
      {1080, 2520, 1080, 2520}, {1200, 1600, 1080, 1440}, {1600, 1200, 1920, 1440},
      {1500, 1000, 2160, 1440}, {1280, 800, 1728, 1080},  {1920, 1080, 1920, 1080},
      {2340, 1080, 2340, 1080}, {2532, 1170, 2337, 1080}, {2560, 1080, 2560, 1080},
  };
  for (const Case& c : cases) {
    ScreenInfo s = FitScreen(c.w, c.h);
    EXPECT_EQ(s.width, c.logicalW) << c.w << "x" << c.h;
    EXPECT_EQ(s.height, c.logicalH) << c.w << "x" << c.h;
  }
}

TEST(FitScreenTest, TheSafeAreaLeavesOutTheInsetsAndOnSquarishScreensAllButTheColumn) {
  ScreenInfo phone = FitScreen(1080, 2340, {120, 0, 60, 0});
  EXPECT_EQ(phone.safeArea, (Rect{0, 60, 1080, 2340 - 180}));
  EXPECT_FALSE(IsWide(phone));
  ScreenInfo squarish = FitScreen(1600, 1200);  // 1920 x 1440: a 1080-wide column in the middle
  EXPECT_EQ(squarish.safeArea, (Rect{420, 0, 1080, 1440}));
  EXPECT_FALSE(IsWide(squarish));
  // An inset reaching into the column narrows it; one outside it changes nothing.
  EXPECT_EQ(FitScreen(1600, 1200, {0, 0, 0, 600}).safeArea, (Rect{600, 0, 900, 1440}));
  EXPECT_EQ(FitScreen(1600, 1200, {0, 0, 0, 300}).safeArea, (Rect{420, 0, 1080, 1440}));
  // A landscape phone is laid out across its width: a notch at the side narrows it.
  ScreenInfo landscape = FitScreen(2340, 1080, {0, 0, 60, 110});
  EXPECT_EQ(landscape.safeArea, (Rect{110, 60, 2230, 1020}));
  EXPECT_TRUE(IsWide(landscape));
}

// A canvas with elements kept to each edge, and a doll in the world.
constexpr const char* kAnchorScene = R"({"objects":[
      {"name":"Camera","position":[0,0,-10],"components":[{"type":"Camera","orthographicSize":32}]},
      {"name":"Sign","position":[10,28,0],"components":[{"type":"Anchor","vertical":2}]},
      {"name":"Corner","position":[14,28,0],"scale":[0.05,0.05,1],"components":[{"type":"Anchor",
        "vertical":2,"horizontal":2,"compactShift":[-40,20,0],"compactScale":1.5,
        "tallShift":[30,-10,0],"tallScale":0.8}]},
      {"name":"Canvas","components":[{"type":"Canvas","planeDistance":10}],"children":[
        {"name":"Bar","position":[-200,860,0],"size":[300,100],"components":[
          {"type":"Anchor","vertical":2,"horizontal":0}]},
        {"name":"List","position":[0,-800,0],"size":[1080,200],"components":[
          {"type":"Anchor","vertical":0,"compactShift":[0,-100,0],"compactGrow":[0,-50,0]}]},
        {"name":"Popup","position":[0,100,0],"size":[800,600],"components":[{"type":"Anchor"}]},
        {"name":"Tabs","position":[0,-600,0],"size":[1080,170],"components":[
          {"type":"Anchor","vertical":0,"fitWidth":true}]},
        {"name":"Stage","position":[0,200,0],"scale":[2,2,1],"components":[
          {"type":"Anchor","compactShift":[0,-100,0],"compactScale":0.5}]},
        {"name":"Backdrop","size":[1080,1920],"components":[{"type":"Anchor","cover":true}],
         "children":[{"name":"Badge","position":[0,-200,0],"size":[200,200],"components":[
           {"type":"Anchor","compactShift":[0,80,0],"compactScale":0.7}]}]}
      ]}]})";

class AnchorTest : public ::testing::Test {
 protected:
  HeadlessRuntime rt;
  void SetUp() override {
    ASSERT_TRUE(rt.LoadScene(kAnchorScene));
    rt.Step();
  }
  GameObject& At(const char* path) { return *rt.engine().Find(path); }
  void Screen(ScreenInfo s) {
    rt.engine().SetScreen(s);
    rt.Step();
  }
};

TEST_F(AnchorTest, OnTheDesignScreenNothingMoves) {
  EXPECT_EQ(At("Canvas/Bar").localPosition(), (Vector3{-200, 860, 0}));
  EXPECT_EQ(At("Canvas/List").localPosition(), (Vector3{0, -800, 0}));
  EXPECT_EQ(At("Canvas/Stage").localScale(), (Vector3{2, 2, 1}));
  EXPECT_EQ(At("Canvas/Backdrop").localScale(), (Vector3{1, 1, 1}));
}

TEST_F(AnchorTest, ATallScreenKeepsEachElementAtItsEdge) {
  Screen(FitScreen(1080, 2340, {100, 0, 40, 0}));
  // Top edge at 1170 - 100, bottom at -1170 + 40: the same distances as on the design screen.
  EXPECT_NEAR(At("Canvas/Bar").localPosition().y, 860 + (1070 - 960), 1e-3);
  EXPECT_NEAR(At("Canvas/List").localPosition().y, -800 + (-1130 + 960), 1e-3);
  EXPECT_NEAR(At("Canvas/Popup").localPosition().y, 100 - 30, 1e-3);  // the safe area's centre
  // The cover scale fills the taller screen, keeping the aspect.
  EXPECT_NEAR(At("Canvas/Backdrop").localScale().x, 2340.0f / 1920, 1e-4);
  EXPECT_NEAR(At("Canvas/Backdrop").localScale().y, 2340.0f / 1920, 1e-4);
}

TEST_F(AnchorTest, ACompactScreenAppliesTheCompactChangesAndGoingBackUndoesThem) {
  Screen(FitScreen(1080, 1440));
  EXPECT_NEAR(At("Canvas/List").localPosition().y, -800 + 240 - 100, 1e-3);
  EXPECT_NEAR(At("Canvas/List").size().y, 150, 1e-3);
  EXPECT_NEAR(At("Canvas/Stage").localPosition().y, 100, 1e-3);
  EXPECT_NEAR(At("Canvas/Stage").localScale().x, 1, 1e-4);
  // Halfway (1680 tall) the changes are half done.
  Screen(FitScreen(1080, 1680));
  EXPECT_NEAR(At("Canvas/List").size().y, 175, 1e-3);
  EXPECT_NEAR(At("Canvas/Stage").localScale().x, 1.5f, 1e-4);
  Screen(FitScreen(1080, 1920));
  EXPECT_NEAR(At("Canvas/List").localPosition().y, -800, 1e-3);
  EXPECT_NEAR(At("Canvas/List").size().y, 200, 1e-3);
  EXPECT_NEAR(At("Canvas/Stage").localPosition().y, 200, 1e-3);
  EXPECT_NEAR(At("Canvas/Stage").localScale().x, 2, 1e-4);
}

TEST_F(AnchorTest, AFullWidthStripKeepsToTheSafeAreasWidth) {
  Screen(FitScreen(1080, 2340, {0, 30, 0, 70}));
  EXPECT_NEAR(At("Canvas/Tabs").size().x, 980, 1e-3);
  EXPECT_NEAR(At("Canvas/Tabs").localPosition().x, 20, 1e-3);  // centred between the insets
  // On a squarish screen the column is the safe area: the strip keeps the design width.
  Screen(FitScreen(1600, 1200));
  EXPECT_NEAR(At("Canvas/Tabs").size().x, 1080, 1e-3);
  Screen(FitScreen(1080, 1920));
  EXPECT_NEAR(At("Canvas/Tabs").size().x, 1080, 1e-3);
  EXPECT_NEAR(At("Canvas/Tabs").localPosition().x, 0, 1e-3);
}

// On a landscape screen an element takes its own edges and changes; upright ones are left out.
TEST(WideAnchorTest, ALandscapeScreenAppliesTheWideEdgesAndChangesInsteadOfTheUprightOnes) {
  HeadlessRuntime rt;
  ASSERT_TRUE(rt.LoadScene(R"({"objects":[
    {"name":"Camera","position":[0,0,-10],"components":[{"type":"Camera","orthographicSize":32}]},
    {"name":"Canvas","components":[{"type":"Canvas","planeDistance":10}],"children":[
      {"name":"Lists","position":[0,-800,0],"size":[1080,200],"components":[{"type":"Anchor",
        "vertical":0,"fitWidth":true,"compactShift":[0,-100,0],"wideHorizontal":2,
        "wideVertical":1,"wideShift":[-400,-40,0],"wideScale":0.8,"wideGrow":[-300,0,0]}]},
      {"name":"Back","position":[-460,860,0],"size":[140,140],"components":[
        {"type":"Anchor","vertical":2,"horizontal":0,"compactScale":0.5}]},
      {"name":"Background","size":[1080,1920],"components":[
        {"type":"Anchor","cover":true,"wideScale":0.75}]}]}]})"));
  rt.engine().SetScreen(FitScreen(2340, 1080, {0, 0, 60, 110}));
  rt.Step();
  GameObject& lists = *rt.engine().Find("Canvas/Lists");
  // Kept to the right edge of the safe area (1170, less the design screen's 540) and to its
  // middle (30 above the screen's, by the inset at the bottom), then shifted: a strip 780 wide.
  EXPECT_NEAR(lists.localPosition().x, 1170 - 540 - 400, 1e-3);
  EXPECT_NEAR(lists.localPosition().y, -800 + 30 - 40, 1e-3);
  EXPECT_NEAR(lists.size().x, 780, 1e-3);
  EXPECT_NEAR(lists.localScale().x, 0.8f, 1e-4);
  // Upright edges where no wide ones are given; the notch's inset moves it in.
  GameObject& back = *rt.engine().Find("Canvas/Back");
  EXPECT_NEAR(back.localPosition().x, -460 + (-1170 + 110 + 540), 1e-3);
  EXPECT_NEAR(back.localPosition().y, 860 + (540 - 960), 1e-3);
  EXPECT_NEAR(back.localScale().x, 1, 1e-4) << "no compact change on a landscape screen";
  EXPECT_NEAR(rt.engine().Find("Canvas/Background")->localScale().x, 0.75f, 1e-4);
}

// A covering background drawn on beside itself (a battle's backdrop over the scene) takes the
// pointer over all the width it is drawn on, so nothing under it is tapped at the sides.
TEST(WideAnchorTest, ABackdropTakesThePointerAcrossTheWholeWidth) {
  HeadlessRuntime rt;
  ASSERT_TRUE(rt.LoadScene(R"({"objects":[
    {"name":"Camera","position":[0,0,-10],"components":[{"type":"Camera","orthographicSize":32}]},
    {"name":"Canvas","components":[{"type":"Canvas","planeDistance":10}],"children":[
      {"name":"Side","position":[-900,0,0],"size":[200,200],"components":[{"type":"Image"},
        {"type":"Button"}]},
      {"name":"Backdrop","size":[1080,1920],"components":[{"type":"Image","sortingOrder":5},
        {"type":"Anchor","cover":true,"backdrop":true,"wideScale":0.6}]}]}]})"));
  rt.engine().SetScreen(FitScreen(2340, 1080));
  rt.Step();
  const Vector2 beside{1170 - 900, 540};
  const std::vector<GameObject*> hits = rt.engine().UiHits(beside);
  ASSERT_FALSE(hits.empty());
  EXPECT_EQ(hits.front()->name(), "Backdrop");
  EXPECT_EQ(rt.engine().ButtonAt(beside), nullptr);
}

TEST_F(AnchorTest, AMoveMadeByCodeIsKeptAcrossAChangeOfScreen) {
  At("Canvas/Bar").SetLocalPosition({-100, 700, 0});
  Screen(FitScreen(1080, 2340));
  EXPECT_NEAR(At("Canvas/Bar").localPosition().y, 700 + 210, 1e-3);
  EXPECT_NEAR(At("Canvas/Bar").localPosition().x, -100, 1e-3);
}

TEST_F(AnchorTest, AWorldObjectKeepsToItsEdgeInScreenPixels) {
  // 4 world units below the top of a 64-unit view: 120 pixels, on every screen height.
  for (int height : {1920, 2340, 1440, 2520}) {
    Screen(FitScreen(1080, height));
    EXPECT_NEAR(height - rt.ScreenPointOf(At("Sign")).y, 120, 0.5) << height;
  }
}

// Where everything stands: local placement and size of every object, by path.
std::map<std::string, std::array<float, 8>> Placements(Engine& engine) {
  std::map<std::string, std::array<float, 8>> out;
  for (GameObject* o : engine.AllObjects()) {
    const Vector3 p = o->localPosition(), k = o->localScale();
    const Vector2 size = o->size();
    out[o->Path()] = {p.x, p.y, p.z, k.x, k.y, k.z, size.x, size.y};
  }
  return out;
}

void ExpectSamePlacements(const std::map<std::string, std::array<float, 8>>& got,
                          const std::map<std::string, std::array<float, 8>>& want,
                          const std::string& how) {
  ASSERT_EQ(got.size(), want.size()) << how;
  for (const auto& [path, values] : want)
    for (size_t i = 0; i < values.size(); ++i)
      EXPECT_NEAR(got.at(path)[i], values[i], 0.01f * std::max(1.0f, std::abs(values[i])))
          << how << ": " << path << " value " << i;
}

// The layout is a function of the screen it is on: whatever shapes came before, an element
// (on the canvas, under a scaled parent or in the world) stands where a fresh start on that
// screen puts it.
TEST(AnchorLayoutTest, TheLayoutDependsOnlyOnTheCurrentScreenNeverOnTheOnesBefore) {
  const std::vector<ScreenInfo> shapes = {
      FitScreen(1080, 1920), FitScreen(1920, 1080), FitScreen(1080, 2340, {110, 30, 70, 30}),
      FitScreen(1080, 1440), FitScreen(2340, 1080), FitScreen(1080, 2520),
      FitScreen(1600, 1200)};
  auto fresh = [&](const ScreenInfo& s) {
    HeadlessOptions options;
    options.screen = s;
    HeadlessRuntime other(options);
    EXPECT_TRUE(other.LoadScene(kAnchorScene));
    other.Step();
    return Placements(other.engine());
  };
  for (size_t a = 0; a < shapes.size(); ++a)
    for (size_t b = 0; b < shapes.size(); ++b) {
      if (a == b) continue;
      HeadlessOptions options;
      options.screen = shapes[a];
      HeadlessRuntime turned(options);
      ASSERT_TRUE(turned.LoadScene(kAnchorScene));
      turned.Step();
      const auto atA = Placements(turned.engine());
      auto show = [&](const ScreenInfo& s) {
        turned.engine().SetScreen(s);
        turned.Step();
        return Placements(turned.engine());
      };
      ExpectSamePlacements(show(shapes[b]), fresh(shapes[b]),
                           "shape " + std::to_string(b) + " after " + std::to_string(a));
      ExpectSamePlacements(show(shapes[a]), atA,
                           "shape " + std::to_string(a) + " after " + std::to_string(b));
    }
}

TEST(CameraZoomTest, TheWorldZoomsOnCompactTallAndWideScreens) {
  HeadlessRuntime rt;
  ASSERT_TRUE(rt.LoadScene(R"({"objects":[
    {"name":"Camera","position":[0,0,-10],"components":[{"type":"Camera","orthographicSize":32,
      "compactZoom":0.5,"tallZoom":1.5,"wideZoom":0.8}]},
    {"name":"Doll","position":[0,10,0]}]})"));
  rt.Step();
  Camera& cam = *rt.engine().MainCamera();
  auto dollAbove = [&](ScreenInfo s) {  // pixels from the screen's centre to the doll
    rt.engine().SetScreen(s);
    rt.Step();
    return rt.ScreenPointOf(*rt.engine().Find("Doll")).y - s.height / 2.0f;
  };
  EXPECT_NEAR(dollAbove(FitScreen(1080, 1920)), 300, 0.01);
  EXPECT_NEAR(dollAbove(FitScreen(1080, 2520)), 450, 0.01);  // tall: 1.5 times larger
  EXPECT_NEAR(dollAbove(FitScreen(1080, 1440)), 150, 0.01);  // compact: half as large
  EXPECT_NEAR(dollAbove(FitScreen(1600, 1200)), 150, 0.01);  // squarish: as compact, and wider
  EXPECT_NEAR(dollAbove(FitScreen(1920, 1080)), 240, 0.01);  // landscape: its own zoom
  EXPECT_NEAR(dollAbove(FitScreen(1080, 1680)), 225, 0.01);  // halfway to compact
  EXPECT_NEAR(dollAbove(FitScreen(1080, 1920)), 300, 0.01);
  EXPECT_NEAR(cam.orthographicSize, 32, 1e-3);
}

TEST_F(AnchorTest, InputFindsTheButtonsWhereTheNewLayoutPutThem) {
  ASSERT_TRUE(rt.LoadScene(R"({"objects":[
    {"name":"Camera","position":[0,0,-10],"components":[{"type":"Camera","orthographicSize":32}]},
    {"name":"Target","components":[{"type":"Probe","label":"t"}]},
    {"name":"Canvas","components":[{"type":"Canvas","planeDistance":10}],"children":[
      {"name":"Btn","position":[0,-900,0],"size":[300,100],"components":[{"type":"Anchor","vertical":0},
        {"type":"Image"},{"type":"Button","onClick":[{"target":"Target","method":"Add","arg":1}]}]}
    ]}]})"));
  rt.Step();
  Screen(FitScreen(1080, 2340));
  // 60 pixels above the bottom edge, as on the design screen.
  rt.Tap({540, 60});
  EXPECT_EQ(rt.engine().Find("Target")->GetComponent<Probe>()->counter, 1);
}
