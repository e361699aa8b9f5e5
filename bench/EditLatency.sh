#!/usr/bin/env bash
# Times a parameter edit in the interactive application on chains of 20,
# 2,000 and 10,000 brightness nodes after a colour source (SIZES, default
# "20 2000 10000"), with the viewer on the chain's output as a user watches
# it while editing upstream. Two cases per size: the edited node is the
# chain's first brightness node, or its last; its tile is picked in the
# worksheet, a value is typed into its "Brightness" field, and the time is
# from the Return key to the viewer's pixels changing. Each start of
# vonk_gui makes EDITS edits (default 6): the first one after the load, and
# the later ones. Prints the medians of both per case and the ratio of the
# later edits to those of the same case at the first size (the goal: within
# 2 at 2,000 nodes, within 4 at 10,000). A third case pans the worksheet:
# the middle button held on the empty canvas above the tiles, the pointer
# moved up and down by 10 pixels EDITS times, each time from the motion to
# the pixels of the tiles' row changing (the goal: within 2 of the first
# size at 10,000 nodes). Nothing is asserted.
#
# Runs on an Xvfb of its own (1280 x 1024). The starts for the sizes are
# interleaved, RUNS rounds (default 5), over the cases in CASES (default
# "first last pan"); the load average is printed with the figures, which
# count only as ratios on a busy machine.
#   bench/EditLatency.sh [build directory]
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-${VONK_BUILD_DIR:-$top/build}}" && pwd)
gui=$build/gbin/bin/vonk_gui
runs=${RUNS:-5}
edits=${EDITS:-6}
[ -x "$gui" ] || { echo "No $gui: build first" >&2; exit 1; }
for t in Xvfb xwininfo cc; do
  command -v $t >/dev/null 2>&1 || { echo "$t is needed" >&2; exit 1; }
done

. "$top/bench/gui_session.sh"
gui_session_start

# The hand: picks the tile, then per edit selects the field's text by a
# triple click, types the value, presses Return and waits for the viewer's
# pixel to change; prints one time in seconds per edit.
cat >"$work/hand.c" <<'EOF'
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>
#include <unistd.h>

static double now(void)
{
    struct timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return t.tv_sec + t.tv_nsec * 1e-9;
}
static unsigned long pixel(Display *d, int x, int y)
{
    XImage *i = XGetImage(d, DefaultRootWindow(d), x, y, 1, 1, AllPlanes, ZPixmap);
    unsigned long p = i ? XGetPixel(i, 0, 0) : 0;
    if (i)
        XDestroyImage(i);
    return p;
}
static void click(Display *d, int x, int y, int times)
{
    XTestFakeMotionEvent(d, -1, x, y, 0);
    for (int k = 0; k < times; ++k)
    {
        XTestFakeButtonEvent(d, 1, True, 0);
        XTestFakeButtonEvent(d, 1, False, 0);
        XSync(d, False);
        usleep(30000);
    }
    XSync(d, False);
}
/* Any pixel of a row of the screen, as a checksum. */
static unsigned long row(Display *d, int x, int y, int width)
{
    XImage *i = XGetImage(d, DefaultRootWindow(d), x, y, width, 1, AllPlanes, ZPixmap);
    unsigned long sum = 0;
    if (i)
    {
        for (int k = 0; k < width; ++k)
            sum = sum * 1000003u + XGetPixel(i, k, 0);
        XDestroyImage(i);
    }
    return sum;
}
/* Pans with the middle button held on the empty canvas, up and down by
   10 pixels, timing each move until the tiles' row looks different. */
