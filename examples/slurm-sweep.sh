#!/bin/bash
#SBATCH --job-name=quillmere-sweep
#SBATCH --array=1-16
#SBATCH --cpus-per-task=8
#SBATCH --time=04:00:00
#SBATCH --output=slurm-%A_%a.out
#SBATCH --open-mode=append
#SBATCH --signal=B:USR1@120
#SBATCH --requeue
# A quillmere-cli sweep as 16 shards. Run it with bash from the folder it was
# written in: it submits itself as an array job, then the merge of the shards' folders
# into grid/all as a job that starts once every shard has ended, however it
# ended, and says which shards lack runs. Its arguments go to both sbatch calls
# (bash SCRIPT --account=ACCOUNT --mem=4G). A task whose time limit nears (120 s before)
# stops after the runs' last whole rounds, keeps their checkpoints and requeues
# itself, at most 10 times; a requeued task resumes its own folder.
# QUILLMERE_CLI names the runner (default: quillmere-cli on the PATH).
set -euo pipefail
cli=${QUILLMERE_CLI:-quillmere-cli}
if [ -z "${SLURM_ARRAY_TASK_ID:-}" ]; then
  array=$(sbatch --parsable "$@" "$0")
  # The merge's step, and what it needs, go with it in its environment.
  export QUILLMERE_ARRAY=${array%%;*} QUILLMERE_CLI=$cli QUILLMERE_SBATCH=
  [ $# -eq 0 ] || QUILLMERE_SBATCH=$(printf '%q ' "$@")
  export QUILLMERE_MERGE_STEP='if ls grid/shard-*/.requeued >/dev/null 2>&1 && [ "${QUILLMERE_MERGE_WAITS:-0}" -lt 176 ]; then
  export QUILLMERE_MERGE_WAITS=$((${QUILLMERE_MERGE_WAITS:-0} + 1))
  again=$(eval "sbatch --parsable $QUILLMERE_SBATCH --dependency=afterany:$QUILLMERE_ARRAY --job-name=quillmere-merge --output=slurm-%j.out --wrap='\''eval \"\$QUILLMERE_MERGE_STEP\"'\''") || exit 1
  echo "shards of job $QUILLMERE_ARRAY were requeued: the merge waits for them as job ${again%%;*}"
  exit 0
fi
set --
for k in $(seq 1 16); do
  if [ -f grid/shard-$k/sweep.txt ]; then set -- "$@" grid/shard-$k; fi
done
if [ $# -eq 0 ]; then echo "quillmere-cli: no shard of grid has begun" >&2; exit 3; fi
exec "$QUILLMERE_CLI" merge "$@" --out grid/all
'
  merge=$(eval "sbatch --parsable $QUILLMERE_SBATCH --dependency=afterany:$QUILLMERE_ARRAY --job-name=quillmere-merge --output=slurm-%j.out --wrap='eval \"\$QUILLMERE_MERGE_STEP\"'")
  echo "submitted the shards as job $QUILLMERE_ARRAY and their merge as job ${merge%%;*}"
  exit 0
fi
out=grid/shard-"$SLURM_ARRAY_TASK_ID"
# Its runs under way keep their state when stopped (see --checkpoint-every).
mkdir -p "$out/checkpoints"
runner=
stopping=
trap 'stopping=yes; [ -z "$runner" ] || kill -TERM "$runner" 2>/dev/null || true' USR1
"$cli" sweep --rounds 50,100,150,500 --pmutation 0.1,0.2,0.5 --dimsize 1,2,4 --initial-dist 0.5,0.4,3:1:1:3,1:1:3:3 --distance nb,0,1,2,3,4 --replicates 2 --seed 2024 \
  --threads "${SLURM_CPUS_PER_TASK:-1}" --progress always --resume \
  --shard "$SLURM_ARRAY_TASK_ID/16" --out "$out" &
runner=$!
status=0
wait "$runner" || status=$?
if [ -n "$stopping" ]; then
  # The signal ended the wait; the runner ends after its last whole round.
  status=0
  wait "$runner" || status=$?
  if [ "$status" -eq 143 ] && [ "${SLURM_RESTART_COUNT:-0}" -lt 10 ]; then
    echo "the time limit nears: the shard's runs so far are kept; requeued" >&2
    touch "$out/.requeued"
    scontrol requeue "${SLURM_ARRAY_JOB_ID}_${SLURM_ARRAY_TASK_ID}"
    exit 0
  fi
  [ "$status" -ne 143 ] || echo "the shard stopped at its time limit 10 times; it is left to a resume" >&2
fi
rm -f "$out/.requeued"
exit "$status"
