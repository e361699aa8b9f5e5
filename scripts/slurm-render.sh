#!/usr/bin/env bash
# Renders a frame range of a project on a Slurm cluster:
#
#   scripts/slurm-render.sh PROJECT --frames S-E [--chunk N] [sbatch options...]
#
# submits one job array whose task i renders the i-th chunk of N frames
# (default 10) of S to E with vonk_render, and prints the job id. The
# project, its inputs and its outputs must be on a file system every node
# shares; the task runs in the directory the script was started in, so
# paths relative to it mean the same on every node. Options after the
# frames and chunk go to sbatch as they are (--partition, --cpus-per-task,
# --requeue, --output ...). vonk_render is $VONK_RENDER, else the one of the
# build ($VONK_BUILD_DIR, default build/ of this tree); it must be reachable
# on the nodes under the same path.
#
# Each task renders its frames one by one, with --processors from
# SLURM_CPUS_PER_TASK when it is set. A frame is written under a temporary
# name and renamed when whole, so a task stopped half way (preempted and
# requeued) leaves either the old frame or the new one. With overwrite off
# in the project, a frame whose file is there already (a regular file, not
# empty) counts as done and is skipped, so a task run again renders only
# what is missing. A task whose
# render of any frame failed exits with status 1 once its other frames are
# done, so sacct shows which chunk to look at.
set -euo pipefail

usage() {
  echo "Usage: $0 PROJECT --frames S-E [--chunk N] [sbatch options...]" >&2
  exit 2
}

# The text vonk_render reports for a frame whose file exists with
# overwrite off.
readonly done_text="because file exists and overwrite is off"

# task PROJECT FIRST LAST CHUNK RENDER: the body of one array task.
task() {
  local project=$1 first=$2 last=$3 chunk=$4 render=$5
  local index=${SLURM_ARRAY_TASK_ID:?not run as a task of a job array}
  local start=$((first + index * chunk))
  local end=$((start + chunk - 1))
  if [ "$end" -gt "$last" ]; then end=$last; fi
  local processors=()
  if [ -n "${SLURM_CPUS_PER_TASK:-}" ]; then
    processors=(--processors "$SLURM_CPUS_PER_TASK")
  fi
  echo "Chunk $index: frames $start to $end of '$project' on ${SLURMD_NODENAME:-$(hostname)}"
  local frame failed=() skipped=0 output status
  for ((frame = start; frame <= end; ++frame)); do
    status=0
    output=$("$render" "${processors[@]}" --start "$frame" --end "$frame" "$project" 2>&1) ||
      status=$?
    printf '%s\n' "$output"
    if [ "$status" -eq 0 ]; then
      continue
    fi
    # A stop by signal (preemption, scancel) ends the task at once.
    if [ "$status" -gt 128 ]; then
      echo "Chunk $index: stopped at frame $frame (status $status)"
      exit "$status"
    fi
    # A refusal for a file there already counts when that file is a
    # whole frame: a regular file that is not empty.
    local file
    file=$(sed -n "s/.*Unable to write file '\(.*\)' $done_text.*/\1/p" <<<"$output" | head -n 1)
    if [ "$status" -eq 1 ] && [ -n "$file" ] && [ -f "$file" ] && [ -s "$file" ]; then
      echo "Frame $frame is there already: skipped"
      skipped=$((skipped + 1))
    else
      failed+=("$frame")
    fi
  done
  if [ ${#failed[@]} -gt 0 ]; then
    echo "Chunk $index: frames that failed: ${failed[*]}"
    exit 1
  fi
  echo "Chunk $index: frames $start to $end done ($skipped there already)"
}

if [ "${1:-}" = --task ]; then
  shift
  [ $# -eq 5 ] || usage
  task "$@"
  exit 0
fi

[ $# -ge 1 ] || usage
project=$1
shift
frames=""
chunk=10
while [ $# -gt 0 ]; do
  case "$1" in
  --frames)
    [ $# -ge 2 ] || usage
    frames=$2
    shift 2
    ;;
  --chunk)
    [ $# -ge 2 ] || usage
    chunk=$2
    shift 2
    ;;
  *) break ;;
  esac
done
if [ -z "$frames" ]; then
  echo "$0: --frames S-E is missing" >&2
  usage
fi
if ! [[ "$frames" =~ ^(-?[0-9]+)-(-?[0-9]+)$ ]]; then
  echo "$0: --frames '$frames' is not a range S-E of whole frame numbers" >&2
  exit 2
fi
# whole TEXT: the number, read in base 10 whatever its leading zeros.
whole() {
  case "$1" in
  -*) echo $((-10#${1#-})) ;;
  *) echo $((10#$1)) ;;
  esac
}
first=$(whole "${BASH_REMATCH[1]}")
last=$(whole "${BASH_REMATCH[2]}")
if [ "$first" -gt "$last" ]; then
  echo "$0: --frames '$frames' ends before it starts" >&2
  exit 2
fi
if ! [[ "$chunk" =~ ^[0-9]+$ ]] || [ "$((10#$chunk))" -lt 1 ]; then
  echo "$0: --chunk '$chunk' is not a whole number of frames from 1 up" >&2
  exit 2
fi
chunk=$((10#$chunk))
if [ ! -r "$project" ]; then
  echo "$0: cannot read the project '$project'" >&2
  exit 2
fi

top=$(cd "$(dirname "$0")/.." && pwd)
render=${VONK_RENDER:-${VONK_BUILD_DIR:-$top/build}/gbin/bin/vonk_render}
if [ ! -x "$render" ]; then
  echo "$0: no vonk_render at '$render' (build it, or set VONK_RENDER)" >&2
  exit 2
fi
render=$(cd "$(dirname "$render")" && pwd)/$(basename "$render")

tasks=$(((last - first) / chunk + 1))
# sbatch keeps a copy of this script for the tasks, so everything a task
# needs is on its command line.
reply=$(sbatch --parsable --array="0-$((tasks - 1))" \
  --job-name="vonk-$(basename "$project" .vonk)" "$@" \
  "$top/scripts/slurm-render.sh" --task "$project" "$first" "$last" "$chunk" "$render")
# The reply is "jobid" or "jobid;cluster".
echo "${reply%%;*}"
