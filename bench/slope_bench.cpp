#include <benchmark/benchmark.h>

#include "core/slope/slip_circle.h"

namespace {

using namespace wallcheck::core;

// ACADS 1(c): a 2:1 slope 10 m high in three soils.
SlopeModel Acads1c() {
  SlopeModel model;
  model.surface = {{20, 25}, {30, 25}, {50, 35}, {70, 35}};
  model.layers = {{0, 38, 19.5, std::nullopt, {{30, 25}, {40, 27}, {50, 29}, {54, 31}, {70, 31}}},
                  {5.3, 23, 19.5, std::nullopt, {{30, 25}, {40, 27}, {52, 24}, {70, 24}}},
                  {7.2, 20, 19.5, std::nullopt, {}}};
  return model;
}

// The whole search for the critical circle of ACADS 1(c), the model's
// preparation included; the counter is the number of circles tried.
void BM_SlopeSearchAcads1c(benchmark::State& bench) {
  const SlopeModel model = Acads1c();
  long circles = 0;
  for (auto _ : bench) {
    const SlipSearchResult result = SearchCriticalCircle(model);
    benchmark::DoNotOptimize(result.F);
    circles = result.circles;
  }
  bench.counters["circles"] = static_cast<double>(circles);
}
BENCHMARK(BM_SlopeSearchAcads1c)->Unit(benchmark::kMillisecond);

// ACADS 1(a) redrawn with 997 surface vertices, water, two strips and
// kh 0.05: a model near the vertex limit, as a surveyed ground line gives.
SlopeModel Acads1aSurveyed() {
  SlopeModel model;
  constexpr int kVertices = 997;
  for (int i = 0; i < kVertices; ++i) {
    const double x = 20 + 50.0 * i / (kVertices - 1);
    model.surface.push_back({x, x <= 30 ? 25 : x <= 50 ? 25 + (x - 30) / 2 : 35});
  }
  model.layers = {{3, 19.6, 20, 21, {}}};
  model.water = {{20, 24}, {40, 28}, {70, 30}};
  model.kh = 0.05;
  model.surcharges = {{52, 58, 20}, {60, 66, 10}};
  return model;
}

void BM_SlopeSearchThousandVertices(benchmark::State& bench) {
  const SlopeModel model = Acads1aSurveyed();
  long circles = 0;
  for (auto _ : bench) {
    const SlipSearchResult result = SearchCriticalCircle(model);
    benchmark::DoNotOptimize(result.F);
    circles = result.circles;
  }
  bench.counters["circles"] = static_cast<double>(circles);
}
BENCHMARK(BM_SlopeSearchThousandVertices)->Unit(benchmark::kMillisecond);

// One circle, Slide's critical circle of 1(c), on a prepared model: the
// cost that the search and an explorer's map multiply.
void BM_SlopeOneCircle(benchmark::State& bench) {
  const SlipCircleAnalysis analysis(Acads1c());
  for (auto _ : bench) {
    const CircleResult result = analysis.Evaluate({34.121, 43.254, 18.781});
    benchmark::DoNotOptimize(result.F);
  }
}
BENCHMARK(BM_SlopeOneCircle)->Unit(benchmark::kMicrosecond);

}  // namespace
