#!/usr/bin/env bash
# Prints the include graph of the modules (the folders of src/), one line
# per module with the modules its files include:
#   settings -> platform
# and exits 1 when modules include each other in a circle, naming it. The
# archive formats (formats/ and its sub-folders, one per format) are one
# module: the shared extraction loop and the backends know each other.
#   scripts/include-graph.sh [SRC_DIR]
set -euo pipefail
src=${1:-"$(dirname "$0")/../src"}
src=${src%/}
edges=$(find "$src" -type f \( -name '*.h' -o -name '*.cpp' \) -print0 | sort -z |
  xargs -0 grep -H '^[[:space:]]*#[[:space:]]*include[[:space:]]*"' |
  awk -v root="$src/" '
    {
      file = substr($0, 1, index($0, ":") - 1)
      sub("^" root, "", file)
      from = file; sub("/[^/]*$", "", from)
      if (from == file) next               # a file directly in src/
      split($0, q, "\""); inc = q[2]
      if (inc !~ /\//) next                 # beside the file, or generated
      if (inc ~ /^\.\.?\//) { to = from "/" inc; while (sub("/[^/]+/\\.\\./", "/", to)) {} ; sub("^[^/]*/\\.\\./", "", to); sub("/\\./", "/", to) }
      else to = inc
      sub("/[^/]*$", "", to)
      sub("^formats/.*", "formats", from); sub("^formats/.*", "formats", to)
      if (to != from) print from, to
    }' | sort -u)
modules=$(find "$src" -mindepth 1 -type d | sed "s|^$src/||" | grep -v '^formats/' | sort)
for m in $modules; do
  deps=$(awk -v m="$m" '$1 == m { printf " %s", $2 }' <<<"$edges")
  echo "$m ->${deps}"
done
# tsort fails on a circle and names the modules in it.
loops=$(mktemp)
trap 'rm -f "$loops"' EXIT
if ! { echo "$edges"; for m in $modules; do echo "$m $m"; done; } | tsort >/dev/null 2>"$loops"; then
  echo "The modules include each other in a circle:" >&2
  grep -v 'input contains a loop' "$loops" | sed 's/^tsort: /  /' >&2
  exit 1
fi
