#!/usr/bin/env bash
# Start-up of the desktop program against bare Qt 6 dialogs (Release build,
# offscreen platform), with hyperfine: each program runs until its window is
# drawn (bench/gui/first_paint.cpp, bench/gui/bare_qt_dialog.cpp).
#   bare        a dialog with an English line and a button
#   bare-zh     the same with a Chinese line: a CJK face found, loaded, shaped
#   wallcheck   the desktop program without a file, to its first paint
#   wallcheck+  the desktop program opening a design file, to the first paint
#               of the file's section
# Prints the CPU time (user + system) and the wall time of each, the median of
# the rounds, and the ratios; fails when wallcheck+ takes more than the target
# times the bare dialog's CPU time.
#   scripts/desktop_startup_bench.sh [rounds] [runs]   (default 6 rounds of 40 runs)
set -euo pipefail
cd "$(dirname "$0")/.."

rounds=${1:-6}
runs=${2:-40}
target=1.1
build=build/bench
cmake -G Ninja -S . -B "$build" -DCMAKE_BUILD_TYPE=Release \
  -DWALLCHECK_TESTS=OFF -DWALLCHECK_BENCH=ON >/dev/null
cmake --build "$build" -j "$(nproc)" --target bare_qt_dialog wallcheck_first_paint >/dev/null
bare=$PWD/$build/bench/gui/bare_qt_dialog
first=$PWD/$build/bench/gui/wallcheck_first_paint

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
printf '{"WallSection": {"B1": 400}}\n' >"$work/start.json"
export QT_QPA_PLATFORM=offscreen
# The recent-files list goes to a scratch folder, not the user's settings.
export XDG_CONFIG_HOME=$work/config

for ((round = 1; round <= rounds; ++round)); do
  commands=(-n bare "$bare" -n bare-zh "$bare --chinese" -n wallcheck "$first"
    -n wallcheck+ "$first $work/start.json")
  if ((round % 2 == 0)); then
    commands=(-n wallcheck+ "$first $work/start.json" -n wallcheck "$first"
      -n bare-zh "$bare --chinese" -n bare "$bare")
  fi
  hyperfine -N --warmup 5 --runs "$runs" --export-csv "$work/round$round.csv" \
    "${commands[@]}" >/dev/null 2>&1
done

# hyperfine's CSV: command,mean,stddev,median,user,system,min,max (seconds).
cat "$work"/round*.csv | awk -F, -v target="$target" -v rounds="$rounds" -v runs="$runs" '
  $1 == "command" { next }
  { n = ++count[$1]; cpu[$1, n] = $5 + $6; wall[$1, n] = $4 }
  function middle(values, name, n,    i, j, t, v) {
    for (i = 1; i <= n; ++i) v[i] = values[name, i]
    for (i = 2; i <= n; ++i)
      for (j = i; j > 1 && v[j - 1] > v[j]; --j) { t = v[j]; v[j] = v[j - 1]; v[j - 1] = t }
    return n % 2 ? v[(n + 1) / 2] : (v[n / 2] + v[n / 2 + 1]) / 2
  }
  END {
    split("bare bare-zh wallcheck wallcheck+", names, " ")
    printf "%d rounds of %d runs each, medians of the rounds\n", rounds, runs
    printf "%-12s %10s %10s %12s %15s\n", "program", "CPU", "wall", "CPU / bare", "CPU / bare-zh"
    for (k = 1; k <= 4; ++k) c[names[k]] = middle(cpu, names[k], count[names[k]])
    for (k = 1; k <= 4; ++k) {
      name = names[k]
      printf "%-12s %7.1f ms %7.1f ms %12.2f %15.2f\n", name, c[name] * 1000,
             middle(wall, name, count[name]) * 1000, c[name] / c["bare"], c[name] / c["bare-zh"]
    }
    ratio = c["wallcheck+"] / c["bare"]
    printf "wallcheck with a design file: %.2f x the bare dialog (target <= %.1f)\n", ratio, target
    exit !(ratio <= target)
  }'
