#!/usr/bin/env bash
# Configures and builds the system in build/ (or $VONK_BUILD_DIR).
# Extra arguments go to cmake's configure step, e.g. -DVONK_SANITIZE_ADDRESS=ON.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=${VONK_BUILD_DIR:-$top/build}
cmake -S "$top" -B "$build" -G Ninja "$@" >/dev/null
cmake --build "$build" --parallel "$(nproc)"
