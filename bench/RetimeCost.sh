#!/usr/bin/env bash
# The processor time of vonk_retime doubling the rate of natural footage,
# beside ffmpeg's motion-compensated interpolation of the same frames, in
# one run: ROUNDS (default 3) interleaved rounds of
#   vonk_retime --processors 1 --flowmotic 2 0 ...
#   ffmpeg -threads 1 ... minterpolate=mi_mode=mci:mc_mode=aobmc:me_mode=bidir:vsbmc=1
# each timed as the user plus system time of the process, then the median
# of each and their ratio (below 1: vonk_retime costs less). A last round
# runs vonk_retime on PROCESSORS (default 8) processors and prints its
# processor time and both peak sizes, checks that its frames and vector
# files are the bytes of the one-processor run, and scores both programs'
# in-betweens against the true ones (PSNR).
#
# The footage (bench/retime_camera.py): a camera that pans (7.1, 3.3)
# pixels, zooms in 0.6 % and turns 0.15 degrees a frame over the photograph
# Debian's python3-scipy ships, SOURCES (default 25) frames of SIZE
# (default "960 540"), made once in CASE (default a folder of its own).
# Nothing is asserted; times move with the machine's load, so the load is
# printed beside them.
#   bench/RetimeCost.sh [build directory]
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-${VONK_BUILD_DIR:-$top/build}}" && pwd)
retime=${VONK_RETIME:-$build/gbin/bin/vonk_retime}
rounds=${ROUNDS:-3}
procs=${PROCESSORS:-8}
sources=${SOURCES:-25}
read -r width height <<<"${SIZE:-960 540}"
py=/usr/bin/python3

[ -x "$retime" ] || { echo "No $retime: build first" >&2; exit 1; }
if ! command -v ffmpeg >/dev/null 2>&1; then
  echo "ffmpeg is not installed: the comparison is skipped (apt-get install ffmpeg)"
  exit 0
fi
if ! "$py" -c 'import numpy, PIL, scipy.misc' 2>/dev/null; then
  echo "python3-numpy, python3-pil and python3-scipy are needed for the footage: skipped"
  exit 0
fi
[ -x /usr/bin/time ] || { echo "/usr/bin/time (Debian's time) is needed" >&2; exit 1; }

case_dir=${CASE:-$(mktemp -d /tmp/retimecost.XXXXXX)}
mkdir -p "$case_dir"
if [ ! -f "$case_dir/src.$(printf %04d "$sources").tif" ]; then
  echo "Making $sources frames of ${width}x$height in $case_dir"
  "$py" -W ignore "$top/bench/retime_camera.py" "$case_dir" "$sources" "$width" "$height"
fi
last=$((2 * sources - 1))
curve="constant 1@1 linear $sources@$last constant"

# Runs a command in folder $1 (emptied first); prints "cpu peak-kB wall".
measure() {
  local dir=$1
  shift
  rm -rf "$dir"
  mkdir -p "$dir"
  (cd "$dir" && /usr/bin/time -f '%U %S %M %e' -o time.txt "$@" >log.txt 2>&1) ||
    { echo "failed: $*" >&2; tail -5 "$dir/log.txt" >&2; exit 1; }
  awk '{ printf "%.2f %d %.2f\n", $1 + $2, $3, $4 }' "$dir/time.txt"
}

run_retime() {
  measure "$case_dir/vonk$1" "$retime" --processors "$1" --start 1 --end "$last" \
    --inputframes "$case_dir/src.\$F4.tif" --outputframes 'out.$F4.tif' --curve "$curve" \
    --flowmotic 2 0 'v.$F4.dat'
}

run_ffmpeg() {
  measure "$case_dir/ffmpeg" ffmpeg -v error -y -threads 1 -framerate 25 -start_number 1 \
    -i "$case_dir/src.%04d.png" -filter_threads 1 \
    -vf "minterpolate=fps=50:mi_mode=mci:mc_mode=aobmc:me_mode=bidir:vsbmc=1" \
    -threads 1 -start_number 1 'out.%04d.png'
}

median() { sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }

echo "load before: $(cut -d' ' -f1-3 /proc/loadavg) on $(nproc) cores"
vonk_times=() ffmpeg_times=()
for ((r = 1; r <= rounds; ++r)); do
  read -r vt vm _ < <(run_retime 1)
  read -r ft fm _ < <(run_ffmpeg)
  vonk_times+=("$vt") ffmpeg_times+=("$ft")
  printf 'round %d: vonk_retime %6.2f s (%d MB)   ffmpeg %6.2f s (%d MB)   load %s\n' \
    "$r" "$vt" $((vm / 1024)) "$ft" $((fm / 1024)) "$(cut -d' ' -f1 /proc/loadavg)"
done
vmed=$(printf '%s\n' "${vonk_times[@]}" | median)
fmed=$(printf '%s\n' "${ffmpeg_times[@]}" | median)
printf 'median processor time on 1: vonk_retime %.2f s, ffmpeg -threads 1 %.2f s, ratio %.3f\n' \
  "$vmed" "$fmed" "$(awk -v a="$vmed" -v b="$fmed" 'BEGIN { print a / b }')"

read -r pt pm pw < <(run_retime "$procs")
printf 'vonk_retime on %d processors: %.2f s of processor time, %.2f s wall, peak %d MB (1 processor: %d MB)\n' \
  "$procs" "$pt" "$pw" $((pm / 1024)) $((vm / 1024))
same=yes
for f in "$case_dir/vonk1"/out.*.tif "$case_dir/vonk1"/v.*.dat; do
  cmp -s "$f" "$case_dir/vonk$procs/$(basename "$f")" || { same=no; echo "differs: $(basename "$f")"; }
done
echo "frames and vectors the same on 1 and $procs processors: $same"

# ffmpeg gives no frame after the last source; its in-betweens are scored
# as far as it wrote them.
ff_last=$(ls "$case_dir/ffmpeg" | grep -c '^out\.')
echo -n "vonk_retime PSNR: "
"$py" "$top/bench/retime_camera.py" --score "$case_dir" "$case_dir/vonk1/out.%04d.tif" 1 "$last"
echo -n "ffmpeg PSNR:      "
"$py" "$top/bench/retime_camera.py" --score "$case_dir" "$case_dir/ffmpeg/out.%04d.png" 1 "$ff_last"
echo "load after: $(cut -d' ' -f1-3 /proc/loadavg)"
