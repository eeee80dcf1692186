#!/bin/bash
# One watermarking job spread over 16 array tasks of a Slurm cluster. Each
# task gets SLURM_ARRAY_TASK_ID (0 to 15) and orlisk-batch --shard env turns
# it into its slice of the list; SHARDS must stay the array's length. Every
# task reads the whole list and numbers photos by their place in it, so the
# tasks write the files one run would write, into one folder on the
# cluster's shared file system.
#
#   sbatch examples/slurm/orlisk-batch.sbatch /shared/photos/list.txt /shared/out
#
# Tasks that failed, were cancelled or lost their node are simply submitted
# again, for example only task 5:  sbatch --array=5 examples/slurm/orlisk-batch.sbatch ...
# (--shard-count keeps it the 6th of 16 shards); --skip-existing makes them
# write only the photos still missing.
#SBATCH --job-name=orlisk-watermark
#SBATCH --array=0-15
#SBATCH --cpus-per-task=8
#SBATCH --mem=8G
#SBATCH --time=04:00:00
#SBATCH --output=orlisk-%A_%a.log
set -euo pipefail

LIST=${1:?the photo list}
OUT=${2:?the output folder}
SETTING=${SETTING:-$(dirname "$LIST")/logo.ors}

mkdir -p "$OUT/reports"
exec orlisk-batch --shard env --shard-count "${SHARDS:-16}" \
    --jobs "${SLURM_CPUS_PER_TASK:-8}" \
    --files-from "$LIST" \
    --setting "$SETTING" \
    --skip-existing \
    --report "$OUT/reports/shard-$SLURM_ARRAY_TASK_ID.jsonl" \
    --output "$OUT"
