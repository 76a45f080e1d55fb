#!/bin/bash
# SPDX-License-Identifier: MIT
# The steps of a script that `sweep --slurm-script` writes, without a cluster:
# stand-ins for sbatch and scontrol record what the script asks of them.
#  - Submitted, it passes its own arguments to both sbatch calls, makes the
#    merge wait for any ending of the shards, and that merge (run as sbatch
#    would run it) waits again while a task is requeued (Slurm takes a
#    requeued task's end for an ending), then merges the shards that have
#    begun and names the missing.
#  - As a task told its time limit nears (USR1), it stops the runner, which
#    keeps its runs' checkpoints, and requeues itself; requeued, it goes on
#    and ends with the shard a task never stopped makes; at its last requeue
#    it gives up, exit 143.
# Usage: slurm_script_steps_test.sh QUILLMERE_CLI
set -euo pipefail
cli=$(realpath "$1")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
mkdir bin
cat >bin/sbatch <<'FAKE'
#!/bin/bash
# Records each call, one argument a line, and the merge's step it carries;
# answers with a job id.
mkdir -p calls
n=$(ls calls | grep -c '^sbatch-' || true)
printf '%s\n' "$@" >"calls/sbatch-$n"
printf '%s' "${QUILLMERE_MERGE_STEP:-}" >"calls/step-$n"
echo "$((4200 + n));quillmeretest"
FAKE
cat >bin/scontrol <<'FAKE'
#!/bin/bash
printf '%s\n' "$*" >>scontrol-calls
FAKE
chmod +x bin/sbatch bin/scontrol
export PATH="$work/bin:$PATH" QUILLMERE_CLI="$cli"

# A sweep of two shards whose runs are long enough to be stopped part-way.
plan=(--seed 5 --replicates 4 --rounds 300 --size 120 --pmutation 0.2)
"$cli" sweep "${plan[@]}" --out grid --slurm-script sweep.sh --shards 2 --threads 1 --checkpoint-every 1 \
  --slurm-option --account=proj --slurm-option=--mem=2G --slurm-grace 90 --slurm-requeues 2 >/dev/null
grep -qx '#SBATCH --account=proj' sweep.sh && grep -qx '#SBATCH --mem=2G' sweep.sh || { echo "no #SBATCH lines"; exit 1; }
grep -qx '#SBATCH --signal=B:USR1@90' sweep.sh && grep -qx '#SBATCH --requeue' sweep.sh || {
  echo "no signal before the time limit"; exit 1; }

# Submitted: both calls carry the script's arguments; the merge waits for any ending.
submitted=$(bash sweep.sh --partition=short --qos=low)
[ "$submitted" = "submitted the shards as job 4200 and their merge as job 4201" ] || { echo "$submitted"; exit 1; }
for call in calls/sbatch-0 calls/sbatch-1; do
  grep -qx -- --partition=short "$call" && grep -qx -- --qos=low "$call" || { echo "$call lacks the arguments"; exit 1; }
done
grep -qx -- --dependency=afterany:4200 calls/sbatch-1 || { echo "the merge does not wait for any ending"; exit 1; }
wrap=$(sed -n 's/^--wrap=//p' calls/sbatch-1)
# The merge job as sbatch runs it: its command by sh, in the environment of its submission.
merge_job() {
  QUILLMERE_MERGE_WAITS=${QUILLMERE_MERGE_WAITS:-0} QUILLMERE_ARRAY=4200 QUILLMERE_CLI="$cli" QUILLMERE_SBATCH="--partition=short --qos=low " \
    QUILLMERE_MERGE_STEP="$(cat calls/step-1)" sh -c "$wrap"
}

