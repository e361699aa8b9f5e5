#!/usr/bin/env bash
# Times vonk_retime on ten 2048x1556 16-bit RGB frames, one processor per
# core:
#   1. frame rounding along the identity curve (every frame read and written
#      once) against reading and writing the same frames through the tiff
#      plug-in directly (vonk_render of an image input into an image output);
#      prints both times and their ratio;
#   2. frame averaging at half frames (two reads, a mix and a write per
#      frame), in seconds per frame;
#   3. motion-vector retiming to half speed of a moving test pattern at
#      2048x1556 and 720x486 (SIZES, "WxH ..."), on 4 processors and on 1,
#      against ffmpeg's motion-compensated interpolation on one thread
#      (minterpolate, mi_mode=mci) over the same source frames: seconds
#      per output frame each program wrote, the ratios, and the peak memory of each. Needs
#      ffmpeg (it also makes the pattern); skipped without it. With taskset
#      the 4-processor runs are pinned to the cores MV_CORES4 (default 0-3)
#      and the 1-processor and ffmpeg runs to MV_CORES1 (default 0). With
#      the processor time of each run (user and system, from /usr/bin/time)
#      and whether the two goals hold: 4 processors at most as slow per
#      frame as ffmpeg on one thread, and at least 3 times as fast as 1.
#      MV_BASELINE names another vonk_retime (an older build, say) that is
#      timed the same way in the same interleaved runs, for a comparison
#      under the same load. Last, when bench_ThreadPool is built, how much
#      faster four threads copying buffers of their own run than one on the
#      same cores, the bound of work that streams through memory.
#   4. the PSNR of motion-vector in-betweens of ffmpeg's testsrc2 pattern
#      against minterpolate's and frame averaging's (see quality below;
#      it runs before section 3, QUALITY_ONLY=1 stops after it).
#   5. dropped frames rebuilt, as frame-interpolation benchmarks measure:
#      ffmpeg's testsrc2 at 720x486 (DROP_SIZE), 24 frames; the even frames
#      are dropped, the 12 odd ones retimed back to 23 by vonk_retime (as
#      it stands and with --highquality), by ffmpeg's minterpolate
#      (mi_mode=mci, mc_mode=aobmc, me_mode=bidir, vsbmc=1, fed yuv444p,
#      tpad so that the last in-between is made) and by the mean of the two
#      neighbours; printed is the PSNR of every rebuilt frame against the
#      dropped one (8-bit RGB) and the mean of each, and whether
#      vonk_retime's mean is at least minterpolate's.
#   6. more processors never slower: vonk_retime on testsrc2 at 720x486
#      (LANES_SIZE) doubled from 3, 7, 11 and 23 pairs (LANES_PAIRS) with
#      --processors 1 to one per core (LANES_COUNTS), runs interleaved;
#      per count the median wall and processor time and the ratio to the
#      best time of any count up to it; the goal is every ratio within
#      1.1. Also whether every count wrote the same bytes. MV_BASELINE is
#      timed in the same rounds, and its figures printed after.
#   7. dropped frames rebuilt as in section 5 from the motion of a camera:
#      a pan and a zoom over ffmpeg's mandelbrot picture; the mean PSNR of
#      vonk_retime (as it stands and with --highquality) and minterpolate.
# Times of sections 1 and 2 are the best of RUNS runs (default 3); those of
# sections 3 and 6 the median of RUNS interleaved runs, so that a change
# in the machine's load touches all alike; the load average is printed
# with them. MV_ONLY=1 runs sections 3 to 7 alone; ONLY=mv runs section 3
# alone, ONLY=drop section 5, ONLY=camera section 7, ONLY=lanes section 6.
#   bench/retime.sh [build directory]
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-${VONK_BUILD_DIR:-$top/build}}" && pwd)
render=$build/gbin/bin/vonk_render
retime=$build/gbin/bin/vonk_retime
cores=$(nproc)
runs=${RUNS:-3}
frames=10
for program in "$render" "$retime" ${MV_BASELINE:+"$MV_BASELINE"}; do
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

if [ "${MV_ONLY:-0}" != 1 ] && [ -z "${ONLY:-}" ]; then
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
fi

# 3. Motion vectors against ffmpeg.
if ! command -v ffmpeg >/dev/null; then
  echo "motion-vector retiming: skipped (no ffmpeg)"
  exit 0
fi

