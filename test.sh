#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test. The exit code is the tests' verdict.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/scripts/setup.sh"
ostrel_install_packages
ostrel_build
cd "$OSTREL_BUILD"
export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy
ctest --output-on-failure -j "${OSTREL_JOBS:-$(nproc 2>/dev/null || echo 4)}" --timeout 300 "$@"
