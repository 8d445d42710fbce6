#include <benchmark/benchmark.h>

#include "core/gb50007/trial_wedge.h"

namespace {

using namespace wallcheck::core;
using namespace wallcheck::core::gb50007;

// A berm, a slope and a crest behind a 5 m wall: four segments, a lane's
// strip load on the berm and a footing's on the crest, a fence's line load.
Ground BermAndSlope() {
  Ground ground;
  ground.surface = {{0, 0}, {2.0, 0.5}, {6.0, 0.5}, {10.0, 3.0}, {14.0, 3.2}};
  ground.strips = {{20, 1.0, 4.5}, {15, 10.5, 13}};
  ground.lines = {{50, 3.0}};
  return ground;
}

WedgeFill Fill(double c, double theta) {
  WedgeFill fill;
  fill.gamma = 18.5;
  fill.gammaBelow = 18.5;
  fill.c = c;
  fill.phi = 30;
  fill.delta = 10;
  fill.q = 5;
  fill.theta = theta;
  return fill;
}

// The thrust, its plane and its point of action in one situation: static
// (θ 0) or at intensity 8 (θ 3°), without and with cohesion.
void BM_TrialWedgeSituation(benchmark::State& bench) {
  const Ground ground = BermAndSlope();
  const WedgeFill fill =
      Fill(static_cast<double>(bench.range(1)), static_cast<double>(bench.range(0)));
  for (auto _ : bench) {
    const TrialWedge wedge = TrialWedgeOf(5, 85, 0, ground, fill);
    benchmark::DoNotOptimize(wedge.Ea);
    benchmark::DoNotOptimize(wedge.action.z);
  }
}
BENCHMARK(BM_TrialWedgeSituation)
    ->ArgNames({"theta", "c"})
    ->Args({0, 0})
    ->Args({0, 12})
    ->Args({3, 12})
    ->Unit(benchmark::kMicrosecond);

// The whole back's thrust and plane alone, without the pressure over the
// back: what the critical plane of Appendix L's closed form costs.
void BM_TrialWedgeThrustOnly(benchmark::State& bench) {
  const Ground ground = BermAndSlope();
  const WedgeFill fill = Fill(12, 0);
  for (auto _ : bench) {
    const TrialWedge wedge = TrialWedgeOf(5, 85, 0, ground, fill, WedgeDetail::kThrustOnly);
    benchmark::DoNotOptimize(wedge.Ea);
  }
}
BENCHMARK(BM_TrialWedgeThrustOnly)->Unit(benchmark::kMicrosecond);

// The same with the water level in the fill (水土分算): the wedges it cuts
// are searched by Brent's method.
void BM_TrialWedgeLayered(benchmark::State& bench) {
  const Ground ground = BermAndSlope();
  WedgeFill fill = Fill(12, 0);
  fill.gammaBelow = 9.5;
  fill.waterDepth = 2.5;
  for (auto _ : bench) {
    const TrialWedge wedge = TrialWedgeOf(5, 85, 0, ground, fill);
    benchmark::DoNotOptimize(wedge.Ea);
    benchmark::DoNotOptimize(wedge.action.z);
  }
}
BENCHMARK(BM_TrialWedgeLayered)->Unit(benchmark::kMicrosecond);

}  // namespace