# 4. The in-betweens' quality against ffmpeg's on its own test pattern:
# testsrc2 at 50 frames a second (QUALITY_SIZE, 720x486 by default); its
# even frames are a 25 fps source (QUALITY_SOURCES of them, default 11),
# its odd frames the truth. Doubling the source's rate, vonk_retime along
# motion vectors, ffmpeg's minterpolate (mi_mode=mci) and the mean of the
# two neighbours each make every in-between; printed is the PSNR of each
# against the truth, over the RGB samples of 8 bits (ffmpeg's psnr filter
# on both converted to rgb24), and whether vonk_retime is at least as good
# as minterpolate on every in-between. Runs before the timings of section
# 3; QUALITY_ONLY=1 stops after it.
quality() {
  local size=${QUALITY_SIZE:-720x486} n=${QUALITY_SOURCES:-11} k i t worst=""
  rm -f q50.*.tif qs.*.tif qv.*.tif qf.*.tif qa.tif qv.*.dat
  ffmpeg -v error -f lavfi -i "testsrc2=size=$size:rate=50" -frames:v $((2 * n - 1)) \
    -start_number 0 -pix_fmt rgb24 q50.%04d.tif
  for ((i = 0; i < n; ++i)); do
    cp "$(printf 'q50.%04d.tif' $((2 * i)))" "$(printf 'qs.%04d.tif' $((i + 1)))"
  done
  # vonk_retime's output frame k (1-based) is source time (k + 1) / 2; ffmpeg's
  # frame k (0-based) is the 50 fps frame k, as the truth.
  "$retime" --processors "$cores" --start 1 --end $((2 * n - 1)) --inputframes 'qs.$F4.tif' \
    --outputframes 'qv.$F4.tif' --curve "constant 1@1 linear $n@$((2 * n - 1)) constant" \
    --flowmotic 2 0 'qv.$F4.dat' --vector-overwrite >run.log 2>&1 || { cat run.log >&2; return 1; }
  ffmpeg -v error -y -framerate 25 -start_number 1 -i qs.%04d.tif \
    -vf "minterpolate=fps=50:mi_mode=mci" -pix_fmt rgb24 -start_number 0 qf.%04d.tif
  psnr() {
    ffmpeg -v info -i "$1" -i "$2" -lavfi "[0]format=rgb24[a];[1]format=rgb24[b];[a][b]psnr" \
      -f null - 2>&1 | sed -n 's/.* average:\([0-9.inf]*\).*/\1/p' | tail -1
  }
  printf 'in-betweens of testsrc2 %s doubled from 25 fps, PSNR in dB (vonk_retime / ffmpeg minterpolate / frame averaging):\n' "$size"
  for ((k = 1; k < 2 * n - 2; k += 2)); do
    t=$(printf 'q50.%04d.tif' "$k")
    [ -f "$(printf 'qf.%04d.tif' "$k")" ] || break
    ffmpeg -v error -y -i "$(printf 'q50.%04d.tif' $((k - 1)))" -i "$(printf 'q50.%04d.tif' $((k + 1)))" \
      -lavfi "[0][1]blend=all_mode=average" -pix_fmt rgb24 qa.tif
    local v f a
    v=$(psnr "$(printf 'qv.%04d.tif' $((k + 1)))" "$t")
    f=$(psnr "$(printf 'qf.%04d.tif' "$k")" "$t")
    a=$(psnr qa.tif "$t")
    printf '  frame %2d: %6.2f / %6.2f / %6.2f\n' "$k" "$v" "$f" "$a"
    awk "BEGIN { exit !($v < $f) }" && worst="${worst:+$worst, }$k"
  done
  printf '  goal, at least minterpolate'"'"'s PSNR on every in-between: %s\n' \
    "$([ -z "$worst" ] && echo met || echo "not met (frames $worst)")"
}
[ -n "${ONLY:-}" ] || quality
[ "${QUALITY_ONLY:-0}" != 1 ] || exit 0
sources=${MV_SOURCES:-5}
outputs=$((2 * sources - 1))
# peak COMMAND...: the peak resident size of one run in MB.
peak() {
  if [ -x /usr/bin/time ]; then
    /usr/bin/time -f %M "$@" 2>&1 >/dev/null | tail -1 | awk '{ printf "%d", $1 / 1024 }'
  else
    echo "?"
  fi
}
# median T...: the median of the numbers.
median() {
  printf '%s\n' "$@" | sort -g | awk '{ v[NR] = $1 }
    END { if (NR % 2) print v[(NR + 1) / 2]; else print (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}
pin4=() pin1=()
if command -v taskset >/dev/null; then
  pin4=(taskset -c "${MV_CORES4:-0-3}")
  pin1=(taskset -c "${MV_CORES1:-0}")
fi
# timed NAME COMMAND...: one run of the command; its wall time in seconds
# is added to the file t.NAME, its processor time (user and system) to
# c.NAME when /usr/bin/time is there.
timed() {
  local name=$1
  shift
  if [ -x /usr/bin/time ]; then
    /usr/bin/time -f '%e %U %S' -o timing.txt "$@" >run.log 2>&1 || { cat run.log >&2; return 1; }
    awk '{ print $1 }' timing.txt >>"t.$name"
    awk '{ print $2 + $3 }' timing.txt >>"c.$name"
  else
    seconds "$@" >>"t.$name"
  fi
}
# middle NAME t|c: the median of the times kept for NAME ("?" without).
middle() {
  if [ -s "$2.$1" ]; then median $(cat "$2.$1"); else echo "?"; fi
}
# psnr_of A B: the PSNR of image A against B in dB, over 8-bit RGB.
psnr_of() {
  ffmpeg -v info -i "$1" -i "$2" -lavfi "[0]format=rgb24[a];[1]format=rgb24[b];[a][b]psnr" \
    -f null - 2>&1 | sed -n 's/.* average:\([0-9.inf]*\).*/\1/p' | tail -1
}

# 5. Dropped frames rebuilt.
dropped() {
  local size=${DROP_SIZE:-720x486} i k t line
  local -a sums=(0 0 0 0)
  rm -f d24.*.tif dk.*.tif dv.*.tif dh.*.tif df.*.tif da.tif dv.*.dat dh.*.dat
  ffmpeg -v error -f lavfi -i "testsrc2=size=$size:rate=24" -frames:v 24 -start_number 1 \
    -pix_fmt rgb24 d24.%04d.tif
  # The odd frames 1, 3, ... 23 are the source frames 1 to 12; vonk_retime's
  # and ffmpeg's output frame k is the original frame k.
  for ((i = 1; i <= 12; ++i)); do
    cp "$(printf 'd24.%04d.tif' $((2 * i - 1)))" "$(printf 'dk.%04d.tif' "$i")"
  done
  local -a dargs=(--processors "$cores" --start 1 --end 23 --inputframes 'dk.$F4.tif'
                  --curve "constant 1@1 linear 12@23 constant" --vector-overwrite)
  "$retime" "${dargs[@]}" --outputframes 'dv.$F4.tif' --flowmotic 2 0 'dv.$F4.dat' \
    >run.log 2>&1 || { cat run.log >&2; return 1; }
  "$retime" "${dargs[@]}" --outputframes 'dh.$F4.tif' --flowmotic 2 0 'dh.$F4.dat' \
    --highquality >run.log 2>&1 || { cat run.log >&2; return 1; }
  ffmpeg -v error -y -framerate 12 -start_number 1 -i dk.%04d.tif \
    -vf "format=yuv444p,tpad=stop_mode=clone:stop=1,minterpolate=fps=24:mi_mode=mci:mc_mode=aobmc:me_mode=bidir:vsbmc=1" \
    -pix_fmt rgb24 -start_number 1 df.%04d.tif
  printf 'dropped frames of testsrc2 %s rebuilt from 12 of 24, PSNR in dB\n' "$size"
  printf '  (vonk_retime / vonk_retime --highquality / ffmpeg minterpolate aobmc / mean of neighbours):\n'
  for ((k = 2; k <= 22; k += 2)); do
    t=$(printf 'd24.%04d.tif' "$k")
    ffmpeg -v error -y -i "$(printf 'd24.%04d.tif' $((k - 1)))" -i "$(printf 'd24.%04d.tif' $((k + 1)))" \
      -lavfi "[0][1]blend=all_mode=average" -pix_fmt rgb24 da.tif
    local -a v=("$(psnr_of "$(printf 'dv.%04d.tif' "$k")" "$t")"
                "$(psnr_of "$(printf 'dh.%04d.tif' "$k")" "$t")"
                "$(psnr_of "$(printf 'df.%04d.tif' "$k")" "$t")"
                "$(psnr_of da.tif "$t")")
    line=$(printf '  frame %2d:' "$k")
    for i in 0 1 2 3; do
      line+=$(printf ' %6.2f' "${v[$i]:-0}")
      sums[$i]=$(awk "BEGIN { print ${sums[$i]} + ${v[$i]:-0} }")
    done
    echo "$line"
  done
  local -a means
  for i in 0 1 2 3; do means[$i]=$(awk "BEGIN { printf \"%.2f\", ${sums[$i]} / 11 }"); done
  printf '  mean:     %6.2f %6.2f %6.2f %6.2f\n' "${means[@]}"
  printf '  goal, vonk_retime'"'"'s mean at least minterpolate'"'"'s: %s\n' \
    "$(awk "BEGIN { print (${means[0]} >= ${means[2]}) ? \"met\" : \"not met\" }")"
}

# 7. Dropped frames rebuilt from a pan and a zoom over a detailed picture,
# the motion of a camera: ffmpeg's mandelbrot pattern (one frame of
# 1600x1200, softened a little) seen through a 720x486 window that moves
# (7.3, 3.1) pixels a frame, and zoomed in by 1.2 % a frame; 24 frames each,
# the even ones dropped and rebuilt as in section 5. Prints the mean PSNR
# of vonk_retime as it stands and with --highquality and of ffmpeg's
# minterpolate (as in section 5).
camera() {
  local q k i
  rm -f nat.png
  ffmpeg -v error -y -f lavfi -i "mandelbrot=size=1600x1200:start_scale=0.05:end_scale=0.05" \
    -frames:v 1 -vf "gblur=sigma=1" nat.png
  printf 'dropped frames of a pan and a zoom rebuilt from 12 of 24, mean PSNR in dB\n'
  printf '  (vonk_retime / vonk_retime --highquality / ffmpeg minterpolate aobmc):\n'
  for q in pan zoom; do
    rm -f c24.*.tif ck.*.tif cv.*.tif ch.*.tif cf.*.tif cv.*.dat ch.*.dat
    if [ "$q" = pan ]; then
      ffmpeg -v error -y -loop 1 -i nat.png -vf "crop=720:486:200+7.3*n:150+3.1*n" \
        -frames:v 24 -start_number 1 -pix_fmt rgb24 c24.%04d.tif
    else
      ffmpeg -v error -y -loop 1 -i nat.png \
        -vf "scale=3200:2400,zoompan=z='1+0.012*on':x='iw/2-(iw/zoom/2)':y='ih/2-(ih/zoom/2)':d=1:s=720x486:fps=24" \
        -frames:v 24 -start_number 1 -pix_fmt rgb24 c24.%04d.tif
    fi
    for ((i = 1; i <= 12; ++i)); do
      cp "$(printf 'c24.%04d.tif' $((2 * i - 1)))" "$(printf 'ck.%04d.tif' "$i")"
    done
    local -a cargs=(--processors "$cores" --start 1 --end 23 --inputframes 'ck.$F4.tif'
                    --curve "constant 1@1 linear 12@23 constant" --vector-overwrite)
    "$retime" "${cargs[@]}" --outputframes 'cv.$F4.tif' --flowmotic 2 0 'cv.$F4.dat' \
      >run.log 2>&1 || { cat run.log >&2; return 1; }
    "$retime" "${cargs[@]}" --outputframes 'ch.$F4.tif' --flowmotic 2 0 'ch.$F4.dat' \
      --highquality >run.log 2>&1 || { cat run.log >&2; return 1; }
    ffmpeg -v error -y -framerate 12 -start_number 1 -i ck.%04d.tif \
      -vf "format=yuv444p,tpad=stop_mode=clone:stop=1,minterpolate=fps=24:mi_mode=mci:mc_mode=aobmc:me_mode=bidir:vsbmc=1" \
      -pix_fmt rgb24 -start_number 1 cf.%04d.tif
    local -a sums=(0 0 0)
    for ((k = 2; k <= 22; k += 2)); do
      local t v
      t=$(printf 'c24.%04d.tif' "$k")
      i=0
      for v in cv ch cf; do
        v=$(psnr_of "$(printf '%s.%04d.tif' "$v" "$k")" "$t")
        sums[$i]=$(awk "BEGIN { print ${sums[$i]} + ${v:-0} }")
        i=$((i + 1))
      done
    done
    printf '  %-5s %6.2f %6.2f %6.2f\n' "$q:" "$(awk "BEGIN { print ${sums[0]} / 11 }")" \
      "$(awk "BEGIN { print ${sums[1]} / 11 }")" "$(awk "BEGIN { print ${sums[2]} / 11 }")"
  done
}

# 6. More processors never slower.
lanes() {
  local size=${LANES_SIZE:-720x486} pairs p r best ratio worst same t name label
  local -a counts names=(mine)
  read -r -a counts <<<"${LANES_COUNTS:-$(seq -s ' ' 1 "$cores")}"
  [ -z "${MV_BASELINE:-}" ] || names+=(base)
  for pairs in ${LANES_PAIRS:-3 7 11 23}; do
    rm -f ls.*.tif lo.*.tif lv.*.dat t.* c.* sum.*
    ffmpeg -v error -f lavfi -i "testsrc2=size=$size:rate=25" -frames:v $((pairs + 1)) \
      -start_number 1 -pix_fmt rgb24 ls.%04d.tif
    local -a largs=(--start 1 --end $((2 * pairs + 1)) --inputframes 'ls.$F4.tif'
                    --outputframes 'lo.$F4.tif' --flowmotic 2 0 'lv.$F4.dat' --vector-overwrite
                    --curve "constant 1@1 linear $((pairs + 1))@$((2 * pairs + 1)) constant")
    load=$(cut -d' ' -f1 /proc/loadavg 2>/dev/null || echo "?")
    for ((r = 0; r < runs; ++r)); do
      for p in "${counts[@]}"; do
        for name in "${names[@]}"; do
          if [ "$name" = mine ]; then program=$retime; else program=$MV_BASELINE; fi
          timed "$name$p" "$program" --processors "$p" "${largs[@]}"
          [ -f "sum.$name$p" ] || cat lo.*.tif | md5sum >"sum.$name$p"
        done
      done
    done
    load="$load to $(cut -d' ' -f1 /proc/loadavg 2>/dev/null || echo "?")"
    printf 'processors against time, testsrc2 %s doubled from %d pairs (median of %d runs, load %s):\n' \
      "$size" "$pairs" "$runs" "$load"
    for name in "${names[@]}"; do
      label=vonk_retime
      [ "$name" = mine ] || label=baseline
      best="" worst=0 same=yes
      for p in "${counts[@]}"; do
        t=$(middle "$name$p" t)
        if [ -z "$best" ] || awk "BEGIN { exit !($t < $best) }"; then best=$t; fi
        ratio=$(awk "BEGIN { printf \"%.2f\", $t / $best }")
        if awk "BEGIN { exit !($ratio > $worst) }"; then worst=$ratio; fi
        cmp -s "sum.$name$p" "sum.$name${counts[0]}" || same=no
        printf '  %s --processors %2d: %7.3f s  (%s s processor time; %sx the best up to it)\n' \
          "$label" "$p" "$t" "$(middle "$name$p" c)" "$ratio"
      done
      printf '  %s goal, every count within 1.1x the best up to it: %s (worst %sx); same bytes on every count: %s\n' \
        "$label" "$(awk "BEGIN { print ($worst <= 1.1) ? \"met\" : \"not met\" }")" "$worst" "$same"
    done
  done
}

case "${ONLY:-}" in
  drop) dropped; exit 0 ;;
  camera) camera; exit 0 ;;
  lanes) lanes; exit 0 ;;
