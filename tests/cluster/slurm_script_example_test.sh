#!/bin/bash
# SPDX-License-Identifier: MIT
# The README's Slurm script is the file the README's command writes.
# Usage: slurm_script_example_test.sh QUILLMERE_CLI EXAMPLE
set -euo pipefail
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
"$1" sweep --rounds 50,100,150,500 --pmutation 0.1,0.2,0.5 --dimsize 1,2,4 \
  --initial-dist 0.5,0.4,3:1:1:3,1:1:3:3 --distance nb,0,1,2,3,4 --replicates 2 \
  --seed 2024 --out grid --slurm-script slurm-sweep.sh --shards 16 --threads 8
diff "$2" slurm-sweep.sh
[ ! -e grid ] || { echo "writing the script made the output folder"; exit 1; }
