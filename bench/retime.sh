#!/usr/bin/env bash
# Times vonk_retime on ten 2048x1556 16-bit RGB frames, one processor per
# core:
#   1. frame rounding along the identity curve (every frame read and written
#      once) against reading and writing the same frames through the tiff
#      plug-in directly (vonk_render of an image input into an image output);
#      prints both times and their ratio;
#   2. frame averaging at half frames (two reads, a mix and a write per
#      frame), in seconds per frame.
# The motion-vector mode is not part of the retimer yet.
# Times are the best of RUNS runs (default 3).
#   bench/retime.sh [build directory]
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-${VONK_BUILD_DIR:-$top/build}}" && pwd)
render=$build/gbin/bin/vonk_render
retime=$build/gbin/bin/vonk_retime
cores=$(nproc)
runs=${RUNS:-3}
frames=10
for program in "$render" "$retime"; do
  [ -x "$program" ] || { echo "No $program: build first" >&2; exit 1; }
done

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"

# seconds COMMAND...: the wall time of one run in seconds; the command's
# output goes to run.log.
seconds() {
  local start end
  start=$(date +%s.%N)
  "$@" >run.log 2>&1 || { cat run.log >&2; return 1; }
  end=$(date +%s.%N)
  awk "BEGIN { print $end - $start }"
}
best() {
  local b="" t i
  for ((i = 0; i < runs; ++i)); do
    t=$(seconds "$@")
    if [ -z "$b" ] || awk "BEGIN { exit !($t < $b) }"; then b=$t; fi
  done
  echo "$b"
}

# The source frames, written by vonk_render: a colour ramp per frame.
cat > inputs.vonk <<PROJECT
version 2.2 "01-May-2002";
c = color(  )
{
  color.red: 0.2;
  color.green: 0.5;
  color.blue: 0.8;
  size.width: 2048;
  size.height: 1556;
  bit_depth: 1;
}
o = imageout( c )
{
  path.format: tiff;
  path.file_id: "in.\$F4.tif";
  range.begin: 1;
  range.end: $frames;
  strip_channels: 1;
}
PROJECT
"$render" --terse --processors "$cores" inputs.vonk >inputs.log || { cat inputs.log; exit 1; }

cat > copy.vonk <<PROJECT
version 2.2 "01-May-2002";
i = imagein(  )
{
  full.file_info.file_id: "in.\$F4.tif";
}
o = imageout( i )
{
  path.format: tiff;
  path.file_id: "copy.\$F4.tif";
  range.begin: 1;
  range.end: $frames;
}
PROJECT

direct=$(best "$render" --terse --processors "$cores" copy.vonk)
rounding=$(best "$retime" --processors "$cores" --start 1 --end "$frames" \
  --inputframes 'in.$F4.tif' --outputframes 'round.$F4.tif' --frameround)
averaging=$(best "$retime" --processors "$cores" --start 1 --end "$frames" \
  --inputframes 'in.$F4.tif' --outputframes 'avg.$F4.tif' --frameavg \
  --curve "constant 1@1 linear 5.5@$frames constant")

printf 'read and write through the tiff plug-in: %8.3f s\n' "$direct"
printf 'frame rounding:                          %8.3f s  (%.2fx)\n' "$rounding" \
  "$(awk "BEGIN { print $rounding / $direct }")"
printf 'frame averaging:                         %8.3f s per frame\n' \
  "$(awk "BEGIN { print $averaging / $frames }")"
