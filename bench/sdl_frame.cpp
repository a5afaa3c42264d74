// Frame time (update plus render) of a dress-up-like scene at 1080 x 1920 with the software
// renderer, and the time from process start to the first drawn frame of the game executable.

#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <cstdio>
#include <string>

#include "engine/sdl/SceneRenderer.h"
#include "tests/support/Headless.h"

#ifdef DRESSUP_EXECUTABLE
#include <chrono>
#endif

namespace {
constexpr int W = 1080, H = 1920;
const char* kAssets = GAME_SOURCE_DIR "/tests/e2e/fixtures/doll";

// A doll of layered sprites in the world and six scroll lists of twenty items on a canvas.
std::string DressUpScene() {
  std::string doll;
  // The three pictures are reused in turn over the twelve layers, so layer 4 shows art/dress.svg.
  // The conditional comma goes in front of each entry but the first, since JSON allows none after
  // the last.
  const char* art[] = {"art/body.svg", "art/dress.svg", "art/hair.svg"};
  for (int i = 0; i < 12; ++i)
    doll += std::string(i ? "," : "") + R"({ "name": "Layer)" + std::to_string(i) +
            R"(", "position": [0, 1, 0], "components": [ { "type": "SpriteRenderer", "sprite": ")" +
            art[i % 3] + R"(", "sortingOrder": )" + std::to_string(i) + " } ] }";
  std::string lists;
  // The lists sit 180 units apart from y = -900 up to y = 0 (-900 + 5 * 180). As each is 170 high,
  // neighbours keep a gap of 10 and do not overlap.
  for (int l = 0; l < 6; ++l) {
    std::string items;
    // The twenty pictures of 160 units need 3200 across a list 1000 wide, so much of each row
    // reaches past its list. Adding the list's number to the index makes neighbouring rows start
    // with different art.
    for (int i = 0; i < 20; ++i)
      items += std::string(i ? "," : "") + R"({ "name": "Item)" + std::to_string(i) +
               R"(", "size": [160, 160], "components": [ { "type": "Image", "sprite": ")" +
               art[(i + l) % 3] + R"(" } ] })";
    lists += std::string(l ? "," : "") + R"({ "name": "List)" + std::to_string(l) +
             R"(", "position": [0, )" + std::to_string(-900 + l * 180) +
             R"(, 0], "size": [1000, 170],
      "components": [ { "type": "Image", "color": "#ffffff80" },
                      { "type": "ScrollList", "content": "Canvas/List)" +
             std::to_string(l) + R"(/Content" } ],
      "children": [ { "name": "Content", "size": [1000, 170],
        "components": [ { "type": "LayoutGroup", "horizontal": true, "spacing": 10, "padding": 5 } ],
        "children": [ )" +
             items + " ] } ] }";
  }
  return R"({ "objects": [
    { "name": "Camera", "position": [0, 0, -10],
      "components": [ { "type": "Camera", "orthographic": true, "orthographicSize": 9.6 } ] },
    { "name": "Doll", "children": [ )" +
         doll + R"( ] },
    { "name": "Canvas", "components": [ { "type": "Canvas", "sortingOrder": 20 } ], "children": [
      { "name": "Title", "position": [0, 850, 0], "size": [1000, 120],
        "components": [ { "type": "Text", "text": "Liora  ★ 12", "fontSize": 80 } ] },
      { "name": "Submit", "position": [0, -880, 0], "size": [400, 120],
        "components": [ { "type": "Image", "color": "#ff3080" }, { "type": "Button" } ] },
      )" +
         lists + " ] } ] }";
}

// Update plus render of frames of `rt`'s current scene on a software renderer.
void MeasureFrames(benchmark::State& state, HeadlessRuntime& rt, const std::string& assets) {
  // The renderer draws into this surface in memory, so the surface must outlive it: both are
  // released at the end in the opposite order.
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, W, H, 32, SDL_PIXELFORMAT_RGBA32);
  SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
  {
    // The caches and the scene hold the renderer. Their block ends before SDL_DestroyRenderer, so
    // their destructors still run against a live renderer.
    TextureCache textures(renderer, assets, rt.log());
    TextCache texts(renderer, TextCache::FindFont("", false), TextCache::FindFont("", true),
                    rt.log());
    SceneRenderer scene(renderer, textures, texts, W, H);
    for (int i = 0; i < 10; ++i) {  // warm the caches: rasterising happens once per size
      rt.Step();
      scene.Draw(rt.engine());
    }
    for (auto _ : state) {
      // The step is a fixed 1/60 s whatever the frame really took, so a slow machine simulates the
      // same motion per frame as a fast one.
      rt.Step(1.0f / 60);
      SDL_SetRenderDrawColor(renderer, 30, 30, 40, 255);
      SDL_RenderClear(renderer);
      scene.Draw(rt.engine());
      // SDL may queue drawing commands. Flushing inside the loop makes their cost count towards
      // the frame that issued them.
      SDL_RenderFlush(renderer);
    }
    // The counters are read here because the scene and the textures end with this block; dividing
    // by 1 << 20 turns bytes into MB.
    state.counters["drawn"] = scene.drawnCount();
    state.counters["textureMB"] = static_cast<double>(textures.bytes()) / (1 << 20);
  }
  // Linux gives ru_maxrss in KB, hence the division by 1024. It is the peak of the whole process
  // so far, so benchmarks run earlier in the same process count too.
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  state.counters["peakRssMB"] = usage.ru_maxrss / 1024.0;
  SDL_DestroyRenderer(renderer);
  SDL_FreeSurface(surface);
}

void BM_FrameSoftwareRenderer(benchmark::State& state) {
  HeadlessOptions options;
  options.assetsRoot = kAssets;
  HeadlessRuntime rt(options);
  // There is no return here: after an error the timed loop runs no iterations, while the set-up
  // and the warm frames in MeasureFrames still run.
  if (!rt.LoadScene(DressUpScene())) state.SkipWithError("scene did not load");
  MeasureFrames(state, rt, kAssets);
}
BENCHMARK(BM_FrameSoftwareRenderer)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(10)
    ->ReportAggregatesOnly(true);

// The game's own "Liora" scene with all its item lists built (ads off, so no overlay).
void BM_FrameLioraScene(benchmark::State& state) {
  const std::string assets = GAME_SOURCE_DIR "/assets";
  HeadlessOptions options;
  options.assetsRoot = assets;
  HeadlessRuntime rt(options);
  // The setting is stored before the scene is loaded, so it is already in place when the scene's
  // objects are built.
  rt.settings().SetInt("ads", 1);
  rt.engine().LoadScene("Liora");
  rt.Step();
  if (rt.engine().ActiveSceneName() != "Liora") state.SkipWithError("Liora did not load");
  MeasureFrames(state, rt, assets);
}
BENCHMARK(BM_FrameLioraScene)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(10)
    ->ReportAggregatesOnly(true);

#ifdef DRESSUP_EXECUTABLE
// From starting the process to the game's "First frame drawn" line (its own measure, from the
// start of main, is reported as "inProcessMs").
void BM_StartToFirstFrame(benchmark::State& state) {
  // The prefix sets the variable for this command alone, as popen runs it through a shell. Three
  // frames let the game end by itself, and 2>&1 lets the log line be found on either stream.
  std::string cmd =
      std::string("SDL_AUDIODRIVER=dummy ") + DRESSUP_EXECUTABLE +
      " --video dummy --fixed-dt 0.0166666667 --frames 3 --data-dir /tmp/dressup-bench --assets " +
      kAssets + " 2>&1";
  double inProcess = 0;
  for (auto _ : state) {
    auto start = std::chrono::steady_clock::now();
    FILE* out = popen(cmd.c_str(), "r");
    if (!out) {
      state.SkipWithError("could not start the game");
      break;
    }
    char line[512];
    bool seen = false;
    // Reading goes on to the end of the output after the line is found, so the game can finish
    // writing before pclose waits for it. That extra time is not measured, because the iteration
    // time is set at the first match.
    while (fgets(line, sizeof line, out)) {
      if (!seen && std::string(line).find("First frame drawn after") != std::string::npos) {
        seen = true;
        state.SetIterationTime(
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        // Adding 6 skips "after" and the space behind it, so "First frame drawn after 85.5 ms"
        // would give 85.5. Each iteration overwrites the value, so the counter shows the last one.
        std::sscanf(std::string(line).substr(std::string(line).find("after") + 6).c_str(), "%lf",
                    &inProcess);
      }
    }
    pclose(out);
    if (!seen) state.SkipWithError("no first frame in the game's log");
  }
  state.counters["inProcessMs"] = inProcess;
}
// Manual time makes the reported figure the one given to SetIterationTime. Five iterations in each
// of five repetitions start the game 25 times.
BENCHMARK(BM_StartToFirstFrame)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
#endif
}  // namespace
