#!/bin/bash
# SPDX-License-Identifier: MIT
# A sweep run as a Slurm array by the script that `sweep --slurm-script`
# writes, on a one-node cluster started here, then merged by the script's
# dependent job: the merged folder must be byte-identical to the same sweep
# made by one process. With "requeue", one task is requeued while it runs and
# its own --resume must still lead to the identical folder.
# Usage: slurm_sweep_test.sh QUILLMERE_CLI [requeue]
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
if [ "$mode" = requeue ]; then
  plan=(--seed 11 --replicates 60 --distance 4 --rounds 200 --pmutation 0.1 --size 150 --radius 24)
else
  plan=(--seed 7 --replicates 3 --distance nb,4 --rounds 20)
fi
"$cli" sweep "${plan[@]}" --out grid --slurm-script sweep.sh --shards 4 --threads 1 --slurm-time 00:10:00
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
