#include <benchmark/benchmark.h>

#include <string_view>
#include <vector>

#include "cli/arguments.h"
#include "cli/outputs.h"
#include "core/model/design_case.h"

namespace {

using namespace wallcheck::core;
using namespace wallcheck::cli;

// wallcheck-cli sweep as a whole, CSV rows included: 100 crest widths × 100
// base friction coefficients. Reported per row, i.e. per design case.
void BM_SweepCsvRows(benchmark::State& bench) {
  std::vector<SweepRange> ranges(2);
  ranges[0].field = FindDesignField("B3");
  ranges[1].field = FindDesignField("mu");
  for (int i = 0; i < 100; ++i) {
    ranges[0].values.push_back(1000 + 20.0 * i);
    ranges[1].values.push_back(0.2 + 0.004 * i);
  }
  const DesignCase base;
  std::size_t bytes = 0;
  for (auto _ : bench) {
    WriteSweep(base, ranges, false, [&](std::string_view chunk) {
      bytes += chunk.size();
      return true;
    });
  }
  benchmark::DoNotOptimize(bytes);
  bench.SetItemsProcessed(bench.iterations() * 100 * 100);
}
BENCHMARK(BM_SweepCsvRows)->Unit(benchmark::kMillisecond);

}  // namespace
