// The renderer on the headless engine, drawing into a surface with the software renderer.

#include <gtest/gtest.h>

#include <algorithm>

#include "tests/sdl/SoftwareScreen.h"

namespace {
constexpr int W = SoftwareScreen::W, H = SoftwareScreen::H;
const char* const kAssets = GAME_SOURCE_DIR "/tests/e2e/fixtures/doll";

// Width of the widest run of the dress colour along row y.
int BlueRun(const SoftwareScreen& screen, int y) {
  int best = 0, run = 0;
  for (int x = 0; x < W; ++x) {
    const SDL_Color p = screen.Pixel(x, y);
    const bool blue = p.b > 180 && p.r < 80;
    run = blue ? run + 1 : 0;
    best = std::max(best, run);
  }
  return best;
}

std::string CardScene(float turnDegrees) {
  return R"({ "objects": [
    { "name": "Camera", "position": [0, 0, -10],
      "components": [ { "type": "Camera", "orthographic": false, "fieldOfView": 60, "background": "#000000" } ] },
    { "name": "Card", "rotation": [0, )" +
         std::to_string(turnDegrees) + R"(, 0],
      "components": [ { "type": "SpriteRenderer", "sprite": "art/dress.svg" } ] } ] })";
}

// The cache as the GL path makes it, and as the software renderer's (whose quads in perspective
// are then mapped by hand instead of drawn as SDL's triangles).
TextureCacheOptions CacheFor(bool software) {
  TextureCacheOptions options;
  options.softwareRenderer = software;
  return options;
}

int DrawCard(float turnDegrees, bool software, int* rasterisations = nullptr) {
  SoftwareScreen screen(kAssets, H, CacheFor(software));
  HeadlessRuntime& rt = screen.runtime();
  EXPECT_TRUE(rt.LoadScene(CardScene(turnDegrees)))
      << (rt.log().lines().empty() ? "" : rt.log().lines().back().text);
  rt.Step();
  for (int i = 0; i < 3; ++i) screen.Draw();
  if (rasterisations) *rasterisations = screen.textures().rasterisations();
  // The dress's widest row: 4 units at 10 units in front of a 60 degree camera.
  return BlueRun(screen, H / 2 + 200);
}

// The colour at the screen's centre with the dress listed before the body, the body `bodyZ`
// units behind it, both at sorting order 0.
SDL_Color CentreOfOverlap(bool orthographic, float bodyZ) {
  SoftwareScreen screen(kAssets);
  HeadlessRuntime& rt = screen.runtime();
  const std::string scene =
      R"({ "objects": [
    { "name": "Camera", "position": [0, 0, -10], "components": [ { "type": "Camera",
      "orthographic": )" +
      std::string(orthographic ? "true" : "false") +
      R"(, "fieldOfView": 60, "background": "#000000" } ] },
    { "name": "Dress", "components": [ { "type": "SpriteRenderer", "sprite": "art/dress.svg" } ] },
    { "name": "Body", "position": [0, 0, )" +
      std::to_string(bodyZ) +
      R"(], "components": [ { "type": "SpriteRenderer", "sprite": "art/body.svg" } ] } ] })";
  EXPECT_TRUE(rt.LoadScene(scene));
  rt.Step();
  screen.Draw();
  return screen.Pixel(W / 2, H / 2);
}
}  // namespace

TEST(SceneRenderer, EqualOrdersDrawFarToNearInPerspectiveAndInHierarchyOrderOtherwise) {
  struct Case {
    bool orthographic;
    float bodyZ;
    bool dressOnTop;
  } cases[] = {{false, 2, true},    // the body is farther: the dress covers it
               {false, -2, false},  // the body is nearer
               {true, 2, false}};   // orthographic: the later object is drawn last
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.orthographic ? "ortho" : "perspective") +
                 " z=" + std::to_string(c.bodyZ));
    SDL_Color centre = CentreOfOverlap(c.orthographic, c.bodyZ);
    const bool blue = centre.b > 180 && centre.r < 80;
    EXPECT_EQ(blue, c.dressOnTop) << int(centre.r) << "," << int(centre.g) << "," << int(centre.b);
  }
}

