// Save-file speed: encoding and decoding outfit lists, against copying the same bytes in memory
// and against the .NET binary formatter (Mono) doing the same work, timed in the same run.
#include <benchmark/benchmark.h>

#include <cstring>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "Scripts/save/OutfitFile.h"
#include "tests/save/ListStream.h"
#include "tests/save/peer/DotNetPeer.h"

namespace {

void BM_Encode(benchmark::State& state) {
  const auto outfits = save_test::SampleOutfits(static_cast<int>(state.range(0)));
  std::size_t bytes = 0;
  for (auto _ : state) {
    std::string encoded = save::EncodeOutfits(outfits);
    bytes = encoded.size();
    benchmark::DoNotOptimize(encoded.data());
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(bytes * state.iterations()));
}

void DecodeBenchmark(benchmark::State& state, save::DecodeResult (*decode)(std::string_view)) {
  const std::string encoded =
      save::EncodeOutfits(save_test::SampleOutfits(static_cast<int>(state.range(0))));
  for (auto _ : state) {
    save::DecodeResult decoded = decode(encoded);
    if (!decoded.ok) state.SkipWithError(decoded.error.c_str());
    benchmark::DoNotOptimize(decoded.outfits.data());
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(encoded.size() * state.iterations()));
}

void BM_Decode(benchmark::State& state) {
  DecodeBenchmark(state, save::DecodeOutfits);
}
// The general reader alone, which builds the object graph: what the direct reader saves.
void BM_DecodeThroughGraph(benchmark::State& state) {
  DecodeBenchmark(state, save::DecodeOutfitsThroughGraph);
}

// The floor: a fresh buffer holding a copy of the file's bytes.
void BM_CopyFileBytes(benchmark::State& state) {
  const std::string encoded =
      save::EncodeOutfits(save_test::SampleOutfits(static_cast<int>(state.range(0))));
  for (auto _ : state) {
    std::string copy(encoded.size(), '\0');
    std::memcpy(copy.data(), encoded.data(), encoded.size());
    benchmark::DoNotOptimize(copy.data());
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(encoded.size() * state.iterations()));
}

struct PeerTimes {
  std::string error;
  double writeMs = 0;
  double readMs = 0;
};

// The peer serializes and deserializes the same list in memory several times and reports
// the medians; one run serves both benchmarks of a size.
const PeerTimes& PeerMedians(int count) {
  static std::map<int, PeerTimes> cache;
  auto [entry, fresh] = cache.try_emplace(count);
  PeerTimes& times = entry->second;
  if (!fresh) return times;
  if (auto why = save_test::DotNetPeer::Unavailable()) {
    times.error = "no .NET peer: " + *why;
    return times;
  }
  const save_test::DotNetPeer peer{std::string(save::kGameLibraryName)};
  std::string output;
  const int repeats = count >= 100000 ? 5 : 11;
  if (peer.Run({"time", std::to_string(count), std::to_string(repeats)}, output) != 0) {
    times.error = "the .NET peer failed " + peer.Error();
    return times;
  }
  std::istringstream(output) >> times.writeMs >> times.readMs;
  return times;
}

void PeerBenchmark(benchmark::State& state, bool write) {
  const PeerTimes& times = PeerMedians(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    if (!times.error.empty()) {
      state.SkipWithError(times.error.c_str());
      break;
    }
    state.SetIterationTime((write ? times.writeMs : times.readMs) / 1000.0);
  }
}

void BM_DotNetPeerEncode(benchmark::State& state) {
  PeerBenchmark(state, true);
}
void BM_DotNetPeerDecode(benchmark::State& state) {
  PeerBenchmark(state, false);
}

BENCHMARK(BM_Encode)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Decode)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DecodeThroughGraph)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CopyFileBytes)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DotNetPeerEncode)
    ->Arg(10000)
    ->Arg(100000)
    ->UseManualTime()
    ->Iterations(1)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DotNetPeerDecode)
    ->Arg(10000)
    ->Arg(100000)
    ->UseManualTime()
    ->Iterations(1)
    ->Unit(benchmark::kMicrosecond);

}  // namespace
