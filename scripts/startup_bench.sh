#!/usr/bin/env bash
# Start-up cost of one report: the whole wallcheck-cli process (Release build)
# against a bare C++ program that writes the same bytes with fwrite, measured
# side by side in hyperfine runs. Prints both medians and their ratio and
# fails when the ratio is above the target, 1.3. Needs hyperfine
# (scripts/setup.sh installs it).
#   scripts/startup_bench.sh [rounds] [runs]    (default 10 rounds of 300 runs)
set -euo pipefail
cd "$(dirname "$0")/.."

rounds=${1:-10}
runs=${2:-300}
target=1.3
build=build/bench
cmake -G Ninja -S . -B "$build" -DCMAKE_BUILD_TYPE=Release \
  -DWALLCHECK_TESTS=OFF -DWALLCHECK_BENCH=ON >/dev/null
cmake --build "$build" -j "$(nproc)" --target wallcheck-cli >/dev/null
cli=$PWD/$build/src/cli/wallcheck-cli

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$cli" >"$work/report.txt"

# The bare program holds the report's bytes in an array and writes them.
{
  echo '#include <cstdio>'
  echo 'static const unsigned char kReport[] = {'
  od -An -v -tu1 "$work/report.txt" | sed -e 's/[0-9][0-9]*/&,/g'
  echo '};'
  echo 'int main() {'
  echo '  return std::fwrite(kReport, 1, sizeof kReport, stdout) == sizeof kReport ? 0 : 1;'
  echo '}'
} >"$work/bare.cpp"
c++ -O2 -o "$work/bare" "$work/bare.cpp"
"$work/bare" | cmp - "$work/report.txt"

# Both write to a pipe, as a script reading the report would. The machine's
# load drifts while hyperfine runs one program after the other, so the
# measurement is made in rounds, each one hyperfine run of both programs with
# the order alternating; the figure is the median of the rounds' ratios.
for ((round = 1; round <= rounds; ++round)); do
  if ((round % 2)); then
    order=(-n bare "$work/bare" -n wallcheck-cli "$cli")
  else
    order=(-n wallcheck-cli "$cli" -n bare "$work/bare")
  fi
  hyperfine -N --warmup 50 --runs "$runs" --output=pipe --export-csv "$work/round$round.csv" \
    "${order[@]}" >/dev/null 2>&1
done

cat "$work"/round*.csv | awk -F, -v target="$target" '
  $1 == "command" { next }
  {
    median[$1, ++count[$1]] = $4
    if (!($1 in low) || $7 < low[$1]) low[$1] = $7
  }
  function middle(values, n,    i, j, t) {
    for (i = 2; i <= n; ++i)
      for (j = i; j > 1 && values[j - 1] > values[j]; --j) {
        t = values[j]; values[j] = values[j - 1]; values[j - 1] = t
      }
    return n % 2 ? values[(n + 1) / 2] : (values[n / 2] + values[n / 2 + 1]) / 2
  }
  END {
    n = count["bare"]
    for (i = 1; i <= n; ++i) {
      ratios[i] = median["wallcheck-cli", i] / median["bare", i]
      bare[i] = median["bare", i]; cli[i] = median["wallcheck-cli", i]
    }
    ratio = middle(ratios, n)
    printf "%d rounds of %d runs each\n", n, runs
    printf "%-14s %16s %10s\n", "program", "median of rounds", "min"
    printf "%-14s %13.3f ms %7.3f ms\n", "bare", middle(bare, n) * 1000, low["bare"] * 1000
    printf "%-14s %13.3f ms %7.3f ms\n", "wallcheck-cli", middle(cli, n) * 1000,
           low["wallcheck-cli"] * 1000
    printf "ratio (median of the rounds): %.2f (target <= %.1f)\n", ratio, target
    exit !(ratio <= target)
  }' runs="$runs"
