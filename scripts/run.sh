#!/usr/bin/env bash
# Installs what is missing, builds, and runs the system's main job on the
# bundled example: vonk_render renders examples/example.vonk, whose paths are
# relative to the top of the source tree, into out/.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
"$top/scripts/install-deps.sh"
. "$top/scripts/test-setup.sh"
# Only the programs and plug-ins: the tests and benchmarks are built by
# scripts/test.sh, in the same tree configured alike (compiler warnings as
# errors), so that it builds only the rest.
"$top/scripts/build.sh" --programs "${plain_options[@]}"
build=${VONK_BUILD_DIR:-$top/build}
out=$top/out
mkdir -p "$out"

image=$out/example.0001.tif
rm -f "$image"
cd "$top"
"$build/gbin/bin/vonk_render" examples/example.vonk
if [ -f "$image" ]; then
  echo "Wrote $image"
else
  echo "vonk_render did not write $image" >&2
  exit 1
fi
