#include <benchmark/benchmark.h>

#include "core/standard_check.h"

namespace {

using namespace wallcheck::core;

// The standard check of the defaults, values only, as a sweep or the solver
// computes it per case; the defaults have cohesion, so the point of action
// is integrated.
void BM_StandardCheckValues(benchmark::State& bench) {
  DesignCase input;
  for (auto _ : bench) {
    benchmark::DoNotOptimize(input);
    StandardCheck check = CheckStandard(input);
    benchmark::DoNotOptimize(check);
  }
}
BENCHMARK(BM_StandardCheckValues);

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

}  // namespace
