#!/usr/bin/env bash
# Installs what is missing, builds, and starts the game with the given options.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/scripts/setup.sh"
ostrel_install_packages
ostrel_build >&2
exec "$OSTREL_BUILD/bin/ostrel" "$@"
