#!/usr/bin/env bash
# Builds the fuzzing harnesses with clang and runs one or all of them, each
# for a bounded time on one core, over a seed corpus made afresh.
#   scripts/fuzz.sh [NAME] [SECONDS]
# NAME is a harness of fuzz/ with or without its "fuzz_" (default: all);
# SECONDS is the time per harness (default 60). The corpus a run grows stays
# in $CORVANE_FUZZ_DIR/corpus/<harness> (default build-fuzz) for the next
# run; an input that fails is kept as $CORVANE_FUZZ_DIR/artifacts/<harness>-*.
# Exits non-zero when any harness reports anything.
set -euo pipefail
cd "$(dirname "$0")/.."
name=${1:-all}
seconds=${2:-60}
build=${CORVANE_FUZZ_DIR:-build-fuzz}

CC=clang CXX=clang++ cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCORVANE_BUILD_TESTS=OFF -DCORVANE_BUILD_FUZZ=ON >/dev/null
cmake --build "$build" -j"${CORVANE_FUZZ_JOBS:-2}" --target fuzz_all

harnesses=()
for src in fuzz/fuzz_*.cpp; do
  h=$(basename "$src" .cpp)
  if [ "$name" = all ] || [ "$name" = "$h" ] || [ "fuzz_$name" = "$h" ]; then harnesses+=("$h"); fi
done
if [ ${#harnesses[@]} -eq 0 ]; then
  echo "No harness named $name; there are: $(cd fuzz && ls fuzz_*.cpp | sed 's/\.cpp$//' | tr '\n' ' ')" >&2
  exit 2
fi

rm -rf "$build/seeds"
"$build/fuzz/make_seeds" "$build/seeds"
mkdir -p "$build/artifacts" "$build/logs"
# Scratch files of the harnesses go to memory when it can hold them.
scratch=${TMPDIR:-/tmp}
[ -d /dev/shm ] && [ -w /dev/shm ] && scratch=/dev/shm
failed=()
for h in "${harnesses[@]}"; do
  mkdir -p "$build/corpus/$h" "$build/seeds/$h"
  dict=()
  [ -f "fuzz/$h.dict" ] && dict=(-dict="fuzz/$h.dict")
  log="$build/logs/$h.log"
  set +e
  TMPDIR=$scratch ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1} UBSAN_OPTIONS=print_stacktrace=1 \
    "$build/fuzz/$h" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
    -artifact_prefix="$build/artifacts/$h-" "${dict[@]}" "$build/corpus/$h" "$build/seeds/$h" >"$log" 2>&1
  status=$?
  set -e
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)
  corpus=$(ls "$build/corpus/$h" | wc -l)
  if [ $status -ne 0 ]; then
    failed+=("$h")
    echo "$h: FAILED after ${runs:-?} runs (log: $log)"
    grep -E '^(==[0-9]+==ERROR|SUMMARY|==FUZZ CHECK FAILED==|.*runtime error)' "$log" | head -5 || true
  else
    echo "$h: ${runs:-?} runs in ${seconds} s, corpus $corpus inputs"
  fi
done
if [ ${#failed[@]} -ne 0 ]; then
  echo "Harnesses with reports: ${failed[*]}" >&2
  exit 1
fi
