#!/usr/bin/env bash
# Renders a 40-frame 2K project on a Slurm cluster of two nodes on this
# machine with scripts/slurm-render.sh, in chunks of 5, and compares every
# frame byte for byte with one local vonk_render run of the project. Then a
# run with one chunk made to fail (a directory where one of its frames
# goes): sacct shows that chunk failed and the others completed, and the
# chunk run again with overwrite off renders only its missing frame.
#
#   test_slurm_render.sh VONK_RENDER SLURM_RENDER_SCRIPT
#
# The cluster is munged, slurmctld and two slurmd daemons (nodes vonk1 and
# vonk2 on 127.0.0.1, each with its own port and spool folder) with a
# configuration in a temporary folder; they are stopped by their pids at the
# end. When the daemons cannot start here, the test prints why and exits
# with 77, which CTest counts as skipped.
set -euo pipefail

render=${1:?vonk_render}
submit=${2:?slurm-render.sh}
readonly skip_status=77
readonly frames=40 chunk=5

skip() {
  echo "SKIPPED: $*"
  exit "$skip_status"
}
fail() {
  echo "FAILED: $*" >&2
  exit 1
}

for tool in munged slurmctld slurmd sbatch squeue sacct scontrol sinfo; do
  command -v "$tool" >/dev/null || skip "$tool is not installed (Debian packages slurm-wlm and munge)"
done

