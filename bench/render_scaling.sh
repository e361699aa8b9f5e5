#!/usr/bin/env bash
# How vonk_render's whole jobs scale with the processors it is given, on
# 2048x1556 sequences of FRAMES frames (default 20), every frame read from
# a file of its own:
#
#   1. Compute chain, 8-bit: read, gamma, blur 0.05, brightness, resize
#      0.25, write; --processors 1, 2, 4, 8 and one per core; the speed-up
#      of each over 1 (goal: at least 8 on 15 processors).
#   2. Whole-jobs chain, 8-bit: read, over a colour, gamma, blur, resize,
#      write; 1 against one per core (goal: at least 6).
#   3. Float read-write: read, write; 1 and one per core against cp of the
#      same files (goal: within 1.3 of cp, and never slower on every core
#      than on 1).
#   4. Peak resident size of the compute chain at one per core, 2 frames
#      against FRAMES frames (goal: within 1.1), and 6 frames (more than
#      the frames a render keeps in flight) against FRAMES frames.
#   5. Small frames, where a frame's work is too little to be worth many
#      threads: SMALL_FRAMES (default "100 500") frames of 320x240 RGBA,
#      each read from a file of its own, lit by brightness, put over a
#      background frame read from a file of its own and written, with
#      --processors 1 to one per core (SMALL_COUNTS); per count the median
#      time and processor time and the ratio to the best time of any count
#      up to it (goal: every ratio within 1.1, more processors never
#      slower). Runs first; SMALL_ONLY=1 stops after it.
#
# Runs are interleaved (every configuration once per round, RUNS rounds,
# default 5) and each figure is the median of its runs; the load average
# is printed with them. Nothing is asserted: the machine may be busy.
# BASE=<build directory> runs that build's vonk_render too, in the same
# rounds, and prints its figures after the first's: a change measured
# against the program before it on a machine that is not quiet.
#   bench/render_scaling.sh [build directory]
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-${VONK_BUILD_DIR:-$top/build}}" && pwd)
render=$build/gbin/bin/vonk_render
cores=$(nproc)
frames=${FRAMES:-20}
runs=${RUNS:-5}
[ -x "$render" ] || { echo "No $render: build first" >&2; exit 1; }
programs=("$render")
if [ -n "${BASE:-}" ]; then
  base=$(cd "$BASE" && pwd)/gbin/bin/vonk_render
  [ -x "$base" ] || { echo "No $base: build first" >&2; exit 1; }
  programs+=("$base")
