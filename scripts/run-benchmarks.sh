#!/usr/bin/env bash
# Runs every benchmark binary of a build and prints its figures.
# bench_sweep runs tirlan-batch itself on sweeps and merges of 1000 to 16000
# points; TIRLAN_BENCH_SWEEP_POINTS=100000 adds a sweep of that many (minutes).
set -euo pipefail
build=$1
shopt -s nullglob

# The whole run on 1, 2 and all threads, their repetitions interleaved so that
# the machine's drift falls on all three alike; then the speed-ups of the medians.
whole_run() {
    "$1" --benchmark_filter=BM_WholeRun --benchmark_repetitions=8 --benchmark_enable_random_interleaving=true \
        --benchmark_report_aggregates_only=true |
        awk '{ print }
             $1 ~ /^BM_WholeRun\/[0-9]+\/.*_median$/ { split($1, name, "/"); median[name[2]] = $2 }
             END { if (median[1] && median[2] && median[0])
                       printf "whole run, speed-up of the medians: 2 threads %.2fx, all threads %.2fx\n",
                              median[1] / median[2], median[1] / median[0] }'
}

# The whole run of tirlan-batch against the numpy script of the same run
# (Debian's python3-numpy; the tests do not need it).
against_numpy() {
    /usr/bin/python3 "$(dirname "$0")/../bench/against_numpy.py" "$build/cli/tirlan-batch" "$(dirname "$0")/.." \
        "${BENCH_ROUNDS:-5}"
}

echo "== tirlan-batch against numpy"
against_numpy

for bench in "$build"/bench/bench_*; do
    [[ -x $bench ]] || continue
    echo "== $(basename "$bench")"
    if [[ $(basename "$bench") == bench_engine ]]; then
        whole_run "$bench"
        "$bench" --benchmark_filter=-BM_WholeRun
    else
        "$bench"
    fi
done
