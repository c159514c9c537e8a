#!/usr/bin/env bash
# Installs what is missing, builds and starts Corvane. Without a display the
# program is started under a virtual one (Xvfb).
set -euo pipefail
cd "$(dirname "$0")/.."
if [ -z "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then export CORVANE_WITH_XVFB=1; fi
scripts/install-deps.sh
scripts/build.sh
exe="${CORVANE_BUILD_DIR:-build}/corvane"
if [ -z "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  exec xvfb-run -a "$exe" "$@"
fi
exec "$exe" "$@"
