#include <benchmark/benchmark.h>

#include "core/design_case.h"
#include "core/design_explorer.h"
#include "core/solve.h"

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

// The overall stability of one map cell that passes every other check, as the
// map's layer searches it: argument 0 coarsely, 1 thoroughly. A 120 × 120
// layer costs at most 14 400 times this, on one core, where every cell passes
// the rest (the map splits it over the cores); the cells that fail something
// else cost nothing, and the thorough pass searches only the cells the coarse
// one passed.
void BM_DesignMapOverallCell(benchmark::State& bench) {
  const MapPlan plan = WallMap(CheckMethod::kStandard, 120);
  const DesignCase base;
  const OverallSearch depth =
      bench.range(0) == 0 ? OverallSearch::kCoarse : OverallSearch::kThorough;
  int cell = 0;
  for (auto _ : bench) {
    // Cells along the diagonal, so that the sections vary.
    const int at = cell++ % 120;
    benchmark::DoNotOptimize(OverallLayerOutcome(base, plan, at, at, CaseOutcome::kPasses, depth));
  }
  bench.SetLabel(bench.range(0) == 0 ? "coarse" : "thorough");
}
BENCHMARK(BM_DesignMapOverallCell)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The whole layer of a 20 × 20 map of the defaults over B3 and H4 on one
// thread, coarse then thorough as the map runs them; 120 × 120 is 36 times
// as many cells.
void BM_DesignMapOverallLayer20(benchmark::State& bench) {
  const MapPlan plan = WallMap(CheckMethod::kStandard, 20);
  const DesignCase base;
  for (auto _ : bench) {
    std::vector<CaseOutcome> cells = ComputeDesignMap(base, plan);
    for (const OverallSearch depth : {OverallSearch::kCoarse, OverallSearch::kThorough}) {
      for (int row = 0; row < plan.rows; ++row) {
        for (int column = 0; column < plan.columns; ++column) {
          CaseOutcome& cell =
              cells[static_cast<std::size_t>(row) * 20 + static_cast<std::size_t>(column)];
          cell = OverallLayerOutcome(base, plan, column, row, cell, depth);
        }
      }
    }
    benchmark::DoNotOptimize(cells.data());
  }
  bench.SetItemsProcessed(bench.iterations() * 20 * 20);
}
BENCHMARK(BM_DesignMapOverallLayer20)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
