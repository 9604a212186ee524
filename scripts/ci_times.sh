#!/usr/bin/env bash
# Measures what CI costs, as a new machine would see it: a fresh clone of the
# committed tree, an empty compiler cache, then each half of .ci/run (the
# normal build and tests, the sanitized ones), for each job count given.
# Prints each half's wall time (build and tests apart), the compile time the
# build spent in all, and its slowest units.
#   scripts/ci_times.sh [JOBS...]     (default: 8 and every core)
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
jobs_list=("$@")
[ ${#jobs_list[@]} -gt 0 ] || jobs_list=(8 "$(nproc)")
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

now() { date +%s.%N; }
secs() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.0f", b - a }'; }

# Build wall time, compile time summed over units, and the slowest units, from a ninja log.
build_figures() {
  awk 'NR > 1 { t = ($2 - $1) / 1000; sum += t; if ($2 > end) end = $2 }
       END { printf "%.0f %.0f\n", end / 1000, sum }' "$1/.ninja_log"
}
# sed rather than head: head leaving early would end sort by SIGPIPE, which
# pipefail turns into the script's failure.
slowest_units() {
  awk 'NR > 1 && $4 ~ /\.o$/ { printf "%8.1f  %s\n", ($2 - $1) / 1000, $4 }' "$1/.ninja_log" |
    sort -rn | sed -n "1,${2:-8}p" | sed -E 's#CMakeFiles/([^/]+)\.dir/Unity/#\1 batch #; s#CMakeFiles/[^/]+\.dir/##'
}

report=()
for jobs in "${jobs_list[@]}"; do
  clone="$work/clone-$jobs"
  git clone -q "$root" "$clone"
  export CCACHE_DIR="$work/ccache-$jobs"
  mkdir -p "$CCACHE_DIR"
  echo "== $jobs jobs: normal half" >&2
  start=$(now)
  (cd "$clone" && OSTREL_BUILD_TYPE=Check OSTREL_WERROR=1 OSTREL_UNITY="${OSTREL_UNITY:-1}" OSTREL_JOBS="$jobs" ./test.sh >"$work/normal-$jobs.log" 2>&1) ||
    { echo "the normal half failed; see its log:" >&2; tail -n 30 "$work/normal-$jobs.log" >&2; exit 1; }
  normal=$(secs "$start" "$(now)")
  echo "== $jobs jobs: sanitized half" >&2
  start=$(now)
  (cd "$clone" && OSTREL_UNITY="${OSTREL_UNITY:-1}" OSTREL_JOBS="$jobs" scripts/test_sanitized.sh >"$work/sanitized-$jobs.log" 2>&1) ||
    { echo "the sanitized half failed; see its log:" >&2; tail -n 30 "$work/sanitized-$jobs.log" >&2; exit 1; }
  sanitized=$(secs "$start" "$(now)")
  read -r nbuild ncompile < <(build_figures "$clone/build")
  read -r sbuild scompile < <(build_figures "$clone/build-sanitize")
  report+=("$(printf '| %4s | %6s (build %s, tests %s) | %6s (build %s, tests %s) | %6s | %7s | %7s |' \
    "$jobs" "$normal" "$nbuild" "$((normal - nbuild))" "$sanitized" "$sbuild" "$((sanitized - sbuild))" \
    "$((normal + sanitized))" "$ncompile" "$scompile")")
  slow_normal="$(slowest_units "$clone/build")"
  slow_sanitized="$(slowest_units "$clone/build-sanitize")"
  rm -rf "$clone" "$CCACHE_DIR"
done

echo
echo "Wall times in seconds, from a fresh clone with an empty compiler cache ($(nproc) cores, load $(cut -d' ' -f1-3 /proc/loadavg) at the end):"
echo
echo "| jobs | normal half | sanitized half | total | compile s, normal | compile s, sanitized |"
echo "|---|---|---|---|---|---|"
printf '%s\n' "${report[@]}"
echo
echo "Slowest units of the last run, normal build (seconds):"
echo "$slow_normal"
echo "Slowest units of the last run, sanitized build (seconds):"
echo "$slow_sanitized"
