#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test, in four stages:
#   plain  the check that message handlers dispatch through their tables
#          (scripts/check-handlers.sh), the build in build/ (or
#          $VONK_BUILD_DIR), compiler warnings as errors, and all its tests,
#          among them the render on a Slurm cluster of two nodes started on
#          this machine (CTest label "slurm");
#   asan   the same tests but the Slurm one built with AddressSanitizer and
#          UndefinedBehaviorSanitizer in build-asan/, halting on the first
#          report and reporting leaks;
#   tsan   the tests labelled "threads" (those that start threads) built
#          with ThreadSanitizer in build-tsan/;
#   fuzz   every fuzz target built in build-fuzz/ and run for
#          $VONK_FUZZ_SECONDS seconds (default 20), see scripts/fuzz.sh.
# The plain, asan and tsan stages run against two Xvfb servers that this
# script starts on free displays and kills on exit: $DISPLAY with two
# screens (1280x1024x24 and 1024x768x24) and $VONK_TEST_DISPLAY_NOSHM with
# one 1280x1024x24 screen and no MIT-SHM extension; the tests that move the
# pointer and type get a third server like the first,
# $VONK_TEST_DISPLAY_INPUT, so that other tests' windows stay out of their
# way, and every other one of them a fourth, $VONK_TEST_DISPLAY_INPUT2, so
# that two of them run at a time, one on each (the end-to-end run of
# vonk_gui, GuiEndToEnd, types there too and
# keeps a screenshot and the program's output in tests/e2e-failure/ of the
# build when it fails). All run with -noreset:
# a server that resets when its last client leaves refuses connections
# meanwhile and forgets the published standard colormaps.
# Every stage's tree carries line tables only as debugging information
# (VONK_DEBUG_INFO=lines): the sanitizers' stack traces keep their files and
# lines, and the four trees take a fifth of the disk that full information
# would. A stage that passed removes its tree (the plain one only with $CI
# set). VONK_TEST_STAGES picks the stages (default "plain asan tsan fuzz"). Extra
# arguments go to the plain build's configure step. Prints each stage's
# time at the end.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
"$top/scripts/install-deps.sh"
build=${VONK_BUILD_DIR:-$top/build}
stages=${VONK_TEST_STAGES:-plain asan tsan fuzz}
jobs=$(nproc)

xvfb_pids=()
stop_xvfb() {
  local pid
  for pid in "${xvfb_pids[@]}"; do
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
  done
  xvfb_pids=()
}
trap stop_xvfb EXIT
# A stop by signal runs the exit trap too.
trap 'exit 130' INT
trap 'exit 143' TERM HUP

# start_xvfb VAR ARGS...: starts Xvfb on a free display (the server picks
# it and writes its number to a pipe) and stores ":N" in VAR.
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
    echo "test.sh: Xvfb did not start" >&2
    exit 1
  fi
  printf -v "$var" ':%s' "$number"
}

need_x=no
for stage in $stages; do
  case "$stage" in plain|asan|tsan) need_x=yes ;; esac
done
if [ "$need_x" = yes ]; then
  start_xvfb test_display -screen 0 1280x1024x24 -screen 1 1024x768x24
  start_xvfb test_display_noshm -screen 0 1280x1024x24 -extension MIT-SHM
  start_xvfb test_display_input -screen 0 1280x1024x24 -screen 1 1024x768x24
  start_xvfb test_display_input2 -screen 0 1280x1024x24 -screen 1 1024x768x24
  export DISPLAY=$test_display VONK_TEST_DISPLAY_NOSHM=$test_display_noshm \
    VONK_TEST_DISPLAY_INPUT=$test_display_input VONK_TEST_DISPLAY_INPUT2=$test_display_input2
  echo "X servers: DISPLAY=$DISPLAY VONK_TEST_DISPLAY_NOSHM=$VONK_TEST_DISPLAY_NOSHM VONK_TEST_DISPLAY_INPUT=$VONK_TEST_DISPLAY_INPUT VONK_TEST_DISPLAY_INPUT2=$VONK_TEST_DISPLAY_INPUT2"
fi

run_tests() {
  ctest --test-dir "$1" --parallel "$jobs" --output-on-failure --no-tests=error "${@:2}"
}

stage_plain() {
  "$top/scripts/check-handlers.sh" --whole-family
  "$top/scripts/build.sh" -DCMAKE_COMPILE_WARNING_AS_ERROR=ON -DVONK_DEBUG_INFO=lines "$@"
  run_tests "$build"
}

stage_asan() {
  VONK_BUILD_DIR=$build-asan "$top/scripts/build.sh" \
    -DVONK_SANITIZE_ADDRESS=ON -DVONK_BUILD_BENCHMARKS=OFF -DVONK_DEBUG_INFO=lines
  ASAN_OPTIONS="detect_leaks=1:halt_on_error=1:strict_string_checks=1:detect_stack_use_after_return=1:check_initialization_order=1${ASAN_OPTIONS:+:$ASAN_OPTIONS}" \
  UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1${UBSAN_OPTIONS:+:$UBSAN_OPTIONS}" \
    run_tests "$build-asan" -LE slurm
}

stage_tsan() {
  cmake -S "$top" -B "$build-tsan" -G Ninja \
    -DVONK_SANITIZE_THREAD=ON -DVONK_BUILD_BENCHMARKS=OFF -DVONK_DEBUG_INFO=lines >/dev/null
  cmake --build "$build-tsan" --parallel "$jobs" --target vonk_thread_tests
  TSAN_OPTIONS="halt_on_error=1:second_deadlock_stack=1${TSAN_OPTIONS:+:$TSAN_OPTIONS}" \
    run_tests "$build-tsan" -L threads
}

stage_fuzz() {
  export VONK_FUZZ_BUILD_DIR=${VONK_FUZZ_BUILD_DIR:-$build-fuzz}
  "$top/scripts/fuzz.sh" build
  "$top/scripts/fuzz.sh" run "${VONK_FUZZ_SECONDS:-20}"
}

report=()
for stage in $stages; do
  case "$stage" in
  plain|asan|tsan|fuzz) ;;
  *) echo "test.sh: unknown stage $stage" >&2; exit 2 ;;
  esac
  echo "=== $stage"
  start=$SECONDS
  if [ "$stage" = plain ]; then stage_plain "$@"; else "stage_$stage"; fi
  # A stage that passed leaves its tree only where it is worth keeping:
  # the sanitizer and fuzz trees serve these tests alone and go, and with
  # $CI set (a fresh checkout) the plain one goes too, so that the disk
  # holds one tree at a time.
  case "$stage" in
  asan) rm -rf "$build-asan" ;;
  tsan) rm -rf "$build-tsan" ;;
  fuzz) rm -rf "${VONK_FUZZ_BUILD_DIR:-$build-fuzz}" ;;
  plain) if [ -n "${CI:-}" ]; then rm -rf "$build"; fi ;;
  esac
  case "$stage" in
  fuzz) report+=("fuzz build+run: $((SECONDS - start)) s") ;;
  *) report+=("$stage build+test: $((SECONDS - start)) s") ;;
  esac
done
printf '%s\n' "${report[@]}"
