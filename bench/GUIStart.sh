#!/usr/bin/env bash
# Times the interactive application's start with a 2,000-node project:
# from the start of vonk_gui to its first mapped main window (titled with
# the project's path), beside vonk_render's load of the same project (a
# project without outputs: the renderer loads it and ends). Prints both
# times and their ratio; the goal is a ratio within 3. Nothing is asserted.
#
# Runs on $DISPLAY when it is set, else on an Xvfb of its own. Times are
# the best of RUNS runs (default 3).
#   bench/GUIStart.sh [build directory]
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-${VONK_BUILD_DIR:-$top/build}}" && pwd)
gui=$build/gbin/bin/vonk_gui
render=$build/gbin/bin/vonk_render
runs=${RUNS:-3}
for p in "$gui" "$render"; do
  [ -x "$p" ] || { echo "No $p: build first" >&2; exit 1; }
done
command -v xwininfo >/dev/null 2>&1 || { echo "xwininfo (x11-utils) is needed" >&2; exit 1; }

work=$(mktemp -d)
xvfb=
cleanup() {
  [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
if [ -z "${DISPLAY:-}" ]; then
  Xvfb -displayfd 3 -nolisten tcp -noreset -screen 0 1280x1024x24 3>"$work/display" \
    >/dev/null 2>&1 &
  xvfb=$!
  for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.05; done
  export DISPLAY=":$(cat "$work/display")"
fi
mkdir -p "$work/home" "$work/prefs" "$work/tmp"
export HOME=$work/home VONK_PREFERENCES_PATH=$work/prefs VONK_TMPDIR=$work/tmp

# 2,000 nodes: 100 chains of 20 colour corrections.
project=$work/big.vonk
{
  echo 'version 2.2 "01-May-2002";'
  for c in $(seq 0 99); do
    echo "c${c}_0 = brightness(  )"
    echo "{"
    echo "  brightness: 1.01;"
    echo "}"
    for n in $(seq 1 19); do
      echo "c${c}_$n = gamma( c${c}_$((n - 1)) )"
      echo "{"
      echo "  gamma: 1.0$((n % 10));"
      echo "}"
    done
  done
} >"$project"

now() { date +%s.%N; }

# The seconds from the start of vonk_gui to its main window being mapped.
gui_once() {
  local start pid end
  start=$(now)
  "$gui" "$project" >"$work/gui.log" 2>&1 &
  pid=$!
  until xwininfo -name "VONK : $project" 2>/dev/null | grep -q IsViewable; do
    if ! kill -0 "$pid" 2>/dev/null; then
      echo "vonk_gui ended without a window:" >&2
      cat "$work/gui.log" >&2
      exit 1
    fi
    sleep 0.01
  done
  end=$(now)
  kill -HUP "$pid"
  wait "$pid" || true
  echo "$end - $start" | bc -l
}

render_once() {
  local start end
  start=$(now)
  "$render" "$project" >"$work/render.log" 2>&1 || true
  end=$(now)
  echo "$end - $start" | bc -l
}

best() {
  local fn=$1 best= t
  for _ in $(seq "$runs"); do
    t=$($fn)
    if [ -z "$best" ] || [ "$(echo "$t < $best" | bc -l)" = 1 ]; then best=$t; fi
  done
  echo "$best"
}

g=$(best gui_once)
r=$(best render_once)
printf 'vonk_gui, start to first mapped window: %.3f s\n' "$g"
printf 'vonk_render, load of the same project:  %.3f s\n' "$r"
printf 'ratio: %.2f (goal: within 3)\n' "$(echo "$g / $r" | bc -l)"
