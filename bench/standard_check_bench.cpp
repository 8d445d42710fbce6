#include <benchmark/benchmark.h>

#include "core/gb50007/standard_check.h"

namespace {

using namespace wallcheck::core;

// The standard check of `input`, values only, per iteration.
void CheckValues(benchmark::State& bench, DesignCase input) {
  for (auto _ : bench) {
    benchmark::DoNotOptimize(input);
    StandardCheck check = CheckStandard(input);
    benchmark::DoNotOptimize(check);
  }
}

// The standard check of the defaults, values only, as a sweep or the solver
// computes it per case; the defaults have cohesion, so the point of action
// is integrated, for the whole back and again for the back above the toe
// step, whose section the wall-body check takes with the base plane.
void BM_StandardCheckValues(benchmark::State& bench) {
  DesignCase input;
  CheckValues(bench, input);
}
BENCHMARK(BM_StandardCheckValues);

// The same for each wall material: plain concrete (0, the defaults' own) and
// stone masonry (1), whose sections also take φ's formulas and the shear.
void BM_StandardCheckWithBodyValues(benchmark::State& bench) {
  DesignCase input;
  input.standardCheck.wallMaterial = static_cast<double>(bench.range(0));
  CheckValues(bench, input);
}
BENCHMARK(BM_StandardCheckWithBodyValues)->ArgName("masonry")->Arg(0)->Arg(1);

// The same with its step-by-step text.
void BM_StandardCheckText(benchmark::State& bench) {
  DesignCase input;
  for (auto _ : bench) {
    std::string text;
    StandardCheck check = CheckStandard(input, &text);
    benchmark::DoNotOptimize(text.data());
    benchmark::DoNotOptimize(check);
  }
}
BENCHMARK(BM_StandardCheckText);

// Every situation of the defaults, values only: the water apart from the
// soil, intensity 8, the bearing capacity from fak. The defaults' fill stands
// steeper than φ − θ, so the earthquake is found not applicable early.
void BM_StandardCheckSituationsValues(benchmark::State& bench) {
  DesignCase input;
  input.standardCheck.waterMode = 1;
  input.standardCheck.seismicIntensity = 8;
  input.standardCheck.fak = 200;
  CheckValues(bench, input);
}
BENCHMARK(BM_StandardCheckSituationsValues);

// The same on level fill, where the earthquake is computed in full: two
// layered points of action integrated, the water and the wall's inertia.
void BM_StandardCheckSituationsLevelFillValues(benchmark::State& bench) {
  DesignCase input;
  input.wallSection.beta = 0;
  input.standardCheck.waterMode = 1;
  input.standardCheck.seismicIntensity = 8;
  input.standardCheck.fak = 200;
  CheckValues(bench, input);
}
BENCHMARK(BM_StandardCheckSituationsLevelFillValues);

}  // namespace
