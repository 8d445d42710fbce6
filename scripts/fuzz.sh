#!/usr/bin/env bash
# Builds the libFuzzer targets with clang in build/fuzz and runs each of them
# for the given number of seconds (default 60), one after the other, beginning
# with the inputs in fuzz/corpus/<target>. New inputs go to
# build/fuzz/corpus/<target>, crashing inputs to build/fuzz/artifacts/<target>/.
# Fails when a target finds a crash, a hang or a failed check.
#   scripts/fuzz.sh [seconds] [target...]
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=${1:-60}
shift || true
build=build/fuzz

cmake -G Ninja -S fuzz -B "$build" -DCMAKE_CXX_COMPILER=clang++ \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" -j "$(nproc)"

targets=("$@")
if ((${#targets[@]} == 0)); then
  for program in "$build"/fuzz_*; do
    [ -x "$program" ] && targets+=("$(basename "$program")")
  done
fi

# Longest useful input per target: 25 doubles for the calculation, the panel
# and ten doubles for the sketch, some dozens of lines for a batch.
max_len() {
  case $1 in
    fuzz_format_number) echo 64 ;;
    fuzz_number_field) echo 256 ;;
    fuzz_calculation) echo 208 ;;
    fuzz_section_sketch) echo 96 ;;
    fuzz_batch_lines) echo 8192 ;;
    *) echo 4096 ;;
  esac
}

# Big sketch panels cost a good part of a second each under the sanitizers:
# let the search prefer the quick inputs.
extra_flags() {
  case $1 in
    fuzz_section_sketch) echo -entropic_scale_per_exec_time=1 ;;
  esac
}

export ASAN_OPTIONS="halt_on_error=1:abort_on_error=1:detect_leaks=1"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"

failed=()
printf '%-22s %12s %10s  %s\n' target executions exec/s result
for target in "${targets[@]}"; do
  corpus="$build/corpus/$target"
  artifacts="$build/artifacts/$target/"
  log="$build/$target.log"
  mkdir -p "$corpus" "$artifacts"
  seeds=()
  [ -d "fuzz/corpus/$target" ] && seeds=("fuzz/corpus/$target")
  status=0
  "$build/$target" "$corpus" "${seeds[@]}" -max_total_time="$seconds" -timeout=10 \
    -rss_limit_mb=2048 -max_len="$(max_len "$target")" -artifact_prefix="$artifacts" \
    -print_final_stats=1 $(extra_flags "$target") >"$log" 2>&1 || status=$?
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -n 1)
  rate=$(sed -n 's/^stat::average_exec_per_sec: *//p' "$log" | tail -n 1)
  result=ok
  if ((status != 0)); then
    result="FAILED (see $log)"
    failed+=("$target")
  fi
  printf '%-22s %12s %10s  %s\n' "$target" "${runs:-?}" "${rate:-?}" "$result"
done

if ((${#failed[@]} > 0)); then
  for target in "${failed[@]}"; do
    echo "== $target"
    grep -E 'check failed|ERROR|runtime error|SUMMARY|Test unit written' "$build/$target.log" | head -n 20 || true
  done
  exit 1
fi
