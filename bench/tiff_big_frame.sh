#!/usr/bin/env bash
# Times one big frame through the TIFF plug-in: an 8192x8192 16-bit RGBA
# deflate TIFF (predictor 2, noisy low bytes over smooth high bytes) read
# and written again as deflate by vonk_render with one processor per core,
# and the same copy by `oiiotool in.tif -o out.tif` (skipped with a message
# where oiiotool is absent). Prints each time, CPU share and peak resident
# size, and the ratio vonk_render / oiiotool.
#
#   bench/tiff_big_frame.sh [build directory]
# SIZE=4096 makes a smaller frame; RUNS (default 3) runs, the best kept.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-${VONK_BUILD_DIR:-$top/build}}" && pwd)
render=$build/gbin/bin/vonk_render
size=${SIZE:-8192}
runs=${RUNS:-3}
cores=$(nproc)
[ -x "$render" ] || { echo "No $render: build first" >&2; exit 1; }
[ -x /usr/bin/time ] || { echo "No /usr/bin/time (package time)" >&2; exit 1; }
for tool in raw2tiff tiffcp python3; do
  command -v $tool >/dev/null 2>&1 || { echo "No $tool" >&2; exit 1; }
done

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"

python3 - "$size" <<'PY'
import os, sys
size = int(sys.argv[1])
with open("in.raw", "wb") as out:
    for y in range(size):
        row = bytearray(os.urandom(size * 8))
        row[1::2] = bytes([(y >> 5) & 0xFF]) * (size * 4)
        out.write(row)
PY
raw2tiff -w "$size" -l "$size" -b 4 -d short -p rgb in.raw plain.tif
tiffcp -f msb2lsb -c zip:p2 -r 16 plain.tif in.tif 2>/dev/null
rm -f in.raw plain.tif

cat > copy.vonk <<PROJECT
version 2.2 "01-May-2002";
src = imagein(  )
{
  full.file_info.file_id: "in.tif";
}
out = imageout( src )
{
  path.format: tiff;
  path.file_id: "vonk.\$F4.tif";
  format_specific.tiff.compression: 2;
  conversion.bit_depth: "native";
  range.begin: 1;
  range.end: 1;
}
PROJECT

# best LABEL COMMAND...: the best of RUNS runs, as "seconds cpu% peakKB".
best() {
  local label=$1 line best_line="" best_s=""
  shift
  for _ in $(seq "$runs"); do
    rm -f vonk.0001.tif oiio.tif
    /usr/bin/time -o time.log -f '%e %P %M' "$@" >run.log 2>&1 || { cat run.log >&2; exit 1; }
    line=$(tail -1 time.log)
    if [ -z "$best_s" ] || awk -v a="${line%% *}" -v b="$best_s" 'BEGIN{exit !(a<b)}'; then
      best_s=${line%% *}
      best_line=$line
    fi
  done
  set -- $best_line
  printf '%s: %.2f s, %s of one core, peak %s KB\n' "$label" "$1" "$2" "$3" >&2
  echo "$1"
}

echo "== ${size}x${size} 16-bit RGBA deflate TIFF, read and written, best of $runs"
vonk=$(best "vonk_render --processors $cores" "$render" --processors "$cores" --terse copy.vonk)
if command -v oiiotool >/dev/null 2>&1; then
  oiio=$(best "oiiotool" oiiotool in.tif -o oiio.tif)
  printf 'ratio vonk_render / oiiotool: %s\n' "$(awk -v a="$vonk" -v b="$oiio" 'BEGIN{printf "%.2f", a/b}')"
else
  echo "oiiotool is not installed (package openimageio-tools): no ratio"
fi
