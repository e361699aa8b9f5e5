#!/usr/bin/env bash
# Times the interactive application's start with projects of 10, 100 and
# 2,000 nodes (SIZES, default "10 100 2000"): from the start of vonk_gui to
# its first mapped main window (titled with the project's path), beside
# vonk_render's load of the same project (a project without outputs: the
# renderer loads it and ends). Prints both times and their ratio per size;
# the goal is a ratio within 3. With strace installed, also the number of
# file status calls (stat, newfstatat, statx) one start of vonk_gui makes
# with the smallest project. Nothing is asserted.
#
# Runs on $DISPLAY when it is set, else on an Xvfb of its own. The runs of
# both programs are interleaved, RUNS rounds (default 5), and each time is
# the median of its runs; the load average is printed with them.
#   bench/GUIStart.sh [build directory]
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-${VONK_BUILD_DIR:-$top/build}}" && pwd)
gui=$build/gbin/bin/vonk_gui
render=$build/gbin/bin/vonk_render
runs=${RUNS:-5}
for p in "$gui" "$render"; do
  [ -x "$p" ] || { echo "No $p: build first" >&2; exit 1; }
done
command -v xwininfo >/dev/null 2>&1 || { echo "xwininfo (x11-utils) is needed" >&2; exit 1; }

. "$top/bench/gui_session.sh"
gui_session_start keep

# A project of N nodes: chains of 20 colour corrections (one chain of N
# when N is below 20).
make_project() { # nodes file
  local nodes=$1 length=20 chains c n
  [ "$nodes" -lt "$length" ] && length=$nodes
  chains=$((nodes / length))
  {
    echo 'version 2.2 "01-May-2002";'
    for ((c = 0; c < chains; ++c)); do
      echo "c${c}_0 = brightness(  )"
      echo "{"
      echo "  brightness: 1.01;"
      echo "}"
      for ((n = 1; n < length; ++n)); do
        echo "c${c}_$n = gamma( c${c}_$((n - 1)) )"
        echo "{"
        echo "  gamma: 1.0$((n % 10));"
        echo "}"
      done
    done
  } >"$2"
}

now() { date +%s.%N; }

# The seconds from the start of vonk_gui to its main window being mapped.
gui_once() { # project
  local project=$1 start pid end
  start=$(now)
  "$gui" "$project" >"$work/gui.log" 2>&1 &
  pid=$!
  until xwininfo -name "VONK : $project" 2>/dev/null | grep -q IsViewable; do
    if ! kill -0 "$pid" 2>/dev/null; then
      echo "vonk_gui ended without a window:" >&2
      cat "$work/gui.log" >&2
      exit 1
    fi
    sleep 0.005
  done
  end=$(now)
  kill -HUP "$pid"
  wait "$pid" || true
  echo "$end - $start" | bc -l
}

render_once() { # project
  local start end
  start=$(now)
  "$render" "$1" >"$work/render.log" 2>&1 || true
  end=$(now)
  echo "$end - $start" | bc -l
}

median() { sort -g | awk '{ v[NR] = $1 } END { m = int((NR + 1) / 2);
  print (NR % 2) ? v[m] : (v[m] + v[m + 1]) / 2 }'; }

sizes=${SIZES:-10 100 2000}
for nodes in $sizes; do
  make_project "$nodes" "$work/p$nodes.vonk"
  : >"$work/gui$nodes.t"
  : >"$work/render$nodes.t"
done
for ((r = 0; r < runs; ++r)); do
  for nodes in $sizes; do
    gui_once "$work/p$nodes.vonk" >>"$work/gui$nodes.t"
    render_once "$work/p$nodes.vonk" >>"$work/render$nodes.t"
  done
done

echo "load average: $(cut -d' ' -f1-3 /proc/loadavg) on $(nproc) cores; medians of $runs interleaved runs"
for nodes in $sizes; do
  g=$(median <"$work/gui$nodes.t")
  r=$(median <"$work/render$nodes.t")
  printf '%5d nodes: vonk_gui to first mapped window %.3f s, vonk_render load %.3f s, ratio %.2f (goal: within 3)\n' \
    "$nodes" "$g" "$r" "$(echo "$g / $r" | bc -l)"
done

if command -v strace >/dev/null 2>&1; then
  first=${sizes%% *}
  project=$work/p$first.vonk
  strace -f -qq -c -o "$work/strace.txt" -e trace=stat,lstat,newfstatat,statx \
    "$gui" "$project" >"$work/gui.log" 2>&1 &
  pid=$!
  until xwininfo -name "VONK : $project" 2>/dev/null | grep -q IsViewable; do
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.01
  done
  pkill -HUP -P "$pid" 2>/dev/null || true
  kill -HUP "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
  calls=$(awk '$NF ~ /stat/ && $4 ~ /^[0-9]+$/ { s += $4 } END { print s + 0 }' "$work/strace.txt")
  printf 'file status calls in one start of vonk_gui (%d nodes): %s\n' "$first" "$calls"
fi
