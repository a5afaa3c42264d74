// outfit-file against cat of the same bytes, as whole processes: to-json of a save file of N
// outfits (its output to /dev/null) and from-json of those lines, each timed against `cat` of
// the JSON lines. The ratios are reported as counters.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "save/OutfitFile.h"
#include "save/OutfitStore.h"
#include "tests/save/ListStream.h"

#ifdef OUTFIT_FILE_EXECUTABLE
namespace {
namespace fs = std::filesystem;

double Seconds(const std::string& command) {
  const auto start = std::chrono::steady_clock::now();
  if (std::system(command.c_str()) != 0) return -1;
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void BM_OutfitFileAgainstCat(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  const fs::path dir = fs::temp_directory_path() / ("outfit-file-bench-" + std::to_string(count));
  fs::create_directories(dir);
  const std::string save = (dir / "in.save").string(), json = (dir / "lines.json").string(),
                    out = (dir / "out.save").string(), tool = OUTFIT_FILE_EXECUTABLE;
  std::string error;
  if (!save::SaveOutfitsToFile(save, save_test::SampleOutfits(count), error)) {
    state.SkipWithError(error.c_str());
    return;
  }
  if (Seconds(tool + " to-json " + save + " > " + json) < 0) {
    state.SkipWithError("to-json failed");
    return;
  }
  double toJson = 0, fromJson = 0, cat = 0;
  for (auto _ : state) {
    toJson += Seconds(tool + " to-json " + save + " > /dev/null");
    fromJson += Seconds(tool + " from-json " + out + " < " + json);
    cat += Seconds("cat " + json + " > /dev/null");
  }
  state.counters["toJsonOverCat"] = toJson / cat;
  state.counters["fromJsonOverCat"] = fromJson / cat;
  state.counters["catMs"] = cat * 1000 / static_cast<double>(state.iterations());
  fs::remove_all(dir);
}
BENCHMARK(BM_OutfitFileAgainstCat)
    ->Arg(100000)
    ->Arg(1000000)
    ->Iterations(5)
    ->Unit(benchmark::kMillisecond);
}  // namespace
#endif
