#include <benchmark/benchmark.h>

#include <string>

#include "core/body/wall_body.h"

namespace {

using namespace wallcheck::core;

// The two sections of a wall (the base and the top of the toe step), as the
// standard check of one case will run them; both cross the crack threshold,
// so every formula of the concrete check is evaluated.
const WallBodySection kBase{2.9, 5.5, 420, 140, 0.7};
const WallBodySection kToeStep{2.4, 4.6, 300, 110, 0.6};

WallBodyMaterial MaterialOf(double wallMaterial) {
  WallBodyMaterial m;
  m.wallMaterial = wallMaterial;
  return m;
}

// Values only, plain concrete (0) and stone masonry (1).
void BM_WallBodyTwoSections(benchmark::State& bench) {
  const WallBodyMaterial material = MaterialOf(static_cast<double>(bench.range(0)));
  WallBodySection base = kBase;
  WallBodySection toeStep = kToeStep;
  for (auto _ : bench) {
    benchmark::DoNotOptimize(base);
    benchmark::DoNotOptimize(toeStep);
    WallBodyCheck a = CheckWallBody(base, material);
    WallBodyCheck b = CheckWallBody(toeStep, material);
    benchmark::DoNotOptimize(a);
    benchmark::DoNotOptimize(b);
  }
}
BENCHMARK(BM_WallBodyTwoSections)->ArgName("masonry")->Arg(0)->Arg(1);

// The same with the step-by-step text.
void BM_WallBodyTwoSectionsText(benchmark::State& bench) {
  const WallBodyMaterial material = MaterialOf(static_cast<double>(bench.range(0)));
  for (auto _ : bench) {
    std::string text;
    WallBodyCheck a = CheckWallBody(kBase, material, &text);
    WallBodyCheck b = CheckWallBody(kToeStep, material, &text);
    benchmark::DoNotOptimize(text.data());
    benchmark::DoNotOptimize(a);
    benchmark::DoNotOptimize(b);
  }
}
BENCHMARK(BM_WallBodyTwoSectionsText)->ArgName("masonry")->Arg(0)->Arg(1);

}  // namespace