static int pan(Display *d, int moves)
{
    const int x = 850, y = 650, rowX = 680, rowY = 782, rowW = 560;
    XTestFakeMotionEvent(d, -1, x, y, 0);
    XSync(d, False);
    usleep(300000);
    XTestFakeButtonEvent(d, 2, True, 0);
    XSync(d, False);
    usleep(300000);
    for (int m = 0; m < moves; ++m)
    {
        const unsigned long before = row(d, rowX, rowY, rowW);
        const double start = now();
        XTestFakeMotionEvent(d, -1, x, m % 2 ? y : y - 10, 0);
        XSync(d, False);
        double end = 0;
        while (now() - start < 30.0)
        {
            if (row(d, rowX, rowY, rowW) != before)
            {
                end = now();
                break;
            }
            usleep(500);
        }
        if (end == 0)
        {
            fprintf(stderr, "the worksheet did not pan\n");
            return 1;
        }
        printf("%.6f\n", end - start);
        fflush(stdout);
        usleep(300000);
    }
    XTestFakeButtonEvent(d, 2, False, 0);
    XSync(d, False);
    return 0;
}
/* Presses and releases the key; the pause after it lets the application
   take a typed character before the next one, and is left out for the
   timed key, whose clock runs from the press. */
static void press(Display *d, KeySym sym)
{
    KeyCode code = XKeysymToKeycode(d, sym);
    XTestFakeKeyEvent(d, code, True, 0);
    XTestFakeKeyEvent(d, code, False, 0);
    XSync(d, False);
}
static void key(Display *d, KeySym sym)
{
    press(d, sym);
    usleep(10000);
}
int main(int argc, char **argv)
{
    Display *d = XOpenDisplay(NULL);
    if (!d || argc < 2)
        return 1;
    const int edits = atoi(argv[1]);
    if (argc > 2 && strcmp(argv[2], "pan") == 0)
    {
        const int failed = pan(d, edits);
        XCloseDisplay(d);
        return failed;
    }
    const char *values[] = {"1.5", "0.5", "1.25", "0.75", "1.75", "0.25"};
    click(d, 677, 781, 1); /* the first brightness node's tile */
    usleep(1500000);
    for (int e = 0; e < edits; ++e)
    {
        const char *value = values[e % 6];
        click(d, 140, 536, 3); /* its "Brightness" field */
        usleep(300000);
        for (const char *c = value; *c; ++c)
            key(d, *c == '.' ? XK_period : (KeySym)(XK_0 + (*c - '0')));
        const unsigned long before = pixel(d, 500, 200);
        const double start = now();
        press(d, XK_Return);
        double end = 0;
        while (now() - start < 30.0)
        {
            if (pixel(d, 500, 200) != before)
            {
                end = now();
                break;
            }
            usleep(500);
        }
        if (end == 0)
        {
            fprintf(stderr, "the viewer did not change after typing %s\n", value);
            return 1;
        }
        printf("%.6f\n", end - start);
        fflush(stdout);
        usleep(500000);
    }
    XCloseDisplay(d);
    return 0;
}
EOF
cc -O2 -o "$work/hand" "$work/hand.c" -lXtst -lX11


# A colour source and N brightness nodes; the viewer pinned to the last
# one, a node panel and a worksheet whose tile of the edited node (the
# first brightness node, or with "last" the last one: the two swap places)
# lies where the hand clicks.
make_project() { # nodes file [last]
  local nodes=$1 i x y last edited=1 other
  [ "${3:-}" = last ] && edited=$nodes
  other=$((edited == 1 ? nodes : 1))
  {
    echo 'version 2.2 "01-May-2002";'
    echo 'c0 = color(  )'
    echo '{'
    echo '  color'
    echo '  {'
    echo '    red: 0.25;'
    echo '    green: 0.5;'
    echo '    blue: 0.125;'
    echo '  }'
    echo '}'
    echo "b1 = brightness( c0 )"
    echo "{"
    echo "}"
    for ((i = 2; i <= nodes; ++i)); do
      echo "b$i = brightness( b$((i - 1)) )"
      echo "{"
      echo "}"
    done
    echo '%% Node GUI'
    echo 'c0( 0.5,0 );'
    echo "b$edited( 0.5,6 );"
    # The others in rows of 19 from the first one's right. The worksheet
    # centres the box around the tiles: with more than one row, two tiles
    # at opposite corners give the box the centre of one row's, so that the
    # first tile lies where the hand clicks for every size.
    last=$((60 + 15 * ((nodes - 2) / 19)))
    for ((i = 2; i <= nodes; ++i)); do
      x=$((20 + 15 * ((i - 2) % 19))) y=$((60 + 15 * ((i - 2) / 19)))
      if ((nodes > 20 && i == nodes - 1)); then
        x=5 y=$((60 - last))
      elif ((nodes > 20 && i == nodes)); then
        x=290 y=$last
      fi
      # The edited node's own place is taken by the first one's.
      awk -v i="$((i == edited ? other : i))" -v x="$x" -v y="$y" \
        'BEGIN { printf "b%d( %.1f,%.1f );\n", i, x / 10, y / 10 }'
    done
    cat <<EOF

%% Windows

mainwindow1 = mainwindow( 6, 5, 1254, 983 )
{
  mainmenu1 = mainmenu( top, 0 );
  spinner1 = spinner( top, 0 );
  timescooter1 = timescooter( bottom, 0 );
  statusbar1 = statusbar( bottom, 0 );
  imageviewer1 = imageviewer
  {
    buffer_a: b$nodes;
    follow_selection_mode: false;
    main1 = main( top, 0 );
    tools1 = tools( right, 140, 0, open );
  }
  nodepanel1 = nodepanel( bottom of imageviewer1, 55 )
  {
    name1 = name( top, 0 );
    controls1 = controls( top, 1 );
  }
  worksheet1 = worksheet( right of nodepanel1, 50 )
  {
    nodemenu1 = nodemenu( top, 0 );
    toolbar1 = toolbar( left, 0 );
  }
}
EOF
  } >"$2"
}

