#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test without a display.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
scripts/build.sh -DCORVANE_BUILD_TESTS=ON -DCORVANE_WERROR="${CORVANE_WERROR:-OFF}"
export QT_QPA_PLATFORM=offscreen
ctest --test-dir "${CORVANE_BUILD_DIR:-build}" --output-on-failure -j2
