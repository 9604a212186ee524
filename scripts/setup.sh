#!/usr/bin/env bash
# Shared set-up of run.sh and test.sh: install the Debian packages that are
# missing, then configure and build. Sourced, not run. OSTREL_WERROR=1 in the
# environment builds with warnings as errors; OSTREL_UNITY=1 compiles the
# files in batches, OSTREL_UNITY=0 apart. CI builds the first way of each.
set -euo pipefail

OSTREL_ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
OSTREL_BUILD="${OSTREL_BUILD:-$OSTREL_ROOT/build}"

OSTREL_PACKAGES=(
  build-essential cmake ninja-build pkg-config ccache python3
  libsdl2-dev libsdl2-ttf-dev libsdl2-image-dev libsdl2-mixer-dev
  libfontconfig-dev fonts-dejavu-core fonts-wqy-microhei
  nlohmann-json3-dev libfmt-dev libspdlog-dev libcli11-dev libsqlite3-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  clang-format
)

ostrel_install_packages() {
  local missing=()
  for p in "${OSTREL_PACKAGES[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
      missing+=("$p")
    fi
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "Installing missing packages: ${missing[*]}"
  local sudo=()
  [ "$(id -u)" -ne 0 ] && sudo=(sudo)
  "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update -qq
  "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

ostrel_build() {
  local jobs
  jobs="${OSTREL_JOBS:-$(nproc 2>/dev/null || echo 4)}"
  export CCACHE_SLOPPINESS="pch_defines,time_macros,include_file_mtime,include_file_ctime"
  local options=()
  if [ "${OSTREL_WERROR:-0}" = 1 ]; then options+=(-DOSTREL_WERROR=ON); fi
  # Given either way, since a build folder keeps the last choice.
  if [ -n "${OSTREL_UNITY:-}" ]; then
    if [ "$OSTREL_UNITY" = 1 ]; then options+=(-DOSTREL_UNITY=ON); else options+=(-DOSTREL_UNITY=OFF); fi
  fi
  if [ ! -f "$OSTREL_BUILD/build.ninja" ]; then
    cmake -S "$OSTREL_ROOT" -B "$OSTREL_BUILD" -G Ninja -DCMAKE_BUILD_TYPE="${OSTREL_BUILD_TYPE:-RelWithDebInfo}" \
      "${options[@]}" "$@"
  elif [ ${#options[@]} -gt 0 ] || [ $# -gt 0 ] || [ -n "${OSTREL_BUILD_TYPE:-}" ]; then
    # An existing build folder takes the options too.
    [ -n "${OSTREL_BUILD_TYPE:-}" ] && options+=(-DCMAKE_BUILD_TYPE="$OSTREL_BUILD_TYPE")
    cmake -S "$OSTREL_ROOT" -B "$OSTREL_BUILD" "${options[@]}" "$@" >/dev/null
  fi
  cmake --build "$OSTREL_BUILD" -j "$jobs"
}
