// The reference the map benchmarks measure against in the same run: one copy
// of the whole hex record table. A program that includes this registers it
// (and runs it) before its own benchmarks.
#pragma once

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "world/map_data.h"

inline void BM_CopyHexTableReference(benchmark::State& state) {
  static std::vector<uint8_t> copy(sizeof gBlock);
  for (auto _ : state) {
    std::memcpy(copy.data(), gBlock, sizeof gBlock);
    benchmark::DoNotOptimize(copy.data());
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_CopyHexTableReference);
