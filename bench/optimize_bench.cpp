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
// 50 mm (61⁴ ≈ 14 million lattice points): the coarse grid, the descents and
// the proof over the hundred thousand points of less area, on `threads`
// threads. (The counters are read after the loop: benchmark::DoNotOptimize on
// a double member rewrote it with this compiler.)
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

// Two fields, searched whole in order of area: the proved optimum.
//   case 0  the defaults, B3 0.3–3 m and B4 0–2.5 m (55 × 51 points), as the
//           manual's example: the least point passes
//   case 1  B1 and B3 0–3 m (61 × 61) with B2 = B4 = 0: toe and crest
//           held by the eccentricity, some thousand points judged
//   case 2  the same at intensity 8 (the fill at 5°) with fak = 180 kPa:
//           held by the earthquake's sliding and bearing
//   case 3  case 0 on a weak foundation (φf 14°, cf 8 kPa): held by the
//           overall stability, whose slip circles are searched for every
//           point of less area that passes the rest, some eight hundred
void BM_OptimizeTwoWidths(benchmark::State& bench) {
  DesignCase designCase;
  std::vector<OptimizeRange> ranges = {RangeOf("B3", 300, 3000), RangeOf("B4", 0, 2500)};
  if (bench.range(0) == 3) {
    designCase.standardCheck.foundationPhi = 14;
    designCase.standardCheck.foundationC = 8;
  } else if (bench.range(0) > 0) {
    ranges = {RangeOf("B1", 0, 3000), RangeOf("B3", 0, 3000)};
    designCase.wallSection.B2 = 0;
    designCase.wallSection.B4 = 0;
  }
  if (bench.range(0) == 2) {
    designCase.standardCheck.seismicIntensity = 8;
    designCase.standardCheck.fak = 180;
    designCase.wallSection.beta = 5;
  }
  OptimizeOptions options;
  options.threads = 2;
  OptimizeResult result;
  for (auto _ : bench) {
    result = OptimizeSection(designCase, ranges, options);
  }
  Report(bench, result);
}
BENCHMARK(BM_OptimizeTwoWidths)->ArgName("case")->DenseRange(0, 3)->Unit(benchmark::kMillisecond);

}  // namespace
