#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <thread>
#include <vector>

#include "core/explore/design_explorer.h"
#include "core/explore/solve.h"
#include "core/model/design_case.h"

namespace {

using namespace wallcheck::core;

// The chart's 400 points under both methods, as recomputed whenever the
// field, the range or another value changes.
void BM_ExplorerCurve400BothMethods(benchmark::State& bench) {
  const DesignCase base;
  const DesignField& field = *FindDesignField("B3");
  const ValueRange range = DefaultRange(field, field.get(base));
  for (auto _ : bench) {
    ExplorerCurve curve = SampleCurve(base, field, range, kCurvePoints);
    benchmark::DoNotOptimize(curve.report.data());
  }
}
BENCHMARK(BM_ExplorerCurve400BothMethods)->Unit(benchmark::kMicrosecond);

// All the one-parameter view computes for a new range: the curve, the passing
// stretches and the smallest passing value of both methods.
void BM_ExplorerCurveWithStretchesAndSolve(benchmark::State& bench) {
  DesignCase base;
  base.calcParams.mu = 0.4;
  const DesignField& field = *FindDesignField("H4");
  const ValueRange range = DefaultRange(field, field.get(base));
  for (auto _ : bench) {
    const ExplorerCurve curve = SampleCurve(base, field, range, kCurvePoints);
    for (const CheckMethod method : {CheckMethod::kReport, CheckMethod::kStandard}) {
      benchmark::DoNotOptimize(PassingStretches(base, field, curve, method).data());
      benchmark::DoNotOptimize(
          SolveSmallestPassing(base, field, range.low, range.high, method).value);
    }
  }
}
BENCHMARK(BM_ExplorerCurveWithStretchesAndSolve)->Unit(benchmark::kMicrosecond);

// The maps below: B3 and H4 each from half to one and a half times the
// defaults, on a square grid.
MapPlan WallMap(CheckMethod method, int cells) {
  MapPlan plan;
  plan.xField = FindDesignField("B3");
  plan.x = {750, 2250};
  plan.columns = cells;
  plan.yField = FindDesignField("H4");
  plan.y = {1900, 5700};
  plan.rows = cells;
  plan.method = method;
  return plan;
}

// A 120 × 120 design map on one thread (the dialog splits it into bands of
// rows over the cores). Argument 0 the report's method, 1 the standard check,
// 2 the standard check of the defaults in an earthquake of intensity 8 with
// fak given (their fill at 15° is too steep for the seismic angle: the
// earthquake situation does not apply), 3 the same on a fill at 5° of φ 20°,
// to which it applies.
void BM_DesignMap120(benchmark::State& bench) {
  const MapPlan plan =
      WallMap(bench.range(0) == 0 ? CheckMethod::kReport : CheckMethod::kStandard, 120);
  DesignCase base;
  if (bench.range(0) >= 2) {
    base.standardCheck.seismicIntensity = 8;
    base.standardCheck.fak = 180;
  }
  if (bench.range(0) == 3) {
    base.wallSection.beta = 5;
    base.fillSoil.psi = 20;
  }
  for (auto _ : bench) {
    std::vector<CaseOutcome> cells = ComputeDesignMap(base, plan);
    benchmark::DoNotOptimize(cells.data());
  }
  bench.SetItemsProcessed(bench.iterations() * 120 * 120);
  const char* const labels[] = {"report", "standard", "standard, intensity 8, fak 180",
                                "standard, intensity 8 applies, fak 180"};
  bench.SetLabel(labels[bench.range(0)]);
}
BENCHMARK(BM_DesignMap120)->Arg(0)->Arg(1)->Arg(2)->Arg(3)->Unit(benchmark::kMillisecond);

// The overall stability of one map cell that passes every other check:
// argument 0 searched cold, 1 from the circles of the cell to its left, as
// the map's layer searches each row.
void BM_DesignMapOverallCell(benchmark::State& bench) {
  const MapPlan plan = WallMap(CheckMethod::kStandard, 120);
  const DesignCase base;
  const bool warm = bench.range(0) == 1;
  int cell = 0;
  for (auto _ : bench) {
    // Cells along the diagonal, so that the sections vary.
    const int at = 1 + cell++ % 119;
    OverallStart start;
    if (warm) {
      bench.PauseTiming();
      OverallLayerOutcome(base, plan, at - 1, at, CaseOutcome::kPasses, start);
      bench.ResumeTiming();
    }
    benchmark::DoNotOptimize(OverallLayerOutcome(base, plan, at, at, CaseOutcome::kPasses, start));
  }
  bench.SetLabel(warm ? "from the neighbour" : "cold");
}
BENCHMARK(BM_DesignMapOverallCell)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The whole 120 × 120 standard map of the defaults over B3 and H4 with its
// overall-stability layer, on as many threads as the machine has cores, the
// rows dealt out in turn as the dialog's pool deals them.
void BM_DesignMap120WithOverallLayer(benchmark::State& bench) {
  const MapPlan plan = WallMap(CheckMethod::kStandard, 120);
  const DesignCase base;
  const unsigned threads = std::max(1u, std::thread::hardware_concurrency());
  for (auto _ : bench) {
    std::vector<CaseOutcome> cells = ComputeDesignMap(base, plan);
    std::atomic<int> next{0};
    std::vector<std::thread> pool;
    for (unsigned t = 0; t < threads; ++t) {
      pool.emplace_back([&] {
        for (int row = next++; row < plan.rows; row = next++) {
          ComputeOverallLayerRow(base, plan, row, cells);
        }
      });
    }
    for (std::thread& thread : pool) {
      thread.join();
    }
    benchmark::DoNotOptimize(cells.data());
  }
  bench.SetItemsProcessed(bench.iterations() * 120 * 120);
  bench.counters["threads"] = threads;
}
BENCHMARK(BM_DesignMap120WithOverallLayer)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->UseRealTime();

}  // namespace
