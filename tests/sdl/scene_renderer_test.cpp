// The renderer on the headless engine, drawing into a surface with the software renderer.

#include "engine/sdl/SceneRenderer.h"

#include <gtest/gtest.h>

#include "engine/Headless.h"

namespace {
constexpr int W = 1080, H = 1920;

struct Frame {
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, W, H, 32, SDL_PIXELFORMAT_RGBA32);
  SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
  ~Frame() {
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(surface);
  }
  // Width of the widest run of the dress colour along row y.
  int BlueRun(int y) const {
    const auto* row = static_cast<const Uint8*>(surface->pixels) + y * surface->pitch;
    int best = 0, run = 0;
    for (int x = 0; x < W; ++x) {
      const Uint8* p = row + x * 4;
      bool blue = p[2] > 180 && p[0] < 80;
      run = blue ? run + 1 : 0;
      best = std::max(best, run);
    }
    return best;
  }
};

std::string CardScene(float turnDegrees) {
  return R"({ "objects": [
    { "name": "Camera", "position": [0, 0, -10],
      "components": [ { "type": "Camera", "orthographic": false, "fieldOfView": 60, "background": "#000000" } ] },
    { "name": "Card", "rotation": [0, )" +
         std::to_string(turnDegrees) + R"(, 0],
      "components": [ { "type": "SpriteRenderer", "sprite": "art/dress.svg" } ] } ] })";
}

int DrawCard(float turnDegrees, int* rasterisations = nullptr) {
  HeadlessOptions options;
  options.assetsRoot = GAME_SOURCE_DIR "/tests/e2e/fixtures/doll";
  HeadlessRuntime rt(options);
  EXPECT_TRUE(rt.LoadScene(CardScene(turnDegrees)))
      << (rt.log().lines().empty() ? "" : rt.log().lines().back().text);
  rt.Step();
  Frame frame;
  TextureCache textures(frame.renderer, options.assetsRoot, rt.log());
  TextCache texts(frame.renderer, TextCache::FindFont("", false), TextCache::FindFont("", true),
                  rt.log());
  SceneRenderer renderer(frame.renderer, textures, texts, W, H);
  for (int i = 0; i < 3; ++i) {
    SDL_SetRenderDrawColor(frame.renderer, 0, 0, 0, 255);
    SDL_RenderClear(frame.renderer);
    renderer.Draw(rt.engine());
  }
  SDL_RenderPresent(frame.renderer);
  if (rasterisations) *rasterisations = textures.rasterisations();
  // The dress's widest row: 4 units at 10 units in front of a 60 degree camera.
  return frame.BlueRun(H / 2 + 200);
}

// The colour at the screen's centre with the dress listed before the body, the body `bodyZ`
// units behind it, both at sorting order 0.
SDL_Color CentreOfOverlap(bool orthographic, float bodyZ) {
  HeadlessOptions options;
  options.assetsRoot = GAME_SOURCE_DIR "/tests/e2e/fixtures/doll";
  HeadlessRuntime rt(options);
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
  Frame frame;
  TextureCache textures(frame.renderer, options.assetsRoot, rt.log());
  TextCache texts(frame.renderer, TextCache::FindFont("", false), TextCache::FindFont("", true),
                  rt.log());
  SceneRenderer renderer(frame.renderer, textures, texts, W, H);
  renderer.Draw(rt.engine());
  SDL_RenderPresent(frame.renderer);
  const auto* p = static_cast<const Uint8*>(frame.surface->pixels) +
                  (H / 2) * frame.surface->pitch + (W / 2) * 4;
  return SDL_Color{p[0], p[1], p[2], p[3]};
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
  int rasterisations = 0;
  int flat = DrawCard(0, &rasterisations);
  EXPECT_GT(flat, 100);
  EXPECT_EQ(rasterisations, 1);  // three frames, one size: one rasterisation
  int turned = DrawCard(60);
  // Turned by 60 degrees a card shows about half its width (a little more or less in perspective).
  EXPECT_NEAR(turned, flat / 2, flat * 0.12);
  EXPECT_EQ(DrawCard(180), flat);  // seen from behind, mirrored
}
