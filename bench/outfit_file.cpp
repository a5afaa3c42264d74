// outfit-file against cat of the same bytes, as whole processes: to-json of a save file of N
// outfits (its output to /dev/null) and from-json of those lines, each timed against `cat` of
// the JSON lines. Medians of the runs; the ratios are reported as counters.
//   fromJsonOverCat        the save file written beside the input, with its durable write
//                          (fsync and rename over the previous file), as a player's disk has it
//   fromJsonInMemoryOverCat the same into a memory file system (/dev/shm), where the durable
//                          write costs nothing: the tool's own work
//   fromJsonOverCatToFile  from-json (disk) against `cat` writing the lines over its previous
//                          output beside the input, as from-json replaces the previous save file:
//                          cat then also writes to the disk, though five times the bytes and
//                          without a sync
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "Scripts/save/OutfitFile.h"
#include "Scripts/save/OutfitStore.h"
#include "engine/DiskFileSystem.h"
#include "tests/save/ListStream.h"

namespace {
namespace fs = std::filesystem;

double Seconds(const std::string& command) {
  const auto start = std::chrono::steady_clock::now();
  if (std::system(command.c_str()) != 0) return -1;
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values.empty() ? 0 : values[values.size() / 2];
}

void BM_OutfitFileAgainstCat(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  const std::string name = "outfit-file-bench-" + std::to_string(count);
  const fs::path dir = fs::temp_directory_path() / name;
  const fs::path memory = fs::path("/dev/shm") / name;
  fs::create_directories(dir);
  std::error_code noMemoryFolder;
  fs::create_directories(memory, noMemoryFolder);
  const std::string save = (dir / "in.save").string(), json = (dir / "lines.json").string(),
                    out = (dir / "out.save").string(), memoryOut = (memory / "out.save").string(),
                    catOut = (dir / "cat.out").string(), tool = OUTFIT_FILE_EXECUTABLE;
  std::string error;
  DiskFileSystem files(dir.string());
  if (!save::SaveOutfits(files, save, save_test::SampleOutfits(count), error)) {
    state.SkipWithError(error.c_str());
    return;
  }
  if (Seconds(tool + " to-json " + save + " > " + json) < 0) {
    state.SkipWithError("to-json failed");
    return;
  }
  std::vector<double> toJson, fromJson, fromJsonInMemory, cat, catToFile;
  for (auto _ : state) {
    cat.push_back(Seconds("cat " + json + " > /dev/null"));
    toJson.push_back(Seconds(tool + " to-json " + save + " > /dev/null"));
    fromJson.push_back(Seconds(tool + " from-json " + out + " < " + json));
    if (!noMemoryFolder) {
      fromJsonInMemory.push_back(Seconds(tool + " from-json " + memoryOut + " < " + json));
    }
  }
  // Apart, so that its writing does not reach the disk while the tool is timed.
  for (std::size_t run = 0; run < cat.size(); ++run) {
    catToFile.push_back(Seconds("cat " + json + " > " + catOut));
  }
  const double catSeconds = Median(cat);
  state.counters["catMs"] = catSeconds * 1000;
  state.counters["toJsonOverCat"] = Median(toJson) / catSeconds;
  state.counters["fromJsonOverCat"] = Median(fromJson) / catSeconds;
  if (!noMemoryFolder) {
    state.counters["fromJsonInMemoryOverCat"] = Median(fromJsonInMemory) / catSeconds;
  }
  state.counters["catToFileMs"] = Median(catToFile) * 1000;
  state.counters["fromJsonOverCatToFile"] = Median(fromJson) / Median(catToFile);
  fs::remove_all(dir);
  fs::remove_all(memory, noMemoryFolder);
}
BENCHMARK(BM_OutfitFileAgainstCat)
    ->Arg(100000)
    ->Arg(1000000)
    ->Iterations(9)
    ->Unit(benchmark::kMillisecond);
}  // namespace
