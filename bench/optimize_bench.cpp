#include <benchmark/benchmark.h>

#include <vector>

#include "core/explore/optimize.h"

namespace {

using namespace wallcheck::core;

OptimizeRange RangeOf(const char* name, double from, double to) {
  return {FindDesignField(name), from, to, 50};
}

void Report(benchmark::State& bench, const OptimizeResult& result) {
  bench.counters["area_m2"] = result.area;
  bench.counters["judged"] = static_cast<double>(result.judged);
  bench.counters["overall"] = static_cast<double>(result.overallSearched);
  bench.counters["found"] = result.found ? 1 : 0;
}

// The least section of the defaults over B1 … B4, each 0–3 m in steps of
// 50 mm (61⁴ ≈ 14 million lattice points): the coarse grid and the descents,
// on `threads` threads.
void BM_OptimizeFourWidths(benchmark::State& bench) {
  const std::vector<OptimizeRange> ranges = {RangeOf("B1", 0, 3000), RangeOf("B2", 0, 3000),
                                             RangeOf("B3", 0, 3000), RangeOf("B4", 0, 3000)};
  OptimizeOptions options;
  options.threads = static_cast<unsigned>(bench.range(0));
  OptimizeResult result;
  for (auto _ : bench) {
    result = OptimizeSection(DesignCase{}, ranges, options);
  }
  Report(bench, result);
}
BENCHMARK(BM_OptimizeFourWidths)
    ->ArgName("threads")
    ->Arg(1)
    ->Arg(2)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// The same at intensity 8 (the fill's slope eased to 5° so that the
// earthquake's pressure exists) with a bearing capacity to meet: both
// situations' overall stability, the earthquake's checks and the bearing
// among the constraints.
void BM_OptimizeFourWidthsSeismic(benchmark::State& bench) {
  const std::vector<OptimizeRange> ranges = {RangeOf("B1", 0, 3000), RangeOf("B2", 0, 3000),
                                             RangeOf("B3", 0, 3000), RangeOf("B4", 0, 3000)};
  DesignCase designCase;
  designCase.standardCheck.seismicIntensity = 8;
  designCase.standardCheck.fak = 180;
  designCase.wallSection.beta = 5;
  OptimizeOptions options;
  options.threads = static_cast<unsigned>(bench.range(0));
  OptimizeResult result;
  for (auto _ : bench) {
    result = OptimizeSection(designCase, ranges, options);
  }
  Report(bench, result);
}
BENCHMARK(BM_OptimizeFourWidthsSeismic)
    ->ArgName("threads")
    ->Arg(1)
    ->Arg(2)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// Two fields, B3 0.3–3 m and B4 0–2.5 m (55 × 51 points), searched whole in
// order of area: the proved optimum; the fill at 5°, static or at intensity 8.
void BM_OptimizeTwoWidths(benchmark::State& bench) {
  const std::vector<OptimizeRange> ranges = {RangeOf("B3", 300, 3000), RangeOf("B4", 0, 2500)};
  DesignCase designCase;
  designCase.standardCheck.seismicIntensity = static_cast<double>(bench.range(0));
  designCase.wallSection.beta = 5;
  OptimizeOptions options;
  options.threads = 2;
  OptimizeResult result;
  for (auto _ : bench) {
    result = OptimizeSection(designCase, ranges, options);
  }
  Report(bench, result);
}
BENCHMARK(BM_OptimizeTwoWidths)
    ->ArgName("intensity")
    ->Arg(0)
    ->Arg(8)
    ->Unit(benchmark::kMillisecond);

}  // namespace
