#!/usr/bin/env bash
# Runs the tests of the plain and ThreadSanitizer stages of scripts/test.sh
# on a machine with every core kept busy, over and over, and reports every
# test that failed in any run:
#
#     scripts/stress-tests.sh [N]
#
# First builds both trees as scripts/test.sh does (build/, or
# $VONK_BUILD_DIR, and build-tsan/ beside it; they are kept), then starts
# one spinning process per core ($VONK_STRESS_HOGS of them, default the
# number of cores) and, N times (default 3), for each stage:
#   ctest   the stage's tests as its CTest run does, each test in a process
#           of its own (the plain stage all of them, the tsan stage those
#           labelled "threads");
#   whole   each module's test program of the tree (tests/test_<MODULE>)
#           run whole, all its tests in one process, as a developer runs a
#           suite: tests that pass alone but not after the others show here.
#           $VONK_STRESS_LANES programs (default 4) run at a time, each
#           against X servers of its own.
# The spinning processes are stopped by their ids when the runs end (or the
# script is stopped). VONK_STRESS_STAGES picks the stages (default
# "plain tsan"). Prints each run's time and failures, then each test that
# failed with the runs it failed in; the status is 1 when any test failed.
# The logs are kept in $VONK_STRESS_LOGS (default stress-logs/ of the plain
# tree).
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
runs=${1:-3}
case "$runs" in
''|*[!0-9]*|0) echo "stress-tests.sh: the number of runs must be a positive number, not '$runs'" >&2; exit 2 ;;
esac
build=${VONK_BUILD_DIR:-$top/build}
stages=${VONK_STRESS_STAGES:-plain tsan}
jobs=$(nproc)
hogs=${VONK_STRESS_HOGS:-$jobs}
lanes=${VONK_STRESS_LANES:-4}
logs=${VONK_STRESS_LOGS:-$build/stress-logs}
for stage in $stages; do
  case "$stage" in
  plain|tsan) ;;
  *) echo "stress-tests.sh: unknown stage $stage (the stages are plain and tsan)" >&2; exit 2 ;;
  esac
done

. "$top/scripts/test-setup.sh"

hog_pids=()
stop_hogs() {
  stop_pids "${hog_pids[@]}"
  hog_pids=()
}
cleanup() {
  stop_hogs
  stop_xvfb
}
trap cleanup EXIT
trap 'exit 130' INT
trap 'exit 143' TERM HUP

tree_of() {
  case "$1" in
  plain) echo "$build" ;;
  tsan) echo "$build-tsan" ;;
  esac
}

"$top/scripts/install-deps.sh"
for stage in $stages; do
  echo "=== building the $stage tree"
  case "$stage" in
  plain) "$top/scripts/build.sh" "${plain_options[@]}" ;;
  tsan) build_tsan "$top" "$build-tsan" "$jobs" ;;
  esac
done

rm -rf "$logs"
mkdir -p "$logs"
start_test_servers
# The X servers of each lane of whole programs: main, no-MIT-SHM, input,
# second input.
lane_servers=()
for ((lane = 0; lane < lanes; ++lane)); do
  start_xvfb main -screen 0 1280x1024x24 -screen 1 1024x768x24
  start_xvfb noshm -screen 0 1280x1024x24 -extension MIT-SHM
  start_xvfb input -screen 0 1280x1024x24 -screen 1 1024x768x24
  start_xvfb input2 -screen 0 1280x1024x24 -screen 1 1024x768x24
  lane_servers+=("$main $noshm $input $input2")
done

for ((i = 0; i < hogs; ++i)); do
  ( while :; do :; done ) &
  hog_pids+=("$!")
done
echo "$hogs spinning processes keep the cores busy; $runs runs of: $stages"

# One line per failure: "<run> <stage> <mode> <test>".
failures=$logs/failures.txt
: >"$failures"

