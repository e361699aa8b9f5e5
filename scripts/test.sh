#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
"$top/scripts/install-deps.sh"
"$top/scripts/build.sh" "$@"
build=${VONK_BUILD_DIR:-$top/build}
ctest --test-dir "$build" --parallel "$(nproc)" --output-on-failure --no-tests=error
