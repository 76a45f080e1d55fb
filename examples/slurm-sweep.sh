#!/bin/bash
#SBATCH --job-name=quillmere-sweep
#SBATCH --array=1-16
#SBATCH --cpus-per-task=8
#SBATCH --time=04:00:00
#SBATCH --output=slurm-%A_%a.out
# A quillmere-cli sweep as 16 shards. Run it with bash from the folder it was
# written in: it submits itself as an array job, then the merge of the shards' folders
# into grid/all as a job that starts once every shard has succeeded.
# A requeued task resumes its own folder. QUILLMERE_CLI names the runner
# (default: quillmere-cli on the PATH).
set -euo pipefail
cli=${QUILLMERE_CLI:-quillmere-cli}
if [ -z "${SLURM_ARRAY_TASK_ID:-}" ]; then
  array=$(sbatch --parsable "$0")
  array=${array%%;*}
  shards=()
  for k in $(seq 1 16); do shards+=(grid/shard-$k); done
  merge=$(sbatch --parsable --dependency="afterok:$array" --job-name=quillmere-merge --output=slurm-%j.out \
    --wrap="$(printf '%q ' "$cli" merge "${shards[@]}" --out grid/all)")
  echo "submitted the shards as job $array and their merge as job ${merge%%;*}"
  exit 0
fi
exec "$cli" sweep --rounds 50,100,150,500 --pmutation 0.1,0.2,0.5 --dimsize 1,2,4 --initial-dist 0.5,0.4,3:1:1:3,1:1:3:3 --distance nb,0,1,2,3,4 --replicates 2 --seed 2024 \
  --threads "${SLURM_CPUS_PER_TASK:-1}" --progress always --resume \
  --shard "$SLURM_ARRAY_TASK_ID/16" --out grid/shard-"$SLURM_ARRAY_TASK_ID"
