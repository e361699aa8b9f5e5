#!/usr/bin/env bash
# Times vonk_render on a two-frame 2048x1556 RGBA graph (read, over, gamma,
# blur, resize, write tiff) with one processor per core and, when oiiotool
# is installed (package openimageio-tools), the same chain by oiiotool with
# as many threads in the same run; prints both times and their ratio.
#   bench/render_vs_oiiotool.sh [build directory]
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-${VONK_BUILD_DIR:-$top/build}}" && pwd)
render=$build/gbin/bin/vonk_render
cores=$(nproc)
[ -x "$render" ] || { echo "No $render: build first" >&2; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"

# The inputs, made by vonk_render itself: a half-transparent foreground
# and an opaque background, two frames each.
cat > inputs.vonk <<'PROJECT'
version 2.2 "01-May-2002";
fg = color(  )
{
  color.red: 0.9;
  color.green: 0.5;
  color.blue: 0.1;
  color.alpha: 0.5;
  size.width: 2048;
  size.height: 1556;
}
bg = color(  )
{
  color.red: 0.1;
  color.green: 0.3;
  color.blue: 0.7;
  size.width: 2048;
  size.height: 1556;
}
a = imageout( fg )
{
  path.format: tiff;
  path.file_id: "a.$F4.tif";
  range.begin: 1;
  range.end: 2;
}
b = imageout( bg )
{
  path.format: tiff;
  path.file_id: "b.$F4.tif";
  range.begin: 1;
  range.end: 2;
}
PROJECT
"$render" --terse inputs.vonk >inputs.log || { cat inputs.log; exit 1; }

cat > graph.vonk <<'PROJECT'
version 2.2 "01-May-2002";
a = imagein(  )
{
  full.file_info.file_id: "a.$F4.tif";
}
b = imagein(  )
{
  full.file_info.file_id: "b.$F4.tif";
}
comp = over( a, b )
{
}
g = gamma( comp )
{
  gamma: 2.2;
}
soft = blur( g )
{
  kernel_size: 0.01;
}
half = resize( soft )
{
  size.width: 0.5;
  size.height: 0.5;
}
out = imageout( half )
{
  path.format: tiff;
  path.file_id: "vonk.$F4.tif";
  range.begin: 1;
  range.end: 2;
}
PROJECT

seconds() { date +%s.%N; }

start=$(seconds)
"$render" --processors "$cores" --terse graph.vonk >graph.log || { cat graph.log; exit 1; }
end=$(seconds)
vonk=$(awk "BEGIN { print $end - $start }")
printf 'vonk_render --processors %d: %.3f s\n' "$cores" "$vonk"

if command -v oiiotool >/dev/null 2>&1; then
  start=$(seconds)
  for f in 0001 0002; do
    oiiotool --threads "$cores" "a.$f.tif" "b.$f.tif" --over --powc 0.4545 \
      --blur 21x21 --resize 1024x778 -o "oiio.$f.tif"
  done
  end=$(seconds)
  oiio=$(awk "BEGIN { print $end - $start }")
  printf 'oiiotool --threads %d: %.3f s\n' "$cores" "$oiio"
  printf 'ratio vonk_render / oiiotool: %.2f\n' "$(awk "BEGIN { print $vonk / $oiio }")"
else
  echo "oiiotool is not installed (package openimageio-tools): vonk_render timed alone"
fi
