#!/usr/bin/env bash
# Builds the benchmarks in Release in build/bench and prints one table: the
# median of five repetitions per benchmark, with the throughput where it means
# something, and how the worst-case sketch compares with merely filling its
# panel; then the desktop program's own (opening a design file, the
# calculation book's PDF, the explorer's slider step, range change and map
# painted offscreen), and the whole `wallcheck --pdf` process, start to exit,
# median of five. Extra arguments go to the benchmark programs (e.g. a
# filter: --benchmark_filter=Draw).
set -euo pipefail
cd "$(dirname "$0")/.."

build=build/bench
cmake -G Ninja -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DWALLCHECK_GUI=ON \
  -DWALLCHECK_TESTS=OFF -DWALLCHECK_BENCH=ON >/dev/null
cmake --build "$build" -j "$(nproc)" --target wallcheck_bench wallcheck_gui_bench wallcheck_explorer_bench wallcheck >/dev/null

for program in wallcheck_bench gui/wallcheck_gui_bench gui/wallcheck_explorer_bench; do
  "$build/bench/$program" --benchmark_repetitions=5 --benchmark_report_aggregates_only=true \
    --benchmark_format=csv "$@" 2>/dev/null
done |
  awk -F, '
    /_median"?,/ {
      name = $1; gsub(/"/, "", name); sub(/_median$/, "", name)
      time = $3; unit = $5; rate = $7
      order[++n] = name; median[name] = time; units[name] = unit
      ns = time * (unit == "us" ? 1000 : unit == "ms" ? 1e6 : unit == "s" ? 1e9 : 1)
      nanos[name] = ns
      rates[name] = rate == "" ? "" : sprintf("%.3g/s", rate)
    }
    END {
      printf "%-36s %14s %14s\n", "benchmark (median of 5)", "time", "throughput"
      for (i = 1; i <= n; ++i) {
        name = order[i]
        printf "%-36s %11.3f %-2s %14s\n", name, median[name], units[name], rates[name]
      }
      worst = "BM_DrawSectionLargePanelFlatFill"; fill = "BM_FillLargePanel"
      if ((worst in nanos) && (fill in nanos) && nanos[fill] > 0) {
        printf "%-36s %14.2f\n", "4000x3000 sketch / fill", nanos[worst] / nanos[fill]
      }
    }'

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
echo '{}' >"$scratch/defaults.json"
for run in 1 2 3 4 5; do
  start=$(date +%s%N)
  "$build/src/gui/wallcheck" --pdf "$scratch/book.pdf" "$scratch/defaults.json" 2>/dev/null
  echo $((($(date +%s%N) - start) / 1000))
done | sort -n | awk 'NR == 3 { printf "%-36s %11.3f ms\n", "wallcheck --pdf, whole process", $1 / 1000 }'
