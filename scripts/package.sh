#!/usr/bin/env bash
# Builds the Debian package of Corvane in Release mode into build-package/
# (or $CORVANE_PACKAGE_DIR) and checks it with lintian. Install it with
#   sudo apt install ./build-package/corvane_*.deb
set -euo pipefail
cd "$(dirname "$0")/.."
CORVANE_WITH_PACKAGING=1 scripts/install-deps.sh
dir="${CORVANE_PACKAGE_DIR:-build-package}"
cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=Release -DCORVANE_BUILD_TESTS=OFF >/dev/null
cmake --build "$dir"
(cd "$dir" && cpack -G DEB >/dev/null)
deb=$(ls -t "$dir"/corvane_*.deb | head -n1)
# lintian runs as a user; its errors fail the build, warnings are shown.
lintian --fail-on error --allow-root "$deb"
realpath "$deb"