fi
[ -x /usr/bin/time ] || { echo "/usr/bin/time (package time) is needed" >&2; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"

# run NAME COMMAND...: one timed run, its seconds appended to NAME.t, its
# peak resident kilobytes to NAME.m and its processor seconds (user and
# system) to NAME.c.
run() {
  local name=$1 start end
  shift
  start=$(date +%s.%N)
  /usr/bin/time -o time.log -f '%M %U %S' "$@" >run.log 2>&1 || { cat run.log >&2; exit 1; }
  end=$(date +%s.%N)
  awk "BEGIN { print $end - $start }" >>"$name.t"
  tail -1 time.log | awk '{ print $1 }' >>"$name.m"
  tail -1 time.log | awk '{ print $2 + $3 }' >>"$name.c"
}
median() { sort -g "$1" | awk '{ v[NR] = $1 } END { m = int((NR + 1) / 2);
  print (NR % 2) ? v[m] : (v[m] + v[m + 1]) / 2 }'; }
ratio() { awk "BEGIN { printf \"%.2f\", $1 / $2 }"; }

# 5. Small frames.
read -r -a small_counts <<<"${SMALL_COUNTS:-$(seq -s ' ' 1 "$cores")}"
read -r -a lengths <<<"${SMALL_FRAMES:-100 500}"
most=0
for n in "${lengths[@]}"; do [ "$n" -le "$most" ] || most=$n; done
cat >small-inputs.vonk <<PROJECT
version 2.2 "01-May-2002";
src = color(  )
{
  color.red: 0.9;
  color.green: 0.5;
  color.blue: 0.1;
  color.alpha: 0.7;
  size.width: 320;
  size.height: 240;
}
a = imageout( src )
{
  path.format: tiff;
  path.file_id: "in.\$F4.tif";
  range.begin: 1;
  range.end: 1;
}
bgsrc = color(  )
{
  color.red: 0.1;
  color.green: 0.3;
  color.blue: 0.7;
  size.width: 320;
  size.height: 240;
}
b = imageout( bgsrc )
{
  path.format: tiff;
  path.file_id: "bg.\$F4.tif";
  range.begin: 1;
  range.end: 1;
}
PROJECT
"${programs[0]}" --terse small-inputs.vonk >inputs.log || { cat inputs.log; exit 1; }
for ((f = 2; f <= most; ++f)); do
  cp in.0001.tif "in.$(printf '%04d' "$f").tif"
  cp bg.0001.tif "bg.$(printf '%04d' "$f").tif"
done

for n in "${lengths[@]}"; do
  cat >"small$n.vonk" <<PROJECT
version 2.2 "01-May-2002";
a = imagein(  )
{
  full.file_info.file_id: "in.\$F4.tif";
}
lit = brightness( a )
{
  brightness: 1.2;
}
bg = imagein(  )
{
  full.file_info.file_id: "bg.\$F4.tif";
}
comp = over( lit, bg )
{
}
out = imageout( comp )
{
  path.format: tiff;
  path.file_id: "out.\$F4.tif";
  range.begin: 1;
  range.end: $n;
}
PROJECT
done

small_load=$(cut -d' ' -f1 /proc/loadavg)
for ((r = 0; r < runs; ++r)); do
  for n in "${lengths[@]}"; do
    for p in "${small_counts[@]}"; do
      for ((i = 0; i < ${#programs[@]}; ++i)); do
        run "$i.small$n.$p" "${programs[$i]}" --processors "$p" --terse "small$n.vonk"
      done
    done
  done
done

echo "small frames, load average: $small_load to $(cut -d' ' -f1 /proc/loadavg) on $cores cores; medians of $runs interleaved runs"
for ((i = 0; i < ${#programs[@]}; ++i)); do
  if [ "${#programs[@]}" -gt 1 ]; then echo "==== ${programs[$i]}"; fi
  for n in "${lengths[@]}"; do
    echo "== $n frames of 320x240 RGBA: read, brightness, over a background read, write"
    best="" worst=0
    for p in "${small_counts[@]}"; do
      t=$(median "$i.small$n.$p.t")
      if [ -z "$best" ] || awk "BEGIN { exit !($t < $best) }"; then best=$t; fi
      ratio=$(awk "BEGIN { printf \"%.2f\", $t / $best }")
      if awk "BEGIN { exit !($ratio > $worst) }"; then worst=$ratio; fi
      printf -- '--processors %2d: %.3f s (%s s processor time; %sx the best up to it)\n' \
        "$p" "$t" "$(median "$i.small$n.$p.c")" "$ratio"
    done
    printf '   (goal: every count within 1.1x the best up to it: %s, worst %sx)\n' \
      "$(awk "BEGIN { print ($worst <= 1.1) ? \"met\" : \"not met\" }")" "$worst"
  done
done
[ "${SMALL_ONLY:-0}" != 1 ] || exit 0

# The inputs, made by vonk_render itself: 8-bit and float colour frames,
# each frame a file of its own (copies, so that no read is a cached link).
cat >inputs.vonk <<PROJECT
version 2.2 "01-May-2002";
src = color(  )
{
  color.red: 0.9;
  color.green: 0.5;
  color.blue: 0.1;
  size.width: 2048;
  size.height: 1556;
  bit_depth: 0;
}
a = imageout( src )
{
  path.format: tiff;
  path.file_id: "in8.\$F4.tif";
  range.begin: 1;
  range.end: 1;
}
fsrc = color(  )
{
  color.red: 0.2;
  color.green: 0.6;
  color.blue: 0.8;
  size.width: 2048;
  size.height: 1556;
  bit_depth: 2;
}
b = imageout( fsrc )
{
  path.format: tiff;
  path.file_id: "inf.\$F4.tif";
  range.begin: 1;
  range.end: 1;
}
PROJECT
"$render" --terse inputs.vonk >inputs.log || { cat inputs.log; exit 1; }
for ((f = 2; f <= frames; ++f)); do
  n=$(printf '%04d' "$f")
  cp in8.0001.tif "in8.$n.tif"
  cp inf.0001.tif "inf.$n.tif"
done

compute() { # frames
  cat <<PROJECT
version 2.2 "01-May-2002";
a = imagein(  )
{
  full.file_info.file_id: "in8.\$F4.tif";
}
g = gamma( a )
{
  gamma: 2.2;
}
soft = blur( g )
{
  kernel_size: 0.05;
}
lit = brightness( soft )
{
  brightness: 1.2;
}
small = resize( lit )
{
  size.width: 0.25;
  size.height: 0.25;
}
out = imageout( small )
{
  path.format: tiff;
  path.file_id: "compute.\$F4.tif";
  range.begin: 1;
  range.end: $1;
}
PROJECT
}
compute "$frames" >compute.vonk
compute 2 >compute2.vonk
compute 6 >compute6.vonk

cat >whole.vonk <<PROJECT
version 2.2 "01-May-2002";
a = imagein(  )
{
  full.file_info.file_id: "in8.\$F4.tif";
}
bg = color(  )
{
  color.red: 0.1;
  color.green: 0.3;
  color.blue: 0.7;
  size.width: 2048;
  size.height: 1556;
}
comp = over( a, bg )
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
  path.file_id: "whole.\$F4.tif";
  range.begin: 1;
  range.end: $frames;
}
PROJECT

cat >rwf.vonk <<PROJECT
version 2.2 "01-May-2002";
a = imagein(  )
{
  full.file_info.file_id: "inf.\$F4.tif";
}
out = imageout( a )
{
  path.format: tiff;
  path.file_id: "rwf.\$F4.tif";
  range.begin: 1;
  range.end: $frames;
}
PROJECT

counts=(1 2 4 8 "$cores")
mkdir -p cpout
for ((r = 0; r < runs; ++r)); do
  for ((i = 0; i < ${#programs[@]}; ++i)); do
    render=${programs[$i]}
    for p in "${counts[@]}"; do
      run "$i.compute.$p" "$render" --processors "$p" --terse compute.vonk
    done
    run "$i.compute2" "$render" --processors "$cores" --terse compute2.vonk
    run "$i.compute6" "$render" --processors "$cores" --terse compute6.vonk
    for p in 1 "$cores"; do
      run "$i.whole.$p" "$render" --processors "$p" --terse whole.vonk
      rm -f rwf.*.tif
      run "$i.rwf.$p" "$render" --processors "$p" --terse rwf.vonk
    done
  done
  rm -f cpout/*
  run cp cp inf.*.tif cpout/
done

echo "load average: $(cut -d' ' -f1-3 /proc/loadavg) on $cores cores; medians of $runs interleaved runs"
for ((i = 0; i < ${#programs[@]}; ++i)); do
  if [ "${#programs[@]}" -gt 1 ]; then echo "==== ${programs[$i]}"; fi
  echo "== compute chain, 8-bit, $frames frames"
  one=$(median "$i.compute.1.t")
  for p in "${counts[@]}"; do
    t=$(median "$i.compute.$p.t")
    printf -- '--processors %2d: %.3f s, speed-up %s\n' "$p" "$t" "$(ratio "$one" "$t")"
  done
  echo "   (goal: at least 8 on 15 processors)"
  echo "== whole-jobs chain, 8-bit, $frames frames"
  w1=$(median "$i.whole.1.t")
  wn=$(median "$i.whole.$cores.t")
  printf -- '--processors 1: %.3f s; --processors %d: %.3f s; speed-up %s (goal: at least 6)\n' \
    "$w1" "$cores" "$wn" "$(ratio "$w1" "$wn")"
  echo "== float read-write, $frames frames"
  r1=$(median "$i.rwf.1.t")
  rn=$(median "$i.rwf.$cores.t")
  c=$(median cp.t)
  printf 'cp: %.3f s; --processors 1: %.3f s (%s of cp); --processors %d: %.3f s (%s of cp)\n' \
    "$c" "$r1" "$(ratio "$r1" "$c")" "$cores" "$rn" "$(ratio "$rn" "$c")"
  echo "   (goal: within 1.3 of cp, and --processors $cores no slower than 1: $(ratio "$rn" "$r1"))"
  echo "== peak memory, compute chain, --processors $cores"
  m2=$(median "$i.compute2.m")
  mn=$(median "$i.compute.$cores.m")
  m6=$(median "$i.compute6.m")
  printf '2 frames: %s KB; %d frames: %s KB; ratio %s (goal: within 1.1)\n' "$m2" "$frames" "$mn" \
    "$(ratio "$mn" "$m2")"
  printf '6 frames: %s KB; %d frames: %s KB; ratio %s\n' "$m6" "$frames" "$mn" "$(ratio "$mn" "$m6")"
done