# run_ctest RUN STAGE: the stage's CTest run; its failures into the list.
run_ctest() {
  local run=$1 stage=$2 tree log
  tree=$(tree_of "$stage")
  log=$logs/run$run-$stage-ctest.log
  local args=()
  [ "$stage" = tsan ] && args=(-L threads)
  TSAN_OPTIONS=$tsan_options \
    ctest --test-dir "$tree" --parallel "$jobs" --output-on-failure --no-tests=error \
    "${args[@]}" >"$log" 2>&1 || true
  # CTest lists the failed tests as "  <number> - <name> (<why>)".
  sed -n '/^The following tests FAILED:/,$ s/^[[:space:]]*[0-9]\{1,\} - \([^ ]*\) (.*/\1/p' "$log" |
    while read -r name; do
      echo "$run $stage ctest $name"
    done >>"$failures"
}

# run_whole RUN STAGE LANE PROGRAM: one test program whole against the
# lane's servers; its failed tests into the list, or the program itself
# when it ended badly without naming any (a crash, a sanitizer's report, a
# hang stopped after an hour).
run_whole() {
  local run=$1 stage=$2 lane=$3 program=$4 name log status=0
  name=$(basename "$program")
  log=$logs/run$run-$stage-whole-$name.log
  local servers
  read -r -a servers <<<"${lane_servers[$lane]}"
  (cd "$(dirname "$program")" &&
    DISPLAY=${servers[0]} VONK_TEST_DISPLAY_NOSHM=${servers[1]} \
    VONK_TEST_DISPLAY_INPUT=${servers[2]} VONK_TEST_DISPLAY_INPUT2=${servers[3]} \
    TSAN_OPTIONS=$tsan_options timeout 3600 "$program") >"$log" 2>&1 || status=$?
  local named
  named=$(sed -n 's/^\[  FAILED  \] \([A-Za-z0-9_/]*\.[A-Za-z0-9_/]*\).*/\1/p' "$log" | sort -u)
  if [ -n "$named" ]; then
    while read -r test; do
      echo "$run $stage whole $name:$test"
    done <<<"$named" >>"$failures"
  elif [ "$status" -ne 0 ]; then
    echo "$run $stage whole $name:(ended with status $status)" >>"$failures"
  fi
}

# run_programs RUN STAGE: every test program of the stage's tree whole,
# $lanes at a time, each next one on the lane of the one that ended.
run_programs() {
  local run=$1 stage=$2 tree program lane pid
  tree=$(tree_of "$stage")
  local free=() programs=()
  local -A lane_of=()
  for ((lane = 0; lane < lanes; ++lane)); do
    free+=("$lane")
  done
  for program in "$tree"/tests/test_*; do
    [ -f "$program" ] && [ -x "$program" ] && programs+=("$program")
  done
  for program in "${programs[@]}"; do
    if [ ${#free[@]} -eq 0 ]; then
      wait -n -p pid "${!lane_of[@]}" || true
      free+=("${lane_of[$pid]}")
      unset "lane_of[$pid]"
    fi
    lane=${free[0]}
    free=("${free[@]:1}")
    run_whole "$run" "$stage" "$lane" "$program" &
    lane_of[$!]=$lane
  done
  for pid in "${!lane_of[@]}"; do
    wait "$pid" || true
  done
}

report=()
total_start=$SECONDS
for ((run = 1; run <= runs; ++run)); do
  for stage in $stages; do
    for mode in ctest whole; do
      start=$SECONDS
      before=$(wc -l <"$failures")
      echo "=== run $run of $runs: $stage, $mode"
      if [ "$mode" = ctest ]; then run_ctest "$run" "$stage"; else run_programs "$run" "$stage"; fi
      failed=$(($(wc -l <"$failures") - before))
      line="run $run $stage $mode: $((SECONDS - start)) s, $failed failed"
      echo "$line"
      report+=("$line")
    done
  done
done
stop_hogs

printf '%s\n' "${report[@]}"
echo "all runs: $((SECONDS - total_start)) s; logs in $logs"
if [ ! -s "$failures" ]; then
  echo "no test failed in any run"
  exit 0
fi
echo "failed tests (stage, mode, test: the runs it failed in):"
awk '{ key = $2 " " $3 " " $4; runs[key] = runs[key] " " $1 } END { for (k in runs) print "  " k ":" runs[k] }' \
  "$failures" | sort
exit 1
