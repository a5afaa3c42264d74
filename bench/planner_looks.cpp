// The planner with many saved looks, on the real Liora scene (headless, no drawing): opening
// the scene with N looks in the save file, reading that file alone, and a frame of scrolling
// the column. With only the buttons in view made, 100,000 looks should cost what 10 do beyond
// reading the file.

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "Scripts/Liora.h"
#include "Scripts/save/OutfitStore.h"
#include "tests/game/GameRuntime.h"

namespace {

std::vector<save::OutfitData> Looks(int count) {
  std::vector<save::OutfitData> looks(static_cast<size_t>(count));
  for (int n = 0; n < count; ++n) {
    looks[n].hairIndex = n % 7;
    looks[n].dressIndex = 1 + n % 6;
    looks[n].outfitIndex = n;
  }
  return looks;
}

std::string SavePath(GameRuntime& game) {
  return game.rt.dataDir() + "/outfits_planner.save";
}

void WriteLooks(GameRuntime& game, int count) {
  std::string error;
  if (!save::SaveOutfits(game.rt.files(), SavePath(game), Looks(count), error))
    throw std::runtime_error(error);
  game.rt.settings().SetInt("ads", 1);  // no ad overlay over the scene
  game.rt.settings().SetInt("ExplainPopUp", 0);
}

// Loads Liora and runs frames until its components have started (the planner is built then).
void OpenLiora(GameRuntime& game) {
  game.rt.engine().LoadScene("Liora");
  game.rt.Step();
  game.rt.Step();
}

int ButtonsMade(GameRuntime& game) {
  GameObject* content = game.rt.engine().Find("Canvas/Planner/Outfits/Content");
  int buttons = 0;
  if (content)
    for (GameObject* child : content->children())
      if (child->activeSelf() && child->GetComponent<Button>()) ++buttons;
  return buttons;
}

void BM_ReadSaveFile(benchmark::State& state) {
  GameRuntime game;
  WriteLooks(game, static_cast<int>(state.range(0)));
  for (auto _ : state) {
    save::LoadedOutfits loaded = save::LoadOutfits(game.rt.files(), SavePath(game));
    benchmark::DoNotOptimize(loaded.outfits.data());
  }
}

// The switch to Liora and its first frames, save file read and buttons made included.
void BM_OpenPlanner(benchmark::State& state) {
  GameRuntime game;
  WriteLooks(game, static_cast<int>(state.range(0)));
  game.rt.engine().LoadScene("Menu");
  game.rt.Step();
  for (auto _ : state) {
    OpenLiora(game);
    state.PauseTiming();
    game.rt.engine().LoadScene("Menu");
    game.rt.Step();
    state.ResumeTiming();
  }
  OpenLiora(game);
  state.counters["buttons"] = ButtonsMade(game);
  state.counters["objects"] = static_cast<double>(game.rt.engine().AllObjects().size());
}

// A frame of a steady scroll through the column (a finger's 40 units a frame), turning at its
// ends; buttons are bound to the looks that come into view.
void BM_ScrollingFrame(benchmark::State& state) {
  GameRuntime game;
  WriteLooks(game, static_cast<int>(state.range(0)));
  OpenLiora(game);
  auto* list = game.rt.engine().Find("Canvas/Planner/Outfits")->GetComponent<ScrollList>();
  float step = 40;
  for (auto _ : state) {
    if (list->scrollOffset + step > list->MaxOffset() || list->scrollOffset + step < 0)
      step = -step;
    list->ScrollBy(step);
    game.rt.Step();
  }
  state.counters["buttons"] = ButtonsMade(game);
}

}  // namespace

BENCHMARK(BM_ReadSaveFile)->Arg(10)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenPlanner)->Arg(10)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ScrollingFrame)->Arg(10)->Arg(100000)->Unit(benchmark::kMicrosecond);