# Task $1 of restart count $2, in the background.
task() {
  SLURM_ARRAY_TASK_ID=$1 SLURM_ARRAY_JOB_ID=4200 SLURM_CPUS_PER_TASK=1 SLURM_RESTART_COUNT=$2 \
    bash sweep.sh >"task-$1-$2.out" 2>&1 &
  pid=$!
}
# The same, told its time limit nears once its first run has a checkpoint; its exit code in status.
stopped_task() {
  task "$1" "$2"
  for _ in $(seq 1 600); do ls grid/shard-"$1"/checkpoints/*.checkpoint >/dev/null 2>&1 && break; sleep 0.05; done
  kill -USR1 "$pid"
  status=0
  wait "$pid" || status=$?
}
stopped_task 2 0
[ "$status" -eq 0 ] || { echo "the stopped task ended with $status:"; cat task-2-0.out; exit 1; }
grep -qx 'requeue 4200_2' scontrol-calls || { echo "the task did not requeue itself"; cat task-2-0.out; exit 1; }
ls grid/shard-2/checkpoints/*.checkpoint >/dev/null || { echo "no checkpoint was kept"; exit 1; }
grep -q 'interrupted: ' task-2-0.out || { echo "the runner was not stopped cleanly"; cat task-2-0.out; exit 1; }

# Started while that task is requeued, the merge waits for it again.
[ -f grid/shard-2/.requeued ] || { echo "the requeued shard is not marked"; exit 1; }
again=$(merge_job 2>&1)
[ "$again" = "shards of job 4200 were requeued: the merge waits for them as job 4202" ] || { echo "$again"; exit 1; }
grep -qx -- --dependency=afterany:4200 calls/sbatch-2 && grep -qx -- --partition=short calls/sbatch-2 || {
  echo "the merge waits otherwise:"; cat calls/sbatch-2; exit 1; }
[ "$(cat calls/step-1)" = "$(cat calls/step-2)" ] || { echo "the merge waits with another step"; exit 1; }
[ ! -e grid/all ] || { echo "the merge merged while a shard was requeued"; exit 1; }

# Requeued, the task goes on to its end, which clears the mark.
task 2 1
wait "$pid"
[ ! -e grid/shard-2/.requeued ] || { echo "the finished shard is still marked"; exit 1; }

# The merge before shard 1 has begun: it merges what there is and names the missing shard.
status=0
merged=$(merge_job 2>&1) || status=$?
[ "$status" -eq 3 ] || { echo "the merge ended with $status: $merged"; exit 1; }
grep -q 'runs are missing (of shard 1 of 2)' <<<"$merged" || { echo "$merged"; exit 1; }
rm -rf grid/all

# At its last requeue a task gives up instead.
stopped_task 1 2
[ "$status" -eq 143 ] || { echo "the last requeue ended with $status"; cat task-1-2.out; exit 1; }
grep -q 'it is left to a resume' task-1-2.out || { cat task-1-2.out; exit 1; }
[ "$(grep -c requeue scontrol-calls)" -eq 1 ] || { echo "it requeued again"; exit 1; }
[ ! -e grid/shard-1/.requeued ] || { echo "the shard that gave up is marked"; exit 1; }
status=0
merged=$(merge_job 2>&1) || status=$?
[ "$status" -eq 3 ] && grep -q '(of shard 1 of 2)' <<<"$merged" || { echo "$status: $merged"; exit 1; }
rm -rf grid/all

# A mark left by a task killed outright holds the merge no longer than the
# tasks' requeues could (2 shards, 2 requeues each: 6 waits).
touch grid/shard-1/.requeued
status=0
merged=$(QUILLMERE_MERGE_WAITS=6 merge_job 2>&1) || status=$?
[ "$status" -eq 3 ] && grep -q '(of shard 1 of 2)' <<<"$merged" || { echo "a stale mark held the merge: $merged"; exit 1; }
rm grid/shard-1/.requeued

# What the shards left makes the sweep's folder with a resume of the merge.
"$cli" sweep --resume --out grid/all --progress never
"$cli" sweep "${plan[@]}" --threads 2 --progress never --out single
rm -rf grid/all/checkpoints
diff -r single grid/all || { echo "the folder differs from a one-process sweep"; exit 1; }
echo "the script's steps did what they say"
