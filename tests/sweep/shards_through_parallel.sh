#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# A small sweep run as three shards in separate processes through GNU
# parallel, merged, must equal the same sweep run in one process.
# Usage: shards_through_parallel.sh QUILLMERE_CLI
set -euo pipefail
cli=$1
command -v parallel >/dev/null || { echo "GNU parallel is not installed (scripts/install-deps)" >&2; exit 77; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

sweep=(sweep --rounds 1,2 --dimsize 1,2,4 --distance nb --replicates 3 --seed 424242 --threads 1 --progress never)
"$cli" "${sweep[@]}" --out "$work/whole"
parallel --will-cite --halt now,fail=1 "$cli" "${sweep[@]}" --shard {}/3 --out "$work/shard{}" ::: 1 2 3
"$cli" merge "$work/shard1" "$work/shard2" "$work/shard3" --out "$work/merged"
diff -r "$work/whole" "$work/merged"
echo "three shards through GNU parallel, merged, equal the single-process sweep"