TEST(SceneRenderer, TurnedCardsDrawInPerspectiveFromOneRasterisation) {
  for (bool software : {false, true}) {
    SCOPED_TRACE(software ? "mapped by hand" : "SDL's triangles");
    int rasterisations = 0;
    int flat = DrawCard(0, software, &rasterisations);
    EXPECT_GT(flat, 100);
    EXPECT_EQ(rasterisations, 1);  // three frames, one size: one rasterisation
    int turned = DrawCard(60, software);
    // Turned by 60 degrees a card shows about half its width (a little more or less in
    // perspective).
    EXPECT_NEAR(turned, flat / 2, flat * 0.12);
    EXPECT_EQ(DrawCard(180, software), flat);  // seen from behind, mirrored
  }
}

// A card close to a perspective camera, turned a little and reaching past the screen's right
// edge (the menu's front card mid-turn on a tall screen): the dress on it keeps its straight
// sides from row to row, without a seam where one large triangle meets the other, and no part
// of it is missing.
TEST(SceneRenderer, ALargeCardInPerspectiveIsDrawnWholeWithStraightEdges) {
  for (bool software : {false, true}) {
    SCOPED_TRACE(software ? "mapped by hand" : "SDL's triangles");
    SoftwareScreen screen(kAssets, H, CacheFor(software));
    HeadlessRuntime& rt = screen.runtime();
    ASSERT_TRUE(rt.LoadScene(R"({ "objects": [
    { "name": "Camera", "position": [0, 0, -10],
      "components": [ { "type": "Camera", "orthographic": false, "fieldOfView": 60, "background": "#000000" } ] },
    { "name": "Card", "position": [1.6, 0, -4.5], "rotation": [0, 35, 0],
      "components": [ { "type": "SpriteRenderer", "sprite": "art/dress.svg" } ] } ] })"));
    rt.Step();
    screen.Draw();
    // The dress is a trapezoid: its run along a row grows steadily from its top to its hem (its
    // slanted top and bottom edges aside).
    std::vector<int> runs;
    for (int y = 0; y < H; y += 8)
      if (int run = BlueRun(screen, y); run > 0) runs.push_back(run);
    ASSERT_GT(runs.size(), 40u);
    int worstStep = 0;
    for (size_t i = runs.size() / 4; i < runs.size() * 3 / 4; ++i)
      worstStep = std::max(worstStep, std::abs((runs[i + 1] - runs[i]) - (runs[i] - runs[i - 1])));
    EXPECT_LT(worstStep, 12);
  }
}

// A button under a finger is drawn darker with everything it holds (its picture, its label), and
// as before once the finger leaves; the buttons beside it stay as they are.
TEST(SceneRenderer, APressedButtonIsDrawnDarkerWithWhatItHolds) {
  SoftwareScreen screen(kAssets);
  HeadlessRuntime& rt = screen.runtime();
  ASSERT_TRUE(rt.LoadScene(R"({ "objects": [
    { "name": "Canvas", "components": [ { "type": "Canvas" } ], "children": [
      { "name": "Press", "position": [-200, 0, 0], "size": [300, 300],
        "components": [ { "type": "Image", "color": "#f0f0f0" }, { "type": "Button" } ],
        "children": [ { "name": "Icon", "size": [100, 100],
                        "components": [ { "type": "Image", "color": "#40c0f0" } ] } ] },
      { "name": "Beside", "position": [250, 0, 0], "size": [300, 300],
        "components": [ { "type": "Image", "color": "#f0f0f0" }, { "type": "Button" } ] } ] } ] })"));
  rt.Step();
  // Screen pixels, top-left origin: the pressed button's plate and icon, the other button.
  const auto plate = [&] { return screen.Pixel(540 - 200 + 120, 960); };
  const auto icon = [&] { return screen.Pixel(540 - 200, 960); };
  const auto beside = [&] { return screen.Pixel(540 + 250, 960); };
  screen.Draw();
  const SDL_Color plateAtRest = plate(), iconAtRest = icon(), besideAtRest = beside();

  rt.TouchBegin({540 - 200, 960});
  rt.Step();
  screen.Draw();
  EXPECT_LT(plate().r + plate().g + plate().b,
            (plateAtRest.r + plateAtRest.g + plateAtRest.b) * 0.85);
  EXPECT_LT(icon().g + icon().b, (iconAtRest.g + iconAtRest.b) * 0.85);
  EXPECT_EQ(beside().r, besideAtRest.r);

  rt.TouchEnd({540 - 200, 960});
  rt.Step();
  screen.Draw();
  EXPECT_EQ(plate().r, plateAtRest.r);
  EXPECT_EQ(icon().b, iconAtRest.b);
}
