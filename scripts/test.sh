#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test, in four stages:
#   plain  the check that message handlers dispatch through their tables
#          (scripts/check-handlers.sh) and that operations prepare and
#          dispatch through their base (scripts/check-ops.sh), the build
#          in build/ (or $VONK_BUILD_DIR), configured as scripts/run.sh configures it
#          (compiler warnings as errors, see scripts/test-setup.sh) so
#          that it builds only what that did not, and all its tests,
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

. "$top/scripts/test-setup.sh"
trap stop_xvfb EXIT
# A stop by signal runs the exit trap too.
trap 'exit 130' INT
trap 'exit 143' TERM HUP

need_x=no
for stage in $stages; do
  case "$stage" in plain|asan|tsan) need_x=yes ;; esac
done
if [ "$need_x" = yes ]; then
  start_test_servers
  echo "X servers: DISPLAY=$DISPLAY VONK_TEST_DISPLAY_NOSHM=$VONK_TEST_DISPLAY_NOSHM VONK_TEST_DISPLAY_INPUT=$VONK_TEST_DISPLAY_INPUT VONK_TEST_DISPLAY_INPUT2=$VONK_TEST_DISPLAY_INPUT2"
fi

run_tests() {
  ctest --test-dir "$1" --parallel "$jobs" --output-on-failure --no-tests=error "${@:2}"
}

stage_plain() {
  "$top/scripts/check-handlers.sh" --whole-family
  "$top/scripts/check-ops.sh"
  "$top/scripts/build.sh" "${plain_options[@]}" "$@"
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
  build_tsan "$top" "$build-tsan" "$jobs"
  TSAN_OPTIONS=$tsan_options run_tests "$build-tsan" -L threads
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
