#include <benchmark/benchmark.h>

#include <cstring>
#include <string>
#include <string_view>

#include "cli/batch.h"
#include "cli/parallel_batch.h"
#include "core/model/design_case.h"

namespace {

using namespace wallcheck::core;
using namespace wallcheck::cli;

// JSON Lines as a script would send them: varied sections and soils, flat
// and grouped, every number with its decimals.
std::string SampleLines(int count) {
  std::string lines;
  for (int i = 0; i < count; ++i) {
    const std::string b3 = std::to_string(900 + (i * 37) % 2000) + "." + std::to_string(i % 10);
    const std::string h4 = std::to_string(3000 + (i * 53) % 2500);
    const std::string mu = "0." + std::to_string(25 + i % 30);
    if (i % 4 == 0) {
      lines += "{\"WallSection\": {\"B3\": " + b3 + ", \"H4\": " + h4 +
               "}, \"CalcParams\": {\"mu\": " + mu + "}}\n";
    } else {
      lines += "{\"B3\": " + b3 + ", \"H4\": " + h4 + ", \"mu\": " + mu +
               ", \"psi\": " + std::to_string(10 + i % 20) + ", \"c\": " + std::to_string(i % 15) +
               "}\n";
    }
  }
  return lines;
}

// `lines` sample lines through the batch, JSON Lines in and out, per
// iteration, on the calling thread (`jobs` 1, as --jobs 1) or on `jobs`
// worker threads; reported per line.
void RunSampleBatch(benchmark::State& bench, int lines, const BatchOptions& options,
                    unsigned jobs = 1) {
  const std::string input = SampleLines(lines);
  const DesignCase base;
  std::size_t bytes = 0;
  for (auto _ : bench) {
    std::size_t offset = 0;
    LineReader reader([&](char* buffer, std::size_t size) -> long {
      const std::size_t n = std::min(size, input.size() - offset);
      std::memcpy(buffer, input.data() + offset, n);
      offset += n;
      return static_cast<long>(n);
    });
    const auto write = [&](std::string_view chunk) {
      bytes += chunk.size();
      return true;
    };
    const BatchSummary summary = jobs == 1
                                     ? RunBatch(reader, base, options, write)
                                     : RunBatchInParallel(reader, base, options, jobs, write, {});
    if (summary.lines != static_cast<std::size_t>(lines) || summary.badLines != 0) {
      bench.SkipWithError("the sample lines are not all cases");
    }
  }
  benchmark::DoNotOptimize(bytes);
  bench.SetItemsProcessed(bench.iterations() * lines);
}

// wallcheck-cli batch as a whole: reading and splitting the lines, reading
// each case, the values and verdicts, the json line. The standard check is
// left out (--no-standard); it has a benchmark of its own.
void BM_BatchJsonLines(benchmark::State& bench) {
  BatchOptions options;
  options.standard = false;
  RunSampleBatch(bench, 10000, options);
}
BENCHMARK(BM_BatchJsonLines)->Unit(benchmark::kMillisecond);

// The same with the standard check, as a batch runs by default: the standard
// object with its overall stability (a slip-circle search of tens of
// milliseconds) on every line; on one thread and on the number of threads
// given (--jobs), timed by the clock on the wall.
void BM_BatchJsonLinesWithStandard(benchmark::State& bench) {
  RunSampleBatch(bench, 20, BatchOptions{}, static_cast<unsigned>(bench.range(0)));
}
BENCHMARK(BM_BatchJsonLinesWithStandard)
    ->ArgName("jobs")
    ->Arg(1)
    ->Arg(2)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

// The batch without the standard check on two threads: what handing blocks
// of lines between threads costs against answering them.
void BM_BatchJsonLinesTwoJobs(benchmark::State& bench) {
  BatchOptions options;
  options.standard = false;
  RunSampleBatch(bench, 10000, options, 2);
}
BENCHMARK(BM_BatchJsonLinesTwoJobs)->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace
