// One frame of a busy scene: 2,000 objects, 200 running routines, 100 pending timed calls.

#include <benchmark/benchmark.h>

#include "platform/Reflection.h"
#include "tests/support/Headless.h"

namespace {

// Fills a headless engine with grouped Busy components, gives some of them routines and timed
// calls, then measures single steps of 1/60 s.
class Busy : public Component {
 public:
  int ticks = 0;
  void OnUpdate() override { ++ticks; }
  void Tick() { ++ticks; }
  Routine Spin() {
    for (;;) {
      ++ticks;
      // Shorter than the 1/60 s step, so the wait has run out by the next timed frame.
      co_await WaitForSeconds{0.001f};
    }
  }
};

}  // namespace

REGISTER_COMPONENT(Busy) {
  b.Method("Tick", &Busy::Tick);
}

static void BM_FrameOfBusyScene(benchmark::State& state) {
  HeadlessRuntime rt;
  Engine& e = rt.engine();
  std::vector<Busy*> busy;
  for (int i = 0; i < 100; ++i) {
    GameObject* group = e.CreateObject("Group" + std::to_string(i));
    // 100 groups and 100 x 19 items make the 2,000 objects.
    for (int j = 0; j < 19; ++j) {
      GameObject* o = e.CreateObject("Item" + std::to_string(j), group);
      busy.push_back(o->AddComponent<Busy>());
    }
  }
  for (int i = 0; i < 200; ++i) busy[i]->StartRoutine(busy[i]->Spin());
  for (int i = 0; i < 100; ++i) busy[i]->CallLater("Tick", 1e6f);  // pending all along
  // Untimed, so the work of the first step stays out of the measurement.
  rt.Step();
  for (auto _ : state) rt.Step(1.0f / 60);
  state.counters["objects"] = static_cast<double>(e.AllObjects().size());
}
BENCHMARK(BM_FrameOfBusyScene)->Unit(benchmark::kMicrosecond);
