#!/usr/bin/env bash
# Installs the Debian packages that Corvane needs to build, test and run.
# Only what is missing is installed; sudo is used when not root.
set -euo pipefail
packages=(build-essential cmake ninja-build pkg-config qt6-base-dev libzip-dev libarchive-dev
          libdeflate-dev libdivsufsort-dev zlib1g-dev libpng-dev libgtest-dev libbenchmark-dev unzip libarchive-tools clang-format
          dpkg-dev file desktop-file-utils appstream)
[ "${CORVANE_WITH_XVFB:-0}" = 1 ] && packages+=(xvfb xauth)
[ "${CORVANE_WITH_PACKAGING:-0}" = 1 ] && packages+=(lintian)
# The fuzzing harnesses and the sanitized build (scripts/fuzz.sh, .ci/run).
[ "${CORVANE_WITH_FUZZ:-0}" = 1 ] && packages+=(clang libclang-rt-14-dev)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0
sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
$sudo apt-get update -q
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -q --no-install-recommends "${missing[@]}"
