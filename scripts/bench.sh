#!/usr/bin/env bash
# Builds the benchmarks in Release mode and runs them; each prints its
# figures. scripts/bench.sh [NAME [ARGS...]] runs one of them (map_view, startup,
# archives, install, formats, cache, maintenance, gui, log_tab, locate, mapinfo, redirect) with its own arguments; without
# a name, all of them (gui: the windows under the offscreen platform).
# Info-ZIP unzip and bsdtar, which the install benchmarks measure against,
# are installed when missing.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
dir="${CORVANE_BENCH_DIR:-build-bench}"
cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=Release -DCORVANE_BUILD_BENCH=ON -DCORVANE_BUILD_TESTS=ON >/dev/null
if [ $# -gt 0 ]; then
  name="bench_$1"
  shift
  cmake --build "$dir" --target "$name"
  "$dir/$name" "$@"
  exit
fi
for name in map_view startup archives install formats cache maintenance gui log_tab locate mapinfo redirect; do
  cmake --build "$dir" --target "bench_$name" >/dev/null
  echo "== bench_$name"
  "$dir/bench_$name"
done
