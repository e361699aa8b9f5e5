#!/usr/bin/env bash
# Times vonk_render on 2048x1556 RGBA sequences with one processor per core
# and, when oiiotool is installed (package openimageio-tools), the same work
# by oiiotool with as many threads; prints the times and their ratios.
#
#   1. 8-bit chain, two frames: read two images, over, gamma, blur, resize,
#      write tiff.
#   2. The same chain in float, over 2 and over FRAMES frames (default 20):
#      time and peak resident size of each; the peak at FRAMES frames must
#      stay within 1.5 times the peak at 2 frames (a render holds flat
#      memory), else the script fails. With perf installed, also the share
#      of the float run spent in the kernel zeroing freshly mapped pages.
#   3. Read-write sequences over FRAMES frames (read, write tiff) in 8-bit,
#      16-bit and float, against oiiotool at its best thread count (1, 4 or
#      one per core), each run writing files that do not exist yet (the
#      previous run's outputs are removed first, for both programs).
#
# Times are the best of RUNS runs (default 3).
#   bench/render_vs_oiiotool.sh [build directory]
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-${VONK_BUILD_DIR:-$top/build}}" && pwd)
render=$build/gbin/bin/vonk_render
cores=$(nproc)
frames=${FRAMES:-20}
runs=${RUNS:-3}
[ -x "$render" ] || { echo "No $render: build first" >&2; exit 1; }
have_oiio=false
command -v oiiotool >/dev/null 2>&1 && have_oiio=true

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"

