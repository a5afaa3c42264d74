// Save-file speed: encoding and decoding outfit lists, against copying the same bytes.
#include <benchmark/benchmark.h>

#include <cstring>
#include <string>
#include <vector>

#include "save/OutfitFile.h"

namespace {

std::vector<save::OutfitData> SampleOutfits(int count) {
  std::vector<save::OutfitData> outfits(static_cast<std::size_t>(count));
  for (int k = 0; k < count; ++k) {
    for (std::size_t f = 0; f < save::kOutfitFieldCount; ++f) {
      outfits[static_cast<std::size_t>(k)].*save::kOutfitFields[f] = k * 15 + static_cast<int>(f);
    }
  }
  return outfits;
}

void BM_Encode(benchmark::State& state) {
  const auto outfits = SampleOutfits(static_cast<int>(state.range(0)));
  std::size_t bytes = 0;
  for (auto _ : state) {
    std::string encoded = save::EncodeOutfits(outfits);
    bytes = encoded.size();
    benchmark::DoNotOptimize(encoded.data());
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(bytes * state.iterations()));
}

void BM_Decode(benchmark::State& state) {
  const std::string encoded = save::EncodeOutfits(SampleOutfits(static_cast<int>(state.range(0))));
  for (auto _ : state) {
    save::DecodeResult decoded = save::DecodeOutfits(encoded);
    if (!decoded.ok) state.SkipWithError(decoded.error.c_str());
    benchmark::DoNotOptimize(decoded.outfits.data());
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(encoded.size() * state.iterations()));
}

// The floor: a fresh buffer holding a copy of the file's bytes.
void BM_CopyFileBytes(benchmark::State& state) {
  const std::string encoded = save::EncodeOutfits(SampleOutfits(static_cast<int>(state.range(0))));
  for (auto _ : state) {
    std::string copy(encoded.size(), '\0');
    std::memcpy(copy.data(), encoded.data(), encoded.size());
    benchmark::DoNotOptimize(copy.data());
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(encoded.size() * state.iterations()));
}

BENCHMARK(BM_Encode)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Decode)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CopyFileBytes)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);

}  // namespace
