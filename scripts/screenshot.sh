#!/usr/bin/env bash
# Saves a picture of the main window over a small made-up game, rendered by
# Qt's offscreen platform: scripts/screenshot.sh [FILE.png]
set -euo pipefail
cd "$(dirname "$0")/.."
out=$(realpath -m "${1:-corvane-main-window.png}")
scripts/install-deps.sh
scripts/build.sh >/dev/null
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
game="$work/drive_c/UT2003"
mkdir -p "$game/Maps" "$game/Cache" "$work/home"
cp resources/Settings.ini "$work/home/"
for m in DM-Antalus DM-Asbestos CTF-Citadel CTF-Maul BR-Anubis DOM-Core AS-Convoy; do
  head -c $((RANDOM * 40)) /dev/urandom > "$game/Maps/$m.ut2"
done
cat > "$work/system.reg" <<REG
WINE REGISTRY Version 2
;; All keys relative to \\\\Machine

[Software\\\\Unreal Technology\\\\Installed Apps\\\\UT2003] 1700000000
"Folder"="C:\\\\UT2003"
REG
QT_QPA_PLATFORM=offscreen build/corvane --home "$work/home" --wine-prefix "$work" --screenshot "$out"
echo "$out"
