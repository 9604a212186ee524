#!/usr/bin/env bash
# Builds every test with AddressSanitizer and UndefinedBehaviorSanitizer (in
# build-sanitize, beside the normal build) and runs them. Any error either
# finds fails its test; leaks are reported except those of the system
# libraries listed in scripts/lsan.supp. Options go to ctest.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
export OSTREL_BUILD="${OSTREL_SANITIZE_BUILD:-$here/../build-sanitize}"
export OSTREL_BUILD_TYPE=Sanitize
source "$here/setup.sh"
ostrel_install_packages
# SDL unloads the software GL driver when it closes a window, and whatever
# the driver never freed is then reported from "<unknown module>", which no
# suppression can name. Loaded up front, the driver stays mapped and what it
# keeps stays reachable or carries its library's name. Only the test programs
# get it (through their CTest environment), not the compiler or the tools.
multiarch="$(gcc -print-multiarch 2>/dev/null || echo x86_64-linux-gnu)"
preload=()
for lib in libEGL.so.1 libEGL_mesa.so.0 libgbm.so.1 libglapi.so.0 dri/swrast_dri.so; do
  [ -e "/usr/lib/$multiarch/$lib" ] && preload+=("/usr/lib/$multiarch/$lib")
done
preload_list="$(IFS=:; echo "${preload[*]}")"
ostrel_build -DOSTREL_SANITIZE=ON -DOSTREL_BENCH=OFF "-DOSTREL_TEST_PRELOAD=$preload_list"
cd "$OSTREL_BUILD"
export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy
export ASAN_OPTIONS="detect_leaks=1:detect_stack_use_after_return=1:check_initialization_order=1:strict_init_order=1"
[ -n "$preload_list" ] && ASAN_OPTIONS+=":verify_asan_link_order=0"
export LSAN_OPTIONS="suppressions=$here/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
ctest --output-on-failure -j "${OSTREL_JOBS:-$(nproc 2>/dev/null || echo 4)}" --timeout 600 "$@"
