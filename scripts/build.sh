#!/usr/bin/env bash
# Configures and builds the system in build/ (or $VONK_BUILD_DIR).
# Extra arguments go to cmake's configure step, e.g. -DVONK_SANITIZE_ADDRESS=ON.
# With --programs as the first argument only the programs (those in
# gbin/bin/ and icon2c) and the plug-ins (gbin/plugIns/) are built, not the
# tests and benchmarks: what scripts/run.sh needs. A later build without it
# (scripts/test.sh) builds the rest in the same directory.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=${VONK_BUILD_DIR:-$top/build}
programs=no
if [ "${1:-}" = --programs ]; then
  programs=yes
  shift
fi
cmake -S "$top" -B "$build" -G Ninja "$@" >/dev/null
if [ "$programs" = no ]; then
  cmake --build "$build" --parallel "$(nproc)"
  exit 0
fi
# The programs and plug-ins as the build knows them, so that a new one is
# picked up without a change here.
mapfile -t targets < <(ninja -C "$build" -t targets all |
  sed -n 's#^\(gbin/bin/[^:/]*\|gbin/plugIns/[^:/]*\|tools/icon2c/icon2c\): .*_LINKER_.*#\1#p' | sort -u)
if [ ${#targets[@]} -eq 0 ]; then
  echo "build.sh: the build names no programs" >&2
  exit 1
fi
cmake --build "$build" --parallel "$(nproc)" --target "${targets[@]}"
