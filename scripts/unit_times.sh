#!/usr/bin/env bash
# Times the compile of single units cold (no compiler cache), in a build
# folder that is configured already, one unit at a time so that the figures
# do not depend on what else the machine runs at once as much as a whole
# build's log does. Prints the processor seconds (user and system; steadier
# than the wall time on a loaded machine), the wall seconds and the unit,
# slowest first.
#   scripts/unit_times.sh BUILD_DIR REGEX     (REGEX matches object paths,
#                                              e.g. 'tests/battle/.*_test')
set -euo pipefail
build="${1:?build folder}"
pattern="${2:?regex of the objects to time}"
objects=$(ninja -C "$build" -t targets all | sed -n 's/: .*//p' | grep -E '\.o$' | grep -E "$pattern" || true)
[ -n "$objects" ] || { echo "no object matches $pattern" >&2; exit 1; }
# The precompiled headers the units use, built first (they are not timed).
pch=$(for o in $objects; do echo "$o"; done | sed -E 's|(\.dir)/.*|\1/cmake_pch.hxx.gch|' | sort -u)
for p in $pch; do ninja -C "$build" -t query "$p" >/dev/null 2>&1 && ninja -C "$build" "$p" >/dev/null 2>&1; done
for o in $objects; do
  cmd=$(ninja -C "$build" -t commands "$o" | tail -n 1)
  took=$( { TIMEFORMAT='%R %U %S'; time (cd "$build" && CCACHE_DISABLE=1 bash -c "$cmd" >/dev/null 2>&1); } 2>&1 | tail -n 1)
  echo "$took" | awk -v o="$o" '{ printf "%7.1f %7.1f  %s\n", $2 + $3, $1, o }'
done | sort -rn
