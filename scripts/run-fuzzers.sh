#!/usr/bin/env bash
# Runs every libFuzzer target of a fuzzing build for a while each, starting
# from its seeds; with a job count above 1, that many processes share the work.
set -euo pipefail
build=$1
seconds=$2
jobs=${3:-1}
fork=()
((jobs > 1)) && fork=(-fork="$jobs")
shopt -s nullglob
targets=("$build"/fuzz/fuzz_*)
if ((${#targets[@]} == 0)); then
    echo "Нет целей фаззинга в $build/fuzz"
    exit 0
fi
for target in "${targets[@]}"; do
    [[ -x $target ]] || continue
    name=$(basename "$target")
    corpus="$build/fuzz/corpus-$name"
    mkdir -p "$corpus"
    echo "== $name, $seconds s"
    ASAN_OPTIONS=handle_sigfpe=0:detect_leaks=1 "$target" "${fork[@]}" -max_total_time="$seconds" -max_len=4096 "$corpus" \
        $( [[ -d fuzz/seeds/$name ]] && echo "fuzz/seeds/$name" ) 2>&1 | tail -n 5
done