esac

for size in ${SIZES:-2048x1556 720x486}; do
  rm -f mv.*.tif mvo.*.tif ff.*.tif mvv.*.dat t.* c.*
  ffmpeg -v error -f lavfi -i "testsrc2=size=$size:rate=25" -frames:v "$sources" \
    -start_number 1 -pix_fmt rgb24 mv.%04d.tif
  curve="constant 1@1 linear $sources@$outputs constant"
  mvargs=(--start 1 --end "$outputs" --inputframes 'mv.$F4.tif' --outputframes 'mvo.$F4.tif'
          --curve "$curve" --flowmotic 2 0 'mvv.$F4.dat' --vector-overwrite)
  load=$(cut -d' ' -f1 /proc/loadavg 2>/dev/null || echo "?")
  for ((i = 0; i < runs; ++i)); do
    timed mv4 "${pin4[@]}" "$retime" --processors 4 "${mvargs[@]}"
    timed mv1 "${pin1[@]}" "$retime" --processors 1 "${mvargs[@]}"
    if [ -n "${MV_BASELINE:-}" ]; then
      timed base4 "${pin4[@]}" "$MV_BASELINE" --processors 4 "${mvargs[@]}"
      timed base1 "${pin1[@]}" "$MV_BASELINE" --processors 1 "${mvargs[@]}"
    fi
    timed ff "${pin1[@]}" ffmpeg -v error -y -threads 1 -framerate 25 -i mv.%04d.tif \
      -vf "minterpolate=fps=50:mi_mode=mci" -threads 1 -frames:v "$outputs" ff.%04d.tif
  done
  load="$load to $(cut -d' ' -f1 /proc/loadavg 2>/dev/null || echo "?")"
  # minterpolate stops short of the last source frame (7 frames for 5
  # sources): the times are compared per frame each program wrote.
  ffout=$(find . -maxdepth 1 -name 'ff.*.tif' | wc -l)
  [ "$ffout" -gt 0 ] || { echo "ffmpeg wrote no frames" >&2; exit 1; }
  ffper=$(awk "BEGIN { print $(middle ff t) / $ffout }")
  m4=$(peak "$retime" --processors 4 "${mvargs[@]}")
  mf=$(peak ffmpeg -v error -y -threads 1 -framerate 25 -i mv.%04d.tif \
       -vf "minterpolate=fps=50:mi_mode=mci" -threads 1 -frames:v "$outputs" ff.%04d.tif)
  printf 'motion vectors %s, %d output frames (median of %d runs, load %s):\n' \
    "$size" "$outputs" "$runs" "$load"
  # report LABEL NAME4 NAME1: the lines of one program's 4- and 1-processor runs.
  report() {
    local t4 t1 c4 c1 per4 per1
    t4=$(middle "$2" t) t1=$(middle "$3" t) c4=$(middle "$2" c) c1=$(middle "$3" c)
    per4=$(awk "BEGIN { print $t4 / $outputs }") per1=$(awk "BEGIN { print $t1 / $outputs }")
    printf '  %s, 4 processors: %8.3f s per frame  (%.2fx ffmpeg; %s s processor time)\n' \
      "$1" "$per4" "$(awk "BEGIN { print $per4 / $ffper }")" "$c4"
    printf '  %s, 1 processor:  %8.3f s per frame  (%.2fx ffmpeg; %s s processor time)\n' \
      "$1" "$per1" "$(awk "BEGIN { print $per1 / $ffper }")" "$c1"
    printf '  %s: 4 processors are %.2fx faster than 1' "$1" "$(awk "BEGIN { print $t1 / $t4 }")"
    if [ "$c4" != "?" ] && [ "$c1" != "?" ]; then
      printf ' and use %+.0f%% processor time' "$(awk "BEGIN { print 100 * ($c4 / $c1 - 1) }")"
    fi
    printf '\n  %s goals: 4 processors at most 1.0x ffmpeg: %s; 4 at least 3x faster than 1: %s\n' \
      "$1" "$(awk "BEGIN { print ($per4 <= $ffper) ? \"met\" : \"not met\" }")" \
      "$(awk "BEGIN { print ($t1 >= 3 * $t4) ? \"met\" : \"not met\" }")"
  }
  report vonk_retime mv4 mv1
  [ -z "${MV_BASELINE:-}" ] || report baseline base4 base1
  printf '  vonk_retime peak memory, 4 processors: %s MB\n' "$m4"
  printf '  ffmpeg minterpolate, 1 thread: %8.3f s per frame, %d frames  (%s MB)\n' \
    "$ffper" "$ffout" "$mf"
done

# What this machine's memory allows four processors: four threads each
# copying buffers of their own against one (bench_ThreadPool, when built),
# on the cores the 4-processor runs use. The parts of four pair analyses at
# once that stream through arrays of their own scale no better.
copies=$build/bench/bench_ThreadPool
if [ -x "$copies" ]; then
  "${pin4[@]}" "$copies" --benchmark_filter=BM_OwnCopiesFourVsOne 2>/dev/null |
    awk '/BM_OwnCopiesFourVsOne\/[0-9]+\// {
           split($1, name, "/"); s = $0; sub(/.*scaling=/, "", s); sub(/ .*/, "", s)
           line = line sprintf("%s %s MiB buffers %.2fx", sep, name[2], s); sep = ","
         }
         END { if (line != "") print "memory: 4 threads copying their own" line " as fast as 1" }'
fi

[ "${ONLY:-}" = mv ] || { dropped; camera; lanes; }