work=$(mktemp -d "${TMPDIR:-/tmp}/vonk-slurm.XXXXXX")
pids=()
stop_daemons() {
  local pid
  # The node daemons first, so that no job is left running, then the
  # controller and munged.
  for ((i = ${#pids[@]} - 1; i >= 0; --i)); do
    pid=${pids[i]}
    kill "$pid" 2>/dev/null || true
  done
  for pid in "${pids[@]}"; do
    for _ in $(seq 50); do
      kill -0 "$pid" 2>/dev/null || break
      sleep 0.1
    done
    kill -9 "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
  done
  pids=()
  rm -rf "$work"
}
trap stop_daemons EXIT
trap 'exit 130' INT
trap 'exit 143' TERM HUP

logs=$work/log
mkdir -p "$logs" "$work/state" "$work/spool-vonk1" "$work/spool-vonk2" "$work/prefs" "$work/tmp"

# Prints the last lines of the daemons' logs, for a skip or a failure.
show_logs() {
  local file
  for file in "$logs"/*; do
    [ -f "$file" ] || continue
    echo "--- $(basename "$file")"
    tail -n 15 "$file"
  done >&2
}

# wait_for SECONDS COMMAND...: true once the command succeeds, polled
# every half second; false when the time is up.
wait_for() {
  local limit=$1
  shift
  local end=$((SECONDS + limit))
  while [ "$SECONDS" -lt "$end" ]; do
    if "$@" >/dev/null 2>&1; then
      return 0
    fi
    sleep 0.5
  done
  return 1
}

# A free TCP port on 127.0.0.1: one nothing answers on, from a range the
# system does not hand out on its own.
used_ports=()
free_port() {
  local port
  for _ in $(seq 200); do
    port=$((20000 + RANDOM % 12000))
    [[ " ${used_ports[*]} " == *" $port "* ]] && continue
    if ! (exec 3<>"/dev/tcp/127.0.0.1/$port") 2>/dev/null; then
      used_ports+=("$port")
      echo "$port"
      return 0
    fi
  done
  return 1
}

# munged with its own key and socket.
key=$work/munge.key
dd if=/dev/urandom of="$key" bs=1024 count=1 2>/dev/null
chmod 0400 "$key"
socket=$work/munge.sock
munged -F -f --socket="$socket" --key-file="$key" --log-file="$logs/munged.log" \
  --pid-file="$work/munged.pid" --seed-file="$work/munged.seed" >"$logs/munged.out" 2>&1 &
pids+=("$!")
wait_for 20 test -S "$socket" || { show_logs; skip "munged did not start"; }

user=$(id -un)
host=$(hostname -s)
ctld_port=$(free_port) && port1=$(free_port) && port2=$(free_port) ||
  skip "no free TCP ports for the daemons"
export SLURM_CONF=$work/slurm.conf
cat >"$SLURM_CONF" <<EOF
ClusterName=vonktest
SlurmctldHost=$host(127.0.0.1)
SlurmctldPort=$ctld_port
AuthType=auth/munge
AuthInfo=socket=$socket
CredType=cred/munge
SlurmUser=$user
SlurmdUser=$user
StateSaveLocation=$work/state
SlurmdSpoolDir=$work/spool-%n
SlurmctldPidFile=$work/slurmctld.pid
SlurmdPidFile=$work/slurmd-%n.pid
SlurmctldLogFile=$logs/slurmctld.log
SlurmdLogFile=$logs/slurmd-%n.log
ProctrackType=proctrack/linuxproc
TaskPlugin=task/none
SwitchType=switch/none
MpiDefault=none
SelectType=select/cons_tres
SelectTypeParameters=CR_CPU
JobCompType=jobcomp/filetxt
JobCompLoc=$work/jobcomp.txt
AccountingStorageType=accounting_storage/none
JobAcctGatherType=jobacct_gather/none
ReturnToService=2
SlurmdParameters=config_overrides
InactiveLimit=0
KillWait=5
MinJobAge=3600
NodeName=vonk1 NodeAddr=127.0.0.1 Port=$port1 CPUs=2 RealMemory=1000 State=UNKNOWN
NodeName=vonk2 NodeAddr=127.0.0.1 Port=$port2 CPUs=2 RealMemory=1000 State=UNKNOWN
PartitionName=vonk Nodes=vonk1,vonk2 Default=YES MaxTime=INFINITE State=UP
EOF

slurmctld -D -i >"$logs/slurmctld.out" 2>&1 &
pids+=("$!")
wait_for 30 scontrol ping || { show_logs; skip "slurmctld did not start"; }
for node in vonk1 vonk2; do
  slurmd -D -N "$node" >"$logs/slurmd-$node.out" 2>&1 &
  pids+=("$!")
done
idle_nodes() {
  [ "$(sinfo -h -N -t idle -o '%N' | sort -u | wc -l)" -eq 2 ]
}
wait_for 60 idle_nodes || { show_logs; sinfo -N || true; skip "the two slurmd daemons did not come up"; }
echo "Cluster up: $(sinfo -h -N -o '%N %T' | sort -u | tr '\n' ' ')"

# The project: 2048x1556 frames whose colour follows the frame number.
project() {
  local overwrite=$1
  cat <<EOF
version 2.2 "01-May-2002";
bg = color(  )
{
  color.red: constant 0@-10000 expression( "\$F / $frames" ) 0@10000 constant;
  color.green: 0.3;
  color.blue: constant 0@-10000 expression( "1 - \$F / $frames" ) 0@10000 constant;
  size.width: 2048;
  size.height: 1556;
}
shot = imageout( bg )
{
  path.format: tiff;
  path.file_id: "frames/shot.\$F4.tif";
  range.begin: 1;
  range.end: $frames;
  make_dir: 1;
  overwrite: $overwrite;
}
EOF
}
export VONK_PREFERENCES_PATH=$work/prefs VONK_TMPDIR=$work/tmp
name() { printf 'frames/shot.%04d.tif' "$1"; }

mkdir -p "$work/local"
project 1 >"$work/local/shot.vonk"
(cd "$work/local" && "$render" --start 1 --end "$frames" shot.vonk >"$logs/local.out" 2>&1) ||
  { cat "$logs/local.out"; fail "the local render failed"; }

# run DIRECTORY ARGS...: submits from the directory and waits for the job
# array to leave the queue; prints the job id.
run() {
  local dir=$1
  shift
  local id
  id=$(cd "$dir" && VONK_RENDER=$render "$submit" shot.vonk "$@" \
    --output="$logs/job-%A_%a.out") || fail "slurm-render.sh refused: $*"
  [[ "$id" =~ ^[0-9]+$ ]] || fail "slurm-render.sh printed '$id', not a job id"
  queued() { [ -n "$(squeue -h -j "$id" 2>/dev/null)" ]; }
  if ! wait_for 300 eval '! queued'; then
    squeue >&2 || true
    show_logs
    fail "job $id was still queued after 300 seconds"
  fi
  echo "$id"
}

# outcomes JOB: "task state exit" for every array task of the job, from
# sacct's completion records (the job ids there are the tasks' own; the
# controller still knows which task each one was).
outcomes() {
  local job=$1 raw state code task
  sacct -c -n -P --format=jobid,state,exitcode 2>/dev/null |
    while IFS='|' read -r raw state code; do
      # The array's first job id stands for the whole array too: its own
      # line is the one that starts with it.
      task=$(scontrol -o show job "$raw" 2>/dev/null </dev/null |
        sed -n "s/^JobId=$raw ArrayJobId=$job ArrayTaskId=\([0-9]*\) .*/\1/p")
      [ -n "$task" ] && echo "$task $state $code"
    done | sort -n
}

chunks=$(((frames + chunk - 1) / chunk))

# settled JOB COUNT: the outcomes of the job once all COUNT tasks have one.
settled() {
  local job=$1 count=$2
  has_all() { [ "$(outcomes "$job" | wc -l)" -eq "$count" ]; }
  wait_for 30 has_all || true
  outcomes "$job"
}

# 1. The whole shot, every frame as the local render made it.
mkdir -p "$work/cluster"
project 1 >"$work/cluster/shot.vonk"
job=$(run "$work/cluster" --frames "1-$frames" --chunk "$chunk")
got=$(settled "$job" "$chunks")
expected=$(for ((t = 0; t < chunks; ++t)); do echo "$t COMPLETED 0:0"; done)
[ "$got" = "$expected" ] || { show_logs; fail "job $job's tasks ended as
$got
rather than
$expected"; }
for ((f = 1; f <= frames; ++f)); do
  cmp -s "$work/local/$(name "$f")" "$work/cluster/$(name "$f")" ||
    fail "frame $f of the cluster differs from the local one"
done
echo "Job $job: $chunks chunks completed, $frames frames equal to the local render"
# The frames of this run are not needed again.
rm -rf "$work/cluster"

# 2. Frame 18 cannot be written: chunk 3 (frames 16 to 20) fails, the
# others complete, and the chunk's other frames are still rendered.
mkdir -p "$work/broken/$(name 18)"
project 0 >"$work/broken/shot.vonk"
job=$(run "$work/broken" --frames "1-$frames" --chunk "$chunk")
got=$(settled "$job" "$chunks")
expected=$(for ((t = 0; t < chunks; ++t)); do
  if [ "$t" -eq 3 ]; then echo "$t FAILED 1:0"; else echo "$t COMPLETED 0:0"; fi
done)
[ "$got" = "$expected" ] || { show_logs; fail "job $job's tasks ended as
$got
rather than
$expected"; }
for ((f = 1; f <= frames; ++f)); do
  [ "$f" -eq 18 ] && continue
  cmp -s "$work/local/$(name "$f")" "$work/broken/$(name "$f")" ||
    fail "frame $f of the run with a failing chunk differs from the local one"
done
grep -q "Chunk 3: frames that failed: 18" "$logs/job-${job}_3.out" ||
  fail "chunk 3's log does not name frame 18: $(cat "$logs/job-${job}_3.out")"
echo "Job $job: chunk 3 failed, the other $((chunks - 1)) completed"

# 3. The failed chunk run again once the frame can be written: with
# overwrite off its four frames there already are skipped, and frame 18 is
# rendered.
rmdir "$work/broken/$(name 18)"
job=$(run "$work/broken" --frames 16-20 --chunk "$chunk")
got=$(settled "$job" 1)
[ "$got" = "0 COMPLETED 0:0" ] || { show_logs; fail "the rerun ended as $got"; }
cmp -s "$work/local/$(name 18)" "$work/broken/$(name 18)" ||
  fail "frame 18 of the rerun differs from the local one"
grep -q "Chunk 0: frames 16 to 20 done (4 there already)" "$logs/job-${job}_0.out" ||
  fail "the rerun did not skip the frames there already: $(cat "$logs/job-${job}_0.out")"
echo "Job $job: the failed chunk ran again, 4 frames skipped and frame 18 rendered"
echo "PASSED"
