#!/bin/bash
# SPDX-License-Identifier: MIT
# A sweep run as a Slurm array by the script that `sweep --slurm-script`
# writes, on a one-node cluster started here, then merged by the script's
# dependent job: the merged folder must be byte-identical to the same sweep
# made by one process. With "requeue", one task is requeued while it runs and
# its own --resume must still lead to the identical folder. With
# "timelimit", shard 2 is given a time limit it cannot meet: warned before it,
# the task stops its runner, keeps its runs' checkpoints and requeues itself,
# then gives up at its last requeue; the merge, started by that ending, merges
# shard 1 and says that shard 2 lacks runs, and a resume completes the sweep.
# Usage: slurm_sweep_test.sh QUILLMERE_CLI [requeue|timelimit]
# Exit 77 (skipped) where no Slurm is installed, except under CI.
set -euo pipefail
cli=$(realpath "$1")
mode=${2:-plain}
here=$(cd "$(dirname "$0")" && pwd)

if ! command -v slurmctld >/dev/null || ! command -v munged >/dev/null; then
  echo "no Slurm here (slurm-wlm and munge; scripts/install-deps --cluster installs them)"
  [ "${CI:-}" = true ] && exit 1
  exit 77
fi
if [ "$(id -u)" -ne 0 ]; then
  echo "a one-node Slurm needs root here (its daemons run as root)"
  [ "${CI:-}" = true ] && exit 1
  exit 77
fi

source "$here/one_node_slurm.sh"
work=$(mktemp -d)
trap 'slurm_stop "$work/cluster"; rm -rf "$work"' EXIT
slurm_start "$work/cluster"
cd "$work"

# Long enough per shard that a task is still running, one run finished and
# one under way, when it is requeued.
script=(--shards 4 --threads 1 --slurm-time 00:10:00)
if [ "$mode" = requeue ]; then
  plan=(--seed 11 --replicates 60 --distance 4 --rounds 200 --pmutation 0.1 --size 150 --radius 24)
elif [ "$mode" = timelimit ]; then
  # Run 0 (shard 1) takes a moment, run 1 (shard 2) far longer than a minute.
  plan=(--seed 13 --rounds 3,1000000 --pmutation 0.2 --size 2000 --radius 24)
  script=(--shards 2 --threads 1 --slurm-time 00:01:00 --slurm-grace 45 --slurm-requeues 1 --checkpoint-every 5)
else
  plan=(--seed 7 --replicates 3 --distance nb,4 --rounds 20)
fi
"$cli" sweep "${plan[@]}" --out grid --slurm-script sweep.sh "${script[@]}"
submitted=$(QUILLMERE_CLI="$cli" bash sweep.sh)
echo "$submitted"
array=$(sed -n 's/.*shards as job \([0-9]*\).*/\1/p' <<<"$submitted")
merge=$(sed -n 's/.*merge as job \([0-9]*\).*/\1/p' <<<"$submitted")
[ -n "$array" ] && [ -n "$merge" ] || { echo "could not read the job ids"; exit 1; }

if [ "$mode" = requeue ]; then
  # Once shard 2 has finished its first run, requeue it while it makes the
  # second; Slurm delays a requeued job's start, which the test need not wait for.
  slurm_wait_for "[ \"\$(squeue -h -j ${array}_2 -o %t)\" = R ] && [ \$(wc -l <grid/shard-2/runs.csv) -ge 2 ]" 300 || {
    echo "shard 2 never finished a run"; exit 1; }
  scontrol requeue "${array}_2"
  slurm_wait_for "scontrol update jobid=${array}_2 StartTime=now" 30 || { echo "could not release the requeued shard"; exit 1; }
  echo "requeued ${array}_2"
fi

if [ "$mode" = timelimit ]; then
  # A requeued task's start is delayed; the test releases it, and waits for
  # every job to end and the last merge to have spoken (a merge that starts
  # as a task is requeued submits itself again).
  deadline=$((SECONDS + 600))
  while [ -n "$(squeue -h 2>/dev/null)" ] || ! grep -qs "runs are missing" slurm-*.out; do
    [ "$SECONDS" -lt "$deadline" ] || { echo "the jobs did not end in time"; squeue; cat slurm-*.out; exit 1; }
    for task in $(squeue -h -j "$array" -t PD -o %i 2>/dev/null); do
      scontrol update jobid="$task" StartTime=now >/dev/null 2>&1 || true
    done
    sleep 1
  done
  # Whether the merge started at the requeue (and so waited again) is Slurm's timing.
  grep -h "were requeued" slurm-*.out || true
  merged=$(cat $(grep -l "runs are missing" slurm-*.out))
  echo "the merge said: $merged"
  grep -q "runs are missing (of shard 2 of 2)" <<<"$merged" || { echo "it did not name the shard"; cat slurm-*.out; exit 1; }
  grep -q "requeued" slurm-"${array}"_2.out || { echo "shard 2 never requeued itself"; cat slurm-*.out; exit 1; }
  grep -q "it is left to a resume" slurm-"${array}"_2.out || { echo "shard 2 did not give up"; cat slurm-*.out; exit 1; }
  kept=$(grep -a -m1 '^round=' grid/shard-2/checkpoints/run-000001.checkpoint | cut -d= -f2)
  [ "${kept:-0}" -gt 0 ] || { echo "shard 2 kept no rounds of its run"; exit 1; }
  echo "shard 2 kept its run's checkpoint at round $kept"
  [ "$(cut -d, -f1 grid/all/runs.csv | tail -n +2)" = 0 ] || { echo "the merge lacks shard 1's run"; exit 1; }
  echo "the merge named the shard its time limit stopped"
  exit 0
fi
slurm_wait_job "$merge" 600 || { echo "the merge job did not end in time"; squeue; exit 1; }
[ -f grid/all/runs.csv ] || { echo "the merge wrote nothing:"; cat slurm-*.out; exit 1; }

"$cli" sweep "${plan[@]}" --threads 2 --out single
if ! diff -r single grid/all; then
  echo "the merged folder differs from a one-process sweep"
  exit 1
fi
if [ "$mode" = requeue ]; then
  restarts=$(scontrol show job "${array}_2" 2>/dev/null | sed -n 's/.*Restarts=\([0-9]*\).*/\1/p')
  echo "shard 2 restarted ${restarts:-?} time(s)"
fi
echo "the merged folder equals a one-process sweep"
