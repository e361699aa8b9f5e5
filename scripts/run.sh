#!/usr/bin/env bash
# Installs what is missing, builds, and runs the system's main job on the
# bundled example. The main job is rendering a project with vonk_render;
# while that program does not exist yet, the furthest program that does
# exist runs on its example instead, and this script says so.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
"$top/scripts/install-deps.sh"
"$top/scripts/build.sh"
build=${VONK_BUILD_DIR:-$top/build}
out=$top/out
mkdir -p "$out"

if [ -x "$build/gbin/bin/vonk_render" ]; then
  "$build/gbin/bin/vonk_render" "$top/examples/example.vonk"
elif [ -x "$build/gbin/bin/vonk" ]; then
  echo "vonk_render is not built yet; running the front end vonk on the example instead:"
  echo "it writes a project from the example image and script commands, without rendering it."
  rm -f "$out/example.vonk"
  "$build/gbin/bin/vonk" --file "$top/examples/icon.tif" "$out/example.vonk" \
    --blur 2 --gamma 1.2 --write tiff "$out/example.\$F4.tif"
  cat "$out/example.vonk"
elif [ -x "$build/tools/icon2c/icon2c" ]; then
  echo "vonk_render is not built yet; running icon2c on the example icon instead."
  rm -f "$out/icon.c"; "$build/tools/icon2c/icon2c" "$top/examples/icon.tif" icon.tif "$out/icon.c"
  echo "Wrote $out/icon.c"
else
  echo "No program of the system is built yet: only its libraries and tests exist."
  echo "Run scripts/test.sh to run the tests."
fi
