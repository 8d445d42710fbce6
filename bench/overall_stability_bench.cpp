#include <benchmark/benchmark.h>

#include "core/slope/overall_stability.h"

namespace {

using namespace wallcheck::core;

// The overall-stability check of the default wall: the standard check's
// applicability, the model and one search (the static situation); the
// counter is the number of circles tried.
void BM_OverallStabilityStatic(benchmark::State& bench) {
  const DesignCase designCase;
  long circles = 0;
  for (auto _ : bench) {
    const OverallStability result = CheckOverallStability(designCase);
    benchmark::DoNotOptimize(result.staticSituation.F);
    circles = result.staticSituation.circles;
  }
  bench.counters["circles"] = static_cast<double>(circles);
}
BENCHMARK(BM_OverallStabilityStatic)->Unit(benchmark::kMillisecond);

// The same at intensity 8: the static search and the seismic one.
void BM_OverallStabilitySeismic(benchmark::State& bench) {
  DesignCase designCase;
  designCase.standardCheck.seismicIntensity = 8;
  long circles = 0;
  for (auto _ : bench) {
    const OverallStability result = CheckOverallStability(designCase);
    benchmark::DoNotOptimize(result.seismic->F);
    circles = result.seismic->circles;
  }
  bench.counters["circles"] = static_cast<double>(circles);
}
BENCHMARK(BM_OverallStabilitySeismic)->Unit(benchmark::kMillisecond);

// The static situation of the defaults with B3 50 mm wider, searched from
// the critical circle of the defaults: a neighbouring cell of a map, the
// next point of a sweep.
void BM_OverallStabilityFromNeighbour(benchmark::State& bench) {
  const OverallStart start = StartFrom(CheckOverallStability(DesignCase{}));
  DesignCase neighbour;
  neighbour.wallSection.B3 += 50;
  long circles = 0;
  for (auto _ : bench) {
    const OverallStability result = CheckOverallStability(neighbour, nullptr, start);
    benchmark::DoNotOptimize(result.staticSituation.F);
    circles = result.staticSituation.circles;
  }
  bench.counters["circles"] = static_cast<double>(circles);
}
BENCHMARK(BM_OverallStabilityFromNeighbour)->Unit(benchmark::kMillisecond);

// With the working's text, as the calculation book asks for it.
void BM_OverallStabilityWithText(benchmark::State& bench) {
  const DesignCase designCase;
  for (auto _ : bench) {
    std::string text;
    const OverallStability result = CheckOverallStability(designCase, &text);
    benchmark::DoNotOptimize(text.data());
    benchmark::DoNotOptimize(result.staticSituation.F);
  }
}
BENCHMARK(BM_OverallStabilityWithText)->Unit(benchmark::kMillisecond);

}  // namespace
