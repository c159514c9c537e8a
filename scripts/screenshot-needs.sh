#!/usr/bin/env bash
# Saves a picture of the main window over the demo game with a map selected
# whose details list a missing package and one only in the Cache, rendered
# by Qt's offscreen platform:
#   scripts/screenshot-needs.sh [FOLDER]   (default docs/screenshots)
# The window test that selects the map takes the picture.
set -euo pipefail
cd "$(dirname "$0")/.."
out=$(realpath -m "${1:-docs/screenshots}")
mkdir -p "$out"
cmake --build build -j2 --target corvane_gui_tests >/dev/null
QT_QPA_PLATFORM=offscreen CORVANE_SCREENSHOT_DIR="$out" \
  build/corvane_gui_tests --gtest_filter='MapNeedsShot.*' >/dev/null
echo "$out/map-needs.png"
