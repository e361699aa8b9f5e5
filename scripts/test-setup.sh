# Sourced by scripts/run.sh, scripts/test.sh and scripts/stress-tests.sh:
# what they share about building and running the tests.

# The configure options of the plain tree (build/ or $VONK_BUILD_DIR):
# compiler warnings are errors, and the debugging information is line
# tables only. scripts/run.sh and scripts/test.sh configure that tree with
# exactly these, so that the second builds only what the first did not.
plain_options=(-DCMAKE_COMPILE_WARNING_AS_ERROR=ON -DVONK_DEBUG_INFO=lines)

# stop_pids PID...: ends the processes (this shell's children) and waits
# for them.
stop_pids() {
  local pid
  for pid in "$@"; do
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
  done
}

xvfb_pids=()

stop_xvfb() {
  stop_pids "${xvfb_pids[@]}"
  xvfb_pids=()
}

# start_xvfb VAR ARGS...: starts Xvfb on a free display (the server picks
# it and writes its number to a pipe) and stores ":N" in VAR. With
# -noreset: a server that resets when its last client leaves refuses
# connections meanwhile and forgets the published standard colormaps.
start_xvfb() {
  local var=$1
  shift
  local fonts=() dir
  for dir in /usr/share/fonts/X11/misc /usr/share/fonts/X11/75dpi /usr/share/fonts/X11/100dpi; do
    [ -e "$dir/fonts.dir" ] && fonts+=("$dir")
  done
  # The server's own fonts last, so that "fixed" is there in any case.
  fonts+=(built-ins)
  local fp
  fp=$(IFS=,; echo "${fonts[*]}")
  local fifo
  fifo=$(mktemp -u "${TMPDIR:-/tmp}/vonk-xvfb.XXXXXX")
  mkfifo -m 600 "$fifo"
  Xvfb -displayfd 3 -nolisten tcp -noreset -fp "$fp" "$@" 3>"$fifo" >/dev/null 2>&1 &
  xvfb_pids+=("$!")
  local number=""
  # The read ends when the server writes its number or dies (the pipe
  # closes); a hung server is given up after 30 seconds.
  read -r -t 30 number <"$fifo" || true
  rm -f "$fifo"
  if [ -z "$number" ]; then
    echo "$(basename "$0"): Xvfb did not start" >&2
    exit 1
  fi
  printf -v "$var" ':%s' "$number"
}

# start_test_servers: the four servers the tests run against, exported as
# DISPLAY (two screens, 1280x1024x24 and 1024x768x24),
# VONK_TEST_DISPLAY_NOSHM (one 1280x1024x24 screen, no MIT-SHM), and
# VONK_TEST_DISPLAY_INPUT and VONK_TEST_DISPLAY_INPUT2 (like the first) for
# the tests that move the pointer and type.
start_test_servers() {
  local main noshm input input2
  start_xvfb main -screen 0 1280x1024x24 -screen 1 1024x768x24
  start_xvfb noshm -screen 0 1280x1024x24 -extension MIT-SHM
  start_xvfb input -screen 0 1280x1024x24 -screen 1 1024x768x24
  start_xvfb input2 -screen 0 1280x1024x24 -screen 1 1024x768x24
  export DISPLAY=$main VONK_TEST_DISPLAY_NOSHM=$noshm \
    VONK_TEST_DISPLAY_INPUT=$input VONK_TEST_DISPLAY_INPUT2=$input2
}

# build_tsan TOP TREE JOBS: configures the ThreadSanitizer tree and builds
# the programs of the tests labelled "threads".
build_tsan() {
  cmake -S "$1" -B "$2" -G Ninja \
    -DVONK_SANITIZE_THREAD=ON -DVONK_BUILD_BENCHMARKS=OFF -DVONK_DEBUG_INFO=lines >/dev/null
  cmake --build "$2" --parallel "$3" --target vonk_thread_tests
}

tsan_options="halt_on_error=1:second_deadlock_stack=1${TSAN_OPTIONS:+:$TSAN_OPTIONS}"
