#!/usr/bin/env bash
# The libFuzzer targets of fuzz/, built apart from the normal build.
#
#   scripts/fuzz.sh build                  configure and build every target
#                                          in build-fuzz/ with clang 14
#   scripts/fuzz.sh run SECONDS [NAME...]  run every target (or the named
#                                          ones, e.g. Value) for SECONDS each
#
# A run starts from the seed corpus fuzz/corpus/NAME/ (kept in the
# repository, never written), with the words of fuzz/dict/NAME.dict when
# there is one, tries inputs of up to $VONK_FUZZ_MAX_LEN bytes (default
# 4096) and keeps what it finds new in
# build-fuzz/corpus/NAME/. Targets run side by side, $VONK_FUZZ_JOBS at a
# time (default: one per core). Crashes, leaks, sanitizer reports, hangs
# (an input taking over 10 s), memory blow-ups (over 2 GB) and any single
# allocation over $VONK_FUZZ_MALLOC_LIMIT_MB (default 256: a reader asking
# for memory its small input cannot justify) are findings:
# the input goes to build-fuzz/findings/NAME/, the log to
# build-fuzz/logs/NAME.log, and the script exits non-zero. Reproduce one
# with build-fuzz/fuzz/fuzz_NAME FILE.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=${VONK_FUZZ_BUILD_DIR:-$top/build-fuzz}

usage() {
  sed -n '2,8p' "$0" | sed 's/^# \{0,1\}//' >&2
  exit 2
}

cmd=${1:-}
case "$cmd" in
build)
  cmake -S "$top" -B "$build" -G Ninja \
    -DCMAKE_C_COMPILER=clang-14 -DCMAKE_CXX_COMPILER=clang++-14 \
    -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVONK_DEBUG_INFO=lines \
    -DVONK_BUILD_FUZZ=ON -DVONK_BUILD_TESTS=OFF -DVONK_BUILD_BENCHMARKS=OFF >/dev/null
  cmake --build "$build" --parallel "$(nproc)" --target vonk_fuzz
  ;;
run)
  seconds=${2:-}
  case "$seconds" in ''|*[!0-9]*) usage ;; esac
  shift 2
  names=("$@")
  if [ ${#names[@]} -eq 0 ]; then
    for src in "$top"/fuzz/fuzz_*.cpp; do
      n=$(basename "$src" .cpp)
      names+=("${n#fuzz_}")
    done
  fi
  for n in "${names[@]}"; do
    if [ ! -x "$build/fuzz/fuzz_$n" ]; then
      echo "fuzz: no target $n in $build (run scripts/fuzz.sh build)" >&2
      exit 2
    fi
  done
  jobs=${VONK_FUZZ_JOBS:-$(nproc)}
  mkdir -p "$build/logs"
  # One target: its own corpus first (written), the seeds second (read).
  run_one() {
    local n=$1 rc
    local corpus=$build/corpus/$n findings=$build/findings/$n
    mkdir -p "$corpus" "$findings" "$top/fuzz/corpus/$n"
    # Leak reports are findings; libFuzzer reports them, ASan need not.
    export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:detect_stack_use_after_return=1:strict_string_checks=1}
    export UBSAN_OPTIONS=${UBSAN_OPTIONS:-halt_on_error=1:print_stacktrace=1}
    local dict=()
    if [ -f "$top/fuzz/dict/$n.dict" ]; then dict=(-dict="$top/fuzz/dict/$n.dict"); fi
    "$build/fuzz/fuzz_$n" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
      -malloc_limit_mb="${VONK_FUZZ_MALLOC_LIMIT_MB:-256}" \
      -max_len="${VONK_FUZZ_MAX_LEN:-4096}" "${dict[@]}" \
      -close_fd_mask=1 -print_final_stats=1 -artifact_prefix="$findings/" \
      "$corpus" "$top/fuzz/corpus/$n" >"$build/logs/$n.log" 2>&1 && rc=0 || rc=$?
    echo "$rc" >"$build/logs/$n.rc"
  }
  running=0
  for n in "${names[@]}"; do
    rm -f "$build/logs/$n.rc"
    if [ "$running" -ge "$jobs" ]; then
      wait -n || true
      running=$((running - 1))
    fi
    run_one "$n" &
    running=$((running + 1))
  done
  wait
  failed=0
  passed=0
  for n in "${names[@]}"; do
    rc=$(cat "$build/logs/$n.rc" 2>/dev/null || echo 99)
    runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$build/logs/$n.log" | tail -1)
    if [ "$rc" -eq 0 ]; then
      passed=$((passed + 1))
      echo "fuzz $n: ${runs:-?} runs in ${seconds} s, nothing found"
    else
      failed=$((failed + 1))
      echo "fuzz $n: FOUND A FAULT (exit $rc) after ${runs:-?} runs; log $build/logs/$n.log"
      grep -E '^(==[0-9]+==ERROR|SUMMARY|.*runtime error|ALARM|MS: .*; base unit|artifact_prefix|Test unit written)' \
        "$build/logs/$n.log" | head -8 | sed 's/^/  /'
    fi
  done
  echo "fuzz: $passed passed, $failed failed"
  [ "$failed" -eq 0 ]
  ;;
*)
  usage
  ;;
esac
