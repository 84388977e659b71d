// Presenting a 1600 by 1280 8-bit frame: the SDL back end's conversion
// through the palette into the texture's 32-bit pixels, beside a plain
// copy-with-lookup of the same pixels. Target: at most twice the plain copy.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <vector>

#include "bench/recording_reporter.h"
#include "platform/present_convert.h"

namespace {

constexpr int kWidth = 1600;
constexpr int kHeight = 1280;

// Each pixel takes bits 16 to 23 of a linear congruential sequence, so values spread over 0 to
// 255, while the palette's i*7 wraps modulo 256.
struct Frame {
  std::vector<uint8_t> pixels = std::vector<uint8_t>(kWidth * kHeight);
  std::vector<uint32_t> target = std::vector<uint32_t>(kWidth * kHeight);
  uint8_t palette[768];
  Frame() {
    uint32_t seed = 12345;
    for (uint8_t& p : pixels) {
      seed = seed * 1103515245u + 12345u;
      p = static_cast<uint8_t>(seed >> 16);
    }
    for (int i = 0; i < 768; ++i) palette[i] = static_cast<uint8_t>(i * 7);
  }
};

Frame& TheFrame() {
  // A function-local static builds the frame once, on first use, so both benchmarks read the same
  // pixels and palette.
  static Frame frame;
  return frame;
}

void BM_PresentConvert(benchmark::State& state) {
  Frame& f = TheFrame();
  for (auto _ : state) {
    // Rows are packed with no padding: the source pitch is kWidth bytes and the target pitch
    // kWidth*4 bytes.
    ConvertFrameToArgb(f.pixels.data(), kWidth, kHeight, kWidth, f.palette, f.target.data(), kWidth * 4);
    benchmark::DoNotOptimize(f.target.data());
    benchmark::ClobberMemory();
  }
  // Bytes count source pixels, 2,048,000 an iteration, the same in both benchmarks, so their rates
  // compare directly.
  state.SetBytesProcessed(state.iterations() * kWidth * kHeight);
}
BENCHMARK(BM_PresentConvert);

void BM_PlainLookupCopy(benchmark::State& state) {
  Frame& f = TheFrame();
  uint32_t table[256];
  // The table is built outside the timed loop, so only the per-pixel lookup is measured.
  BuildArgbTable(f.palette, table);
  for (auto _ : state) {
    const uint8_t* src = f.pixels.data();
    uint32_t* dst = f.target.data();
    for (size_t i = 0, n = f.pixels.size(); i < n; ++i) dst[i] = table[src[i]];
    benchmark::DoNotOptimize(f.target.data());
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(state.iterations() * kWidth * kHeight);
}
BENCHMARK(BM_PlainLookupCopy);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  RecordingReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  const double convert = reporter.Time("BM_PresentConvert");
  const double plain = reporter.Time("BM_PlainLookupCopy");
  if (convert > 0 && plain > 0) {
    // For example, 3.0 ms of conversion against 2.0 ms of plain copy gives 1.50, which meets the
    // target.
    const double ratio = convert / plain;
    std::printf("present %dx%d: conversion %.3f ms, plain copy-with-lookup %.3f ms, ratio %.2f (target <= 2.00): %s\n",
                kWidth, kHeight, convert / 1e6, plain / 1e6, ratio, ratio <= 2.0 ? "met" : "NOT met");
  }
  benchmark::Shutdown();
  return 0;
}
