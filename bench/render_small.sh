#!/usr/bin/env bash
# How vonk_render's processors fare on small frames, where a frame's work is
# too little to be worth many threads: FRAMES_LIST (default "100 500")
# frames of 320x240 RGBA, every frame read from a file of its own, lit by
# brightness, put over a background frame read from a file of its own and
# written, with --processors 1 to one per
# core (COUNTS). Per count the median time and processor time and the ratio
# to the best time of any count up to it; the goal is every ratio within
# 1.1 (more processors never slower).
#
# Runs are interleaved (every configuration once per round, RUNS rounds,
# default 5); the load average is printed with the figures. Nothing is
# asserted: the machine may be busy. BASE=<build directory> times that
# build's vonk_render too, in the same rounds, and prints its figures after.
#   bench/render_small.sh [build directory]
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-${VONK_BUILD_DIR:-$top/build}}" && pwd)
render=$build/gbin/bin/vonk_render
cores=$(nproc)
runs=${RUNS:-5}
read -r -a counts <<<"${COUNTS:-$(seq -s ' ' 1 "$cores")}"
read -r -a lengths <<<"${FRAMES_LIST:-100 500}"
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

# run NAME COMMAND...: one timed run; its seconds appended to NAME.t, its
# processor seconds (user and system) to NAME.c.
run() {
  local name=$1 start end
  shift
  start=$(date +%s.%N)
  /usr/bin/time -o time.log -f '%U %S' "$@" >run.log 2>&1 || { cat run.log >&2; exit 1; }
  end=$(date +%s.%N)
  awk "BEGIN { print $end - $start }" >>"$name.t"
  awk '{ print $1 + $2 }' time.log >>"$name.c"
}
median() { sort -g "$1" | awk '{ v[NR] = $1 } END { m = int((NR + 1) / 2);
  print (NR % 2) ? v[m] : (v[m] + v[m + 1]) / 2 }'; }

most=0
for n in "${lengths[@]}"; do [ "$n" -le "$most" ] || most=$n; done
cat >inputs.vonk <<PROJECT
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
"${programs[0]}" --terse inputs.vonk >inputs.log || { cat inputs.log; exit 1; }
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

load=$(cut -d' ' -f1 /proc/loadavg)
for ((r = 0; r < runs; ++r)); do
  for n in "${lengths[@]}"; do
    for p in "${counts[@]}"; do
      for ((i = 0; i < ${#programs[@]}; ++i)); do
        run "$i.$n.$p" "${programs[$i]}" --processors "$p" --terse "small$n.vonk"
      done
    done
  done
done

echo "load average: $load to $(cut -d' ' -f1 /proc/loadavg) on $cores cores; medians of $runs interleaved runs"
for ((i = 0; i < ${#programs[@]}; ++i)); do
  if [ "${#programs[@]}" -gt 1 ]; then echo "==== ${programs[$i]}"; fi
  for n in "${lengths[@]}"; do
    echo "== $n frames of 320x240 RGBA: read, brightness, over a background read, write"
    best="" worst=0
    for p in "${counts[@]}"; do
      t=$(median "$i.$n.$p.t")
      if [ -z "$best" ] || awk "BEGIN { exit !($t < $best) }"; then best=$t; fi
      ratio=$(awk "BEGIN { printf \"%.2f\", $t / $best }")
      if awk "BEGIN { exit !($ratio > $worst) }"; then worst=$ratio; fi
      printf -- '--processors %2d: %.3f s (%s s processor time; %sx the best up to it)\n' \
        "$p" "$t" "$(median "$i.$n.$p.c")" "$ratio"
    done
    printf '   (goal: every count within 1.1x the best up to it: %s, worst %sx)\n' \
      "$(awk "BEGIN { print ($worst <= 1.1) ? \"met\" : \"not met\" }")" "$worst"
  done
done
