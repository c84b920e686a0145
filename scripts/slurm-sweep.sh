#!/usr/bin/env bash
# A tirlan-batch sweep as a Slurm job array: array task I of N runs slice I/N
# of the grid into OUTDIR/part-I.csv; afterwards one merge puts them together:
#
#   sbatch --array=1-8 scripts/slurm-sweep.sh STUDY.sfd OUTDIR --sweep NAME=FROM:TO:COUNT...
#   tirlan-batch --merge sweep.csv OUTDIR/part-*.csv
#
# tirlan-batch is taken from PATH, or from TIRLAN_BATCH when that is set.
#SBATCH --job-name=tirlan-sweep
#SBATCH --cpus-per-task=8
set -euo pipefail

if (($# < 3)); then
    echo "Вызов: sbatch --array=1-N $0 STUDY.sfd OUTDIR --sweep NAME=FROM:TO:COUNT..." >&2
    exit 2
fi
study=$1
out=$2
shift 2
: "${SLURM_ARRAY_TASK_ID:?нет SLURM_ARRAY_TASK_ID: запустите через sbatch --array=1-N}"
: "${SLURM_ARRAY_TASK_COUNT:?нет SLURM_ARRAY_TASK_COUNT: запустите через sbatch --array=1-N}"

mkdir -p "$out"
exec "${TIRLAN_BATCH:-tirlan-batch}" "$study" "$@" \
    --sweep-part "$SLURM_ARRAY_TASK_ID/$SLURM_ARRAY_TASK_COUNT" --csv "$out/part-$SLURM_ARRAY_TASK_ID.csv"
