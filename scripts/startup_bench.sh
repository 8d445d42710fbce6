#!/usr/bin/env bash
# Start-up cost of one report: the whole wallcheck-cli process (Release build)
# against a bare C++ program that writes the same bytes with fwrite, measured
# side by side in one hyperfine run. Prints both medians and their ratio and
# fails when the ratio is above the target, 1.3. Needs hyperfine
# (scripts/setup.sh installs it).
#   scripts/startup_bench.sh [runs]      (default 2000 runs of each)
set -euo pipefail
cd "$(dirname "$0")/.."

runs=${1:-2000}
target=1.3
build=build/bench
cmake -G Ninja -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DWALLCHECK_GUI=OFF \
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

# Both write to a pipe, as a script reading the report would.
hyperfine -N --warmup 200 --runs "$runs" --output=pipe --export-csv "$work/times.csv" \
  -n bare "$work/bare" -n wallcheck-cli "$cli" >/dev/null

awk -F, -v target="$target" '
  NR > 1 { median[$1] = $4; low[$1] = $7 }
  END {
    ratio = median["wallcheck-cli"] / median["bare"]
    printf "%-14s %10s %10s\n", "program", "median", "min"
    printf "%-14s %8.3f ms %7.3f ms\n", "bare", median["bare"] * 1000, low["bare"] * 1000
    printf "%-14s %8.3f ms %7.3f ms\n", "wallcheck-cli", median["wallcheck-cli"] * 1000,
           low["wallcheck-cli"] * 1000
    printf "ratio of the medians: %.2f (target <= %.1f)\n", ratio, target
    exit !(ratio <= target)
  }' "$work/times.csv"