once() { # project times [pan]
  local project=$1 pid
  "$gui" "$project" >"$work/gui.log" 2>&1 &
  pid=$!
  until xwininfo -name "VONK : $project" 2>/dev/null | grep -q IsViewable; do
    kill -0 "$pid" 2>/dev/null || { echo "vonk_gui ended:" >&2; cat "$work/gui.log" >&2; exit 1; }
    sleep 0.05
  done
  sleep 4
  "$work/hand" "$edits" ${3:-} >"$work/edits" || { kill -HUP "$pid"; exit 1; }
  head -1 "$work/edits" >>"$2.first"
  tail -n +2 "$work/edits" >>"$2.later"
  kill -HUP "$pid"
  wait "$pid" || true
}

median() { sort -g | awk '{ v[NR] = $1 } END { m = int((NR + 1) / 2);
  print (NR % 2) ? v[m] : (v[m] + v[m + 1]) / 2 }'; }

sizes=${SIZES:-20 2000 10000}
cases=${CASES:-first last pan}
for nodes in $sizes; do
  for c in $cases; do
    # The pan moves the worksheet of the first case's project.
    make_project "$nodes" "$work/p$nodes${c/pan/first}.vonk" "${c/pan/first}"
    : >"$work/t$nodes$c.first"
    : >"$work/t$nodes$c.later"
  done
done
for ((r = 0; r < runs; ++r)); do
  for nodes in $sizes; do
    for c in $cases; do
      if [ "$c" = pan ]; then
        once "$work/p${nodes}first.vonk" "$work/t$nodes$c" pan
      else
        once "$work/p$nodes$c.vonk" "$work/t$nodes$c"
      fi
    done
  done
done

echo "load average: $(cut -d' ' -f1-3 /proc/loadavg) on $(nproc) cores; medians of $runs interleaved starts, $edits edits each; the viewer on the chain's output"
for c in $cases; do
  base=
  for nodes in $sizes; do
    f=$(median <"$work/t$nodes$c.first")
    l=$(median <"$work/t$nodes$c.later")
    [ -z "$base" ] && base=$l
    if [ "$c" = pan ]; then
      printf '%5d nodes, worksheet pan:     first move %.4f s, later moves %.4f s, ratio of later moves %.2f\n' \
        "$nodes" "$f" "$l" "$(echo "$l / $base" | bc -l)"
      continue
    fi
    printf '%5d nodes, %-5s node edited: first edit %.3f s, later edits %.3f s, ratio of later edits %.2f\n' \
      "$nodes" "$c" "$f" "$l" "$(echo "$l / $base" | bc -l)"
  done
done
echo "goal: edits within 2 at 2,000 nodes and within 4 at 10,000; the pan within 2 at 10,000"
