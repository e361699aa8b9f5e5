#!/usr/bin/env bash
# The memory vonk_gui holds around two renders of a chain of 24 blurs of a
# 2048 x 1556 colour (tests/e2e/data/render_stop.vonk, its range set to 1 to
# 40, SIZE "W H" to change the image size). Each render is started with
# "Render All", cancelled from its Rendering window once FRAMES frames
# (default 13) are written, and its window closed; the second render starts
# with the written frames removed. Prints, at the start and after each
# render (once the window is closed and the process's size has settled),
# the process's peak (VmHWM) and held size (VmRSS) from /proc, beside the
# image cache's limits: the size below which it evicts nothing (VONKMINMEM,
# by default half the memory) and the size it keeps the process under
# (VONKMAXMEM, by default three quarters). The goal: the size held after
# each render is within the cache's limits plus a margin of the order of one
# frame's images, and the second render does not add to it. Nothing is
# asserted.
#
# Runs on $DISPLAY when it is set, else on an Xvfb of its own.
#   bench/RenderMemory.sh [build directory]
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-${VONK_BUILD_DIR:-$top/build}}" && pwd)
gui=$build/gbin/bin/vonk_gui
frames=${FRAMES:-13}
read -r width height <<<"${SIZE:-2048 1556}"
[ -x "$gui" ] || { echo "No $gui: build first" >&2; exit 1; }
for t in xdotool import; do
  command -v $t >/dev/null 2>&1 || { echo "$t (xdotool, imagemagick) is needed" >&2; exit 1; }
done

. "$top/bench/gui_session.sh"
gui_session_start keep
mkdir -p "$work/out"
sed -e "s/width: 2048;/width: $width;/" -e "s/height: 1556;/height: $height;/" \
  -e "s/range.end: 10;/range.end: 40;/" "$top/tests/e2e/data/render_stop.vonk" >"$work/render.vonk"

(cd "$work" && exec "$gui" render.vonk >"$work/gui.log" 2>&1) &
pid=$!
stop_gui() {
  kill -HUP "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
  gui_session_cleanup
}
trap stop_gui EXIT
timeout 60 xdotool search --sync --onlyvisible --name '^VONK : ' >/dev/null ||
  { echo "vonk_gui showed no main window (see $work/gui.log)" >&2; exit 1; }

# A figure of /proc/<pid>/status in kB.
status() { awk -v key="$1:" '$1 == key { print $2 }' "/proc/$pid/status"; }
# Waits until the held size changes by less than 1% over a second (at most
# 60 seconds): the executioner has let go of what the render gave back.
settle() {
  local last now
  last=$(status VmRSS)
  for _ in $(seq 60); do
    sleep 1
    now=$(status VmRSS)
    [ $(( (now > last ? now - last : last - now) * 100 )) -lt $(( last + 1 )) ] && return
    last=$now
  done
}
gib() { awk -v k="$1" 'BEGIN { printf "%.2f", k / 1048576 }'; }
mem_kb=$(awk '$1 == "MemTotal:" { print $2 }' /proc/meminfo)
min_kb=$(( ${VONKMINMEM:-$(( mem_kb / 2 / 1024 ))} * 1024 ))
max_kb=$(( ${VONKMAXMEM:-$(( mem_kb / 4 * 3 / 1024 ))} * 1024 ))
one_kb=$(( width * height * 4 * 2 / 1024 ))

# The Rendering window, once "Render All" (the first item of "Render") has
# opened it.
start_render() {
  local window=
  for _ in $(seq 30); do
    xdotool mousemove 215 16 click 1
    sleep 0.5
    xdotool mousemove 240 34 click 1
    for _ in $(seq 10); do
      window=$(xdotool search --onlyvisible --name '^Rendering$' 2>/dev/null | head -1 || true)
      [ -n "$window" ] && { echo "$window"; return; }
      sleep 0.3
    done
  done
  echo "\"Render All\" opened no Rendering window" >&2
  exit 1
}
# Clicks the one button, centred at the foot of the window.
press_button() {
  local WIDTH HEIGHT X Y SCREEN WINDOW
  eval "$(xdotool getwindowgeometry --shell "$1")"
  xdotool mousemove --window "$1" $((WIDTH / 2)) $((HEIGHT - 14)) click 1
}
# True once the button reads "Close": its default frame colour is drawn.
# (Read whole: with pipefail, a grep that stops at the first match would
# fail the reading.)
ended() {
  local pixels
  pixels=$(import -window "$1" -depth 8 txt:- 2>/dev/null || true)
  [[ $pixels == *'#FFCC33'* ]]
}

settle
printf '%-22s %9s %9s %12s   (GiB; cache limits: evicts from %s, keeps under %s; one image %s)\n' \
  "" peak held "held-start" "$(gib $min_kb)" "$(gib $max_kb)" "$(gib $one_kb)"
start_kb=$(status VmRSS)
report() {
  local held
  held=$(status VmRSS)
  printf '%-22s %9s %9s %12s\n' "$1" "$(gib "$(status VmHWM)")" "$(gib "$held")" \
    "$(gib $(( held - start_kb )))"
}
report "start"
last=$(printf '%s/out/slow.%04d.tif' "$work" "$frames")
for run in 1 2; do
  rm -f "$work"/out/*
  window=$(start_render)
  for _ in $(seq 3000); do [ -e "$last" ] && break; sleep 0.2; done
  [ -e "$last" ] || { echo "render $run wrote no frame $frames" >&2; exit 1; }
  report "render $run, frame $frames"
  press_button "$window"
  for _ in $(seq 300); do ended "$window" && break; sleep 0.2; done
  press_button "$window"
  for _ in $(seq 100); do
    xdotool search --onlyvisible --name '^Rendering$' >/dev/null 2>&1 || break
    sleep 0.2
  done
  settle
  report "render $run, closed"
done
echo "load average: $(cut -d' ' -f1-3 /proc/loadavg)"