# seconds COMMAND...: runs the command, output to run.log; prints the wall
# time in seconds and writes the peak resident size in kilobytes (or "n/a")
# to peak.txt (the caller runs it in a subshell).
seconds() {
  local peak
  local start end
  if [ -x /usr/bin/time ]; then
    start=$(date +%s.%N)
    /usr/bin/time -o time.log -f '%M' "$@" >run.log 2>&1 || { cat run.log >&2; return 1; }
    end=$(date +%s.%N)
    peak=$(tail -1 time.log)
  elif command -v python3 >/dev/null 2>&1; then
    start=$(date +%s.%N)
    peak=$(python3 -c '
import resource, subprocess, sys
with open("run.log", "w") as log:
    code = subprocess.call(sys.argv[1:], stdout=log, stderr=subprocess.STDOUT)
if code:
    sys.exit(code)
print(resource.getrusage(resource.RUSAGE_CHILDREN).ru_maxrss)' "$@") || { cat run.log >&2; return 1; }
    end=$(date +%s.%N)
  else
    start=$(date +%s.%N)
    "$@" >run.log 2>&1 || { cat run.log >&2; return 1; }
    end=$(date +%s.%N)
    peak=n/a
  fi
  echo "$peak" > peak.txt
  awk "BEGIN { print $end - $start }"
}

# fresh PATTERN COMMAND...: the best wall time of $runs runs, the files
# matching PATTERN removed before each; peak.txt from the last.
fresh() {
  local pattern=$1 b="" t i
  shift
  for ((i = 0; i < runs; ++i)); do
    # shellcheck disable=SC2086
    rm -f $pattern
    t=$(seconds "$@")
    if [ -z "$b" ] || awk "BEGIN { exit !($t < $b) }"; then b=$t; fi
  done
  echo "$b"
}

# best COMMAND...: the best wall time of $runs runs; peak.txt from the last.
best() {
  local b="" t i
  for ((i = 0; i < runs; ++i)); do
    t=$(seconds "$@")
    if [ -z "$b" ] || awk "BEGIN { exit !($t < $b) }"; then b=$t; fi
  done
  echo "$b"
}

ratio() { awk "BEGIN { printf \"%.2f\", $1 / $2 }"; }

# The inputs, made by vonk_render itself: a half-transparent foreground and
# an opaque background in 8-bit (two frames) and in float (one frame, linked
# for the others so that every frame is read from its own name).
inputs() { # name depth
  cat <<PROJECT
version 2.2 "01-May-2002";
fg = color(  )
{
  color.red: 0.9;
  color.green: 0.5;
  color.blue: 0.1;
  color.alpha: 0.5;
  size.width: 2048;
  size.height: 1556;
  bit_depth: $2;
}
bg = color(  )
{
  color.red: 0.1;
  color.green: 0.3;
  color.blue: 0.7;
  size.width: 2048;
  size.height: 1556;
  bit_depth: $2;
}
a = imageout( fg )
{
  path.format: tiff;
  path.file_id: "a$1.\$F4.tif";
  range.begin: 1;
  range.end: $3;
}
b = imageout( bg )
{
  path.format: tiff;
  path.file_id: "b$1.\$F4.tif";
  range.begin: 1;
  range.end: $3;
}
PROJECT
}
inputs "" 0 2 > inputs8.vonk
inputs s 1 1 > inputs16.vonk
inputs f 2 1 > inputsf.vonk
"$render" --terse inputs8.vonk >inputs.log || { cat inputs.log; exit 1; }
"$render" --terse inputs16.vonk >inputs.log || { cat inputs.log; exit 1; }
"$render" --terse inputsf.vonk >inputs.log || { cat inputs.log; exit 1; }
for ((f = 2; f <= frames; ++f)); do
  n=$(printf '%04d' "$f")
  ln -s af.0001.tif "af.$n.tif"
  ln -s bf.0001.tif "bf.$n.tif"
  ln -s as.0001.tif "as.$n.tif"
  [ "$f" -le 2 ] || ln -s a.0001.tif "a.$n.tif"
done

chain() { # input suffix, frames
  cat <<PROJECT
version 2.2 "01-May-2002";
a = imagein(  )
{
  full.file_info.file_id: "a$1.\$F4.tif";
}
b = imagein(  )
{
  full.file_info.file_id: "b$1.\$F4.tif";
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
  path.file_id: "vonk$1.\$F4.tif";
  range.begin: 1;
  range.end: $2;
}
PROJECT
}
oiio_chain() { # input suffix, frames: the oiiotool command line
  echo oiiotool --threads "$cores" --frames "1-$2" "a$1.#.tif" "b$1.#.tif" --over \
    --powc 0.4545 --blur 21x21 --resize 1024x778 -o "oiio$1.#.tif"
}

status=0

echo "== 8-bit chain, 2 frames"
chain "" 2 > chain8.vonk
vonk=$(best "$render" --processors "$cores" --terse chain8.vonk)
peak=$(cat peak.txt)
printf 'vonk_render --processors %d: %.3f s, peak %s KB\n' "$cores" "$vonk" "$peak"
if $have_oiio; then
  # shellcheck disable=SC2046
  oiio=$(best $(oiio_chain "" 2))
  printf 'oiiotool --threads %d: %.3f s\n' "$cores" "$oiio"
  printf 'ratio vonk_render / oiiotool: %s\n' "$(ratio "$vonk" "$oiio")"
fi

echo "== float chain"
chain f 2 > chainf2.vonk
chain f "$frames" > chainf.vonk
vonk2=$(best "$render" --processors "$cores" --terse chainf2.vonk)
peak2=$(cat peak.txt)
printf 'vonk_render, 2 frames: %.3f s, peak %s KB\n' "$vonk2" "$peak2"
vonkn=$(best "$render" --processors "$cores" --terse chainf.vonk)
peakn=$(cat peak.txt)
printf 'vonk_render, %d frames: %.3f s, peak %s KB\n' "$frames" "$vonkn" "$peakn"
if [ "$peak2" != n/a ] && [ "$peakn" != n/a ]; then
  if awk "BEGIN { exit !($peakn <= 1.5 * $peak2) }"; then
    printf 'peak memory %d frames / 2 frames: %s (flat)\n' "$frames" "$(ratio "$peakn" "$peak2")"
  else
    printf 'peak memory %d frames / 2 frames: %s: GROWS (more than 1.5)\n' "$frames" \
      "$(ratio "$peakn" "$peak2")"
    status=1
  fi
else
  echo "peak memory not measured (neither /usr/bin/time nor python3)"
fi
if $have_oiio; then
  # oiiotool's blur is slow: it is timed over 2 frames, compared with
  # vonk_render's 2 frames.
  # shellcheck disable=SC2046
  oiio=$(best $(oiio_chain f 2))
  printf 'oiiotool --threads %d, 2 frames: %.3f s\n' "$cores" "$oiio"
  printf 'ratio vonk_render / oiiotool (2 frames): %s\n' "$(ratio "$vonk2" "$oiio")"
fi
if command -v perf >/dev/null 2>&1 &&
   perf record -q -o perf.data -- "$render" --processors "$cores" --terse chainf.vonk \
     >perf.log 2>&1; then
  # Kernel page zeroing on first touch: clear_page* and the huge-page forms.
  share=$(perf report -i perf.data --stdio --sort symbol 2>/dev/null |
          awk '/clear_page|clear_huge_page|folio_zero_user/ { gsub("%", "", $1); s += $1 }
               END { printf "%.1f", s }')
  printf 'page zeroing share of the %d-frame float run (perf): %s%%\n' "$frames" "$share"
else
  echo "perf not available: page-zeroing share not measured"
fi

# The read-write sequence of one depth: input prefix, label, oiiotool's
# data format.
read_write() {
  local prefix=$1 label=$2 format=$3 vonk oiio t threads best_threads
  echo "== $label read-write sequence, $frames frames"
  cat > "rw$prefix.vonk" <<PROJECT
version 2.2 "01-May-2002";
a = imagein(  )
{
  full.file_info.file_id: "a$prefix.\$F4.tif";
}
out = imageout( a )
{
  path.format: tiff;
  path.file_id: "rw$prefix.\$F4.tif";
  range.begin: 1;
  range.end: $frames;
}
PROJECT
  vonk=$(fresh "rw$prefix.*.tif" "$render" --processors "$cores" --terse "rw$prefix.vonk")
  peak=$(cat peak.txt)
  printf 'vonk_render --processors %d: %.3f s, peak %s KB\n' "$cores" "$vonk" "$peak"
  if $have_oiio; then
    oiio=""
    for threads in 1 4 "$cores"; do
      t=$(fresh "oiiorw$prefix.*.tif" oiiotool --threads "$threads" --frames "1-$frames" \
            "a$prefix.#.tif" -d "$format" --compression none -o "oiiorw$prefix.#.tif")
      printf 'oiiotool --threads %d: %.3f s\n' "$threads" "$t"
      if [ -z "$oiio" ] || awk "BEGIN { exit !($t < $oiio) }"; then
        oiio=$t
        best_threads=$threads
      fi
    done
    printf 'ratio vonk_render / oiiotool (--threads %d): %s\n' "$best_threads" \
      "$(ratio "$vonk" "$oiio")"
  fi
}
read_write "" 8-bit uint8
read_write s 16-bit uint16
read_write f float float
$have_oiio ||
  echo "oiiotool is not installed (package openimageio-tools): vonk_render timed alone"
exit $status
