#include <benchmark/benchmark.h>

#include "core/calculation.h"
#include "core/input_blocks.h"
#include "core/wall_state.h"

namespace {

using namespace wallcheck::core;

WallState SavedDefaults() {
  WallState state;
  const DesignCase defaults;
  state.SaveDesignCase(defaults);
  return state;
}

// The calculate command on the defaults, the whole report text included.
void BM_RunCalculation(benchmark::State& bench) {
  WallState state = SavedDefaults();
  for (auto _ : bench) {
    CalcOutcome outcome = RunCalculation(state);
    benchmark::DoNotOptimize(outcome.text.data());
  }
}
BENCHMARK(BM_RunCalculation);

// The values alone, as a design sweep computes them per case.
void BM_CalculateValues(benchmark::State& bench) {
  DesignCase input;
  for (auto _ : bench) {
    benchmark::DoNotOptimize(input);
    CalcValues values = CalculateValues(input);
    benchmark::DoNotOptimize(values);
  }
}
BENCHMARK(BM_CalculateValues);

// A design sweep: one case per crest width, values only, as the command-line
// sweep computes its rows. Reported as cases per second.
void BM_SweepCase(benchmark::State& bench) {
  DesignCase input;
  double crest = 1000;
  for (auto _ : bench) {
    input.wallSection.B3 = crest;
    crest = crest < 3000 ? crest + 10 : 1000;
    CalcValues values = CalculateValues(input);
    benchmark::DoNotOptimize(values);
  }
  bench.SetItemsProcessed(bench.iterations());
}
BENCHMARK(BM_SweepCase);

void BM_SoilBlock(benchmark::State& bench) {
  const FillSoil soil;
  for (auto _ : bench) {
    benchmark::DoNotOptimize(BuildSoilBlock(soil));
  }
}
BENCHMARK(BM_SoilBlock);

void BM_SectionBlock(benchmark::State& bench) {
  const WallSection wall;
  for (auto _ : bench) {
    benchmark::DoNotOptimize(BuildSectionBlock(wall));
  }
}
BENCHMARK(BM_SectionBlock);

void BM_ParamBlock(benchmark::State& bench) {
  const CalcParams params;
  for (auto _ : bench) {
    benchmark::DoNotOptimize(BuildParamBlock(params));
  }
}
BENCHMARK(BM_ParamBlock);

}  // namespace
