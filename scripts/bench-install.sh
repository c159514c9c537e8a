#!/usr/bin/env bash
# Builds and runs the install benchmarks: 100 archives installed next to
# Info-ZIP unzip (installed here when missing), and the Install Log tab over
# a large log. Arguments go to bench_install (data folder, rounds).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
dir="${CORVANE_BENCH_DIR:-build-bench}"
cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=Release -DCORVANE_BUILD_BENCH=ON -DCORVANE_BUILD_TESTS=ON >/dev/null
cmake --build "$dir" --target bench_install
"$dir/bench_install" "$@"
