#!/usr/bin/env bash
# The peak memory of a Text node of 1,000, 10,000 and 30,000 characters
# (SIZES) over a 2048 x 1556 colour: vonk_gui showing the node in its
# viewer (its tile clicked with xdotool) beside vonk_render writing the same frame. Each peak is the
# process's VmHWM from /proc, read while vonk_gui runs (after its window is
# mapped and the viewer has had WAIT seconds, default 5) and as vonk_render
# ends (GNU time's maximum resident size). Prints both peaks and their
# ratio per size; the goal is a ratio within 2. Both programs are also run
# on the same project with the text node replaced by a brightness node (the
# same frame without the text): the last two columns are each program's
# growth for the text, and their ratio. Nothing is asserted.
#
# Runs on $DISPLAY when it is set, else on an Xvfb of its own.
#   bench/TextMemory.sh [build directory]
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-${VONK_BUILD_DIR:-$top/build}}" && pwd)
gui=$build/gbin/bin/vonk_gui
render=$build/gbin/bin/vonk_render
font=/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf
wait_s=${WAIT:-5}
for p in "$gui" "$render"; do
  [ -x "$p" ] || { echo "No $p: build first" >&2; exit 1; }
done
[ -r "$font" ] || { echo "No $font (fonts-dejavu-core)" >&2; exit 1; }
for t in xwininfo xdotool; do
  command -v $t >/dev/null 2>&1 || { echo "$t (x11-utils, xdotool) is needed" >&2; exit 1; }
done
[ -x /usr/bin/time ] || { echo "/usr/bin/time (GNU time) is needed" >&2; exit 1; }

. "$top/bench/gui_session.sh"
gui_session_start keep

make_project() { # characters file [node]
  local text node=${3:-text}
  text=$(head -c "$1" /dev/zero | tr '\0' 'W')
  if [ "$node" != text ]; then
    text=""
  fi
  cat >"$2" <<PROJECT
version 2.2 "01-May-2002";

c = color(  )
{
  size.width: 2048;
  size.height: 1556;
}

t = $node( c )
{
$( [ "$node" = text ] && printf '  text: "%s";\n  font: "%s";\n' "$text" "$font" )
}

o = imageout( t )
{
  path.format: tiff;
  path.file_id: "$work/out.\$F4.tif";
  range.begin: 1;
  range.end: 1;
}

%% Node GUI
c( 1.5,0 1,3 thumbnail );
t( 0,0 1,3 thumbnail );
o( 3,0 1,3 thumbnail );
PROJECT
}

# vonk_gui's peak resident size in kB once the viewer has shown the project.
gui_peak() { # project
  local project=$1 pid peak=0
  "$gui" "$project" >"$work/gui.log" 2>&1 &
  pid=$!
  for _ in $(seq 600); do
    xwininfo -name "VONK : $project" 2>/dev/null | grep -q IsViewable && break
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
  done
  # The text node's tile lies at the worksheet's top left: a click selects
  # it, and the viewer follows the selection.
  sleep 1
  xdotool mousemove 452 735 click 1 >/dev/null 2>&1 || true
  sleep "$wait_s"
  peak=$(awk '/^VmHWM:/ {print $2}' "/proc/$pid/status" 2>/dev/null || echo 0)
  kill -HUP "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
  echo "${peak:-0}"
}

# vonk_render's peak resident size in kB for the same frame.
render_peak() { # project
  /usr/bin/time -f %M -o "$work/time" "$render" "$1" >"$work/render.log" 2>&1 || true
  cat "$work/time"
}

ratio() { awk -v g="$1" -v r="$2" 'BEGIN { if (r > 0) printf "%.2f", g / r; else print "-" }'; }

base=$work/base.vonk
make_project 0 "$base" brightness
gb=$(gui_peak "$base")
rb=$(render_peak "$base")
printf 'without the text: vonk_gui %s kB, vonk_render %s kB\n' "$gb" "$rb"
printf '%10s %14s %14s %8s %12s %12s %8s\n' characters "vonk_gui kB" "vonk_render kB" ratio \
  "gui growth" "render growth" ratio
for n in ${SIZES:-1000 10000 30000}; do
  project=$work/text$n.vonk
  make_project "$n" "$project"
  g=$(gui_peak "$project")
  r=$(render_peak "$project")
  printf '%10s %14s %14s %8s %12s %12s %8s\n' "$n" "$g" "$r" "$(ratio "$g" "$r")" \
    "$((g - gb))" "$((r - rb))" "$(ratio "$((g - gb))" "$((r - rb))")"
done
