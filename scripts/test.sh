#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test, in four stages:
#   plain  the build in build/ (or $VONK_BUILD_DIR), compiler warnings as
#          errors, and all its tests;
#   asan   the same tests built with AddressSanitizer and
#          UndefinedBehaviorSanitizer in build-asan/, halting on the first
#          report and reporting leaks;
#   tsan   the tests labelled "threads" (those that start threads) built
#          with ThreadSanitizer in build-tsan/;
#   fuzz   every fuzz target built in build-fuzz/ and run for
#          $VONK_FUZZ_SECONDS seconds (default 20), see scripts/fuzz.sh.
# VONK_TEST_STAGES picks the stages (default "plain asan tsan fuzz"). Extra
# arguments go to the plain build's configure step. Prints each stage's
# time at the end.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
"$top/scripts/install-deps.sh"
build=${VONK_BUILD_DIR:-$top/build}
stages=${VONK_TEST_STAGES:-plain asan tsan fuzz}
jobs=$(nproc)

run_tests() {
  ctest --test-dir "$1" --parallel "$jobs" --output-on-failure --no-tests=error "${@:2}"
}

stage_plain() {
  "$top/scripts/build.sh" -DCMAKE_COMPILE_WARNING_AS_ERROR=ON "$@"
  run_tests "$build"
}

stage_asan() {
  VONK_BUILD_DIR=$build-asan "$top/scripts/build.sh" \
    -DVONK_SANITIZE_ADDRESS=ON -DVONK_BUILD_BENCHMARKS=OFF
  ASAN_OPTIONS="detect_leaks=1:halt_on_error=1:strict_string_checks=1:detect_stack_use_after_return=1:check_initialization_order=1${ASAN_OPTIONS:+:$ASAN_OPTIONS}" \
  UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1${UBSAN_OPTIONS:+:$UBSAN_OPTIONS}" \
    run_tests "$build-asan"
}

stage_tsan() {
  cmake -S "$top" -B "$build-tsan" -G Ninja \
    -DVONK_SANITIZE_THREAD=ON -DVONK_BUILD_BENCHMARKS=OFF >/dev/null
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
  case "$stage" in
  fuzz) report+=("fuzz build+run: $((SECONDS - start)) s") ;;
  *) report+=("$stage build+test: $((SECONDS - start)) s") ;;
  esac
done
printf '%s\n' "${report[@]}"
