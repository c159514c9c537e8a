#!/usr/bin/env bash
# Makes the Debian package from a build folder, unpacks it as a system would
# hold it, and checks the unpacked copy: both programs answer without a
# display, the desktop entry and the metainfo validate, and the first start
# of a user who is not root makes that user's program folder from the
# shipped settings. Usage: package_test.sh BUILD_FOLDER
set -euo pipefail
build=$(realpath "$1")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
chmod 755 "$work"
fail() {
  echo "FAILED: $*" >&2
  exit 1
}

cpack --config "$build/CPackConfig.cmake" -B "$work/pack" >"$work/cpack.log" 2>&1 || {
  cat "$work/cpack.log"
  fail "cpack"
}
deb=$(ls "$work"/pack/corvane_*.deb)
root="$work/root"
dpkg-deb -x "$deb" "$root"
chmod -R a+rX "$root"
echo "package: $(basename "$deb")"

# Its dependencies come from the shared libraries the programs link.
depends=$(dpkg-deb -f "$deb" Depends)
[[ $depends == *libqt6widgets6* && $depends == *libzip* ]] || fail "Depends: $depends"
version=$(dpkg-deb -f "$deb" Version)

for f in usr/bin/corvane usr/bin/corvane-cli usr/share/corvane/Settings.ini \
  usr/share/applications/org.corvane.Corvane.desktop usr/share/metainfo/org.corvane.Corvane.metainfo.xml \
  usr/share/icons/hicolor/scalable/apps/org.corvane.Corvane.svg \
  usr/share/icons/hicolor/48x48/apps/org.corvane.Corvane.png \
  usr/share/icons/hicolor/128x128/apps/org.corvane.Corvane.png \
  usr/share/icons/hicolor/256x256/apps/org.corvane.Corvane.png \
  usr/share/man/man1/corvane.1.gz usr/share/man/man1/corvane-cli.1.gz \
  usr/share/bash-completion/completions/corvane-cli usr/share/doc/corvane/manual/index.html \
  usr/share/doc/corvane/copyright usr/share/doc/corvane/changelog.gz; do
  [ -f "$root/$f" ] || fail "missing /$f"
done

[ "$("$root/usr/bin/corvane-cli" --version)" = "corvane-cli $version" ] || fail "corvane-cli --version"
# No display at all: the options are read before the platform starts.
nodisplay=(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM)
"${nodisplay[@]}" "$root/usr/bin/corvane" --help | grep -q -- "--wine-prefix" || fail "corvane --help"
[ "$("${nodisplay[@]}" "$root/usr/bin/corvane" --version)" = "corvane $version" ] || fail "corvane --version"
rc=0
"${nodisplay[@]}" "$root/usr/bin/corvane" --no-such-option >/dev/null 2>&1 || rc=$?
[ $rc -eq 2 ] || fail "an unknown option exits $rc, not 2"

desktop-file-validate "$root/usr/share/applications/org.corvane.Corvane.desktop" | { grep -v ': hint: ' || true; } |
  { ! grep .; } || fail "desktop-file-validate"
appstreamcli validate --no-net "$root/usr/share/metainfo/org.corvane.Corvane.metainfo.xml" || fail "appstreamcli"

# The first start of the installed copy by a user who is not root.
user="$work/user"
mkdir -p "$user" "$work/prefix"
as_user=()
if command -v setpriv >/dev/null && [ "$(id -u)" -eq 0 ]; then
  chown 65534:65534 "$user"
  as_user=(setpriv --reuid=65534 --regid=65534 --clear-groups)
fi
types=$("${as_user[@]}" env -u XDG_DATA_HOME HOME="$user" "$root/usr/bin/corvane-cli" --wine-prefix "$work/prefix" \
  types 2>/dev/null)
cmp "$user/.local/share/corvane/Settings.ini" "$root/usr/share/corvane/Settings.ini" || fail "per-user Settings.ini"
[[ $types == *CTF* ]] || fail "game types of the shipped settings: $types"
# The window shows the game types' tabs from that folder.
"${as_user[@]}" env -u XDG_DATA_HOME HOME="$user" QT_QPA_PLATFORM=offscreen "$root/usr/bin/corvane" \
  --wine-prefix "$work/prefix" --tab 6 --screenshot "$user/window.png" >/dev/null 2>&1 || fail "corvane --screenshot"
[ -s "$user/window.png" ] || fail "no picture"
# Bash completion offers the game types of that user's settings, asked of
# the unpacked corvane-cli (bash-completion's helpers stubbed).
completions=$(
  _init_completion() {
    words=("${COMP_WORDS[@]}") cword=$COMP_CWORD cur=${COMP_WORDS[COMP_CWORD]} prev=${COMP_WORDS[COMP_CWORD - 1]}
  }
  _filedir() { :; }
  compopt() { :; }
  complete() { :; }
  source "$root/usr/share/bash-completion/completions/corvane-cli"
  COMP_WORDS=("$root/usr/bin/corvane-cli" --home "$user/.local/share/corvane" --wine-prefix "$work/prefix" maps C)
  COMP_CWORD=6
  _corvane_cli
  echo "${COMPREPLY[*]}"
  COMP_WORDS=("$root/usr/bin/corvane-cli" ins)
  COMP_CWORD=1
  _corvane_cli
  echo "${COMPREPLY[*]}"
  # A folder typed with ~ is the shell's to expand, which it has not done yet.
  HOME=$user
  COMP_WORDS=("$root/usr/bin/corvane-cli" --home "~/.local/share/corvane" --wine-prefix "$work/prefix" maps C)
  COMP_CWORD=6
  COMPREPLY=()
  _corvane_cli
  echo "${COMPREPLY[*]}"
)
[ "$completions" = $'CTF\ninstall\nCTF' ] || fail "bash completion: $completions"
# Nothing was written beside the installed executables.
[ -z "$(ls "$root/usr/bin" | grep -v '^corvane')" ] || fail "files beside the executables: $(ls "$root/usr/bin")"
echo "unpacked copy checked"
