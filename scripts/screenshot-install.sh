#!/usr/bin/env bash
# Saves a picture of the main window in the middle of an install run over
# the demo game, rendered by Qt's offscreen platform:
#   scripts/screenshot-install.sh [FOLDER]   (default docs/screenshots)
# The window test that holds the run mid-way takes the picture.
set -euo pipefail
cd "$(dirname "$0")/.."
out=$(realpath -m "${1:-docs/screenshots}")
mkdir -p "$out"
cmake --build build -j2 --target corvane_gui_tests >/dev/null
QT_QPA_PLATFORM=offscreen CORVANE_SCREENSHOT_DIR="$out" \
  build/corvane_gui_tests --gtest_filter='InstallProgressShot.*' >/dev/null
echo "$out/install-progress.png"
