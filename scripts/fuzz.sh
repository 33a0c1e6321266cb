#!/usr/bin/env bash
# Fuzzes for SECONDS each of the fuzz targets (all of them, or those named), at low priority,
# KUGIDAMA_FUZZ_PARALLEL (default 1) at a time. Each run starts from the committed seeds
# (fuzz/corpus/TARGET, never written) and the inputs earlier runs found
# (build-fuzz/fuzz-corpus/TARGET); a crashing input lands in build-fuzz/fuzz-findings/TARGET/ and
# the log in build-fuzz/fuzz-logs/TARGET.log. A fault found: fix it, then copy the input into
# fuzz/corpus/TARGET so that ./test.sh replays it from then on.
# Usage: scripts/fuzz.sh SECONDS [TARGET...]   e.g. scripts/fuzz.sh 600 ini_text_fuzzer
set -euo pipefail
cd "$(dirname "$0")/.."

usage="usage: scripts/fuzz.sh SECONDS [TARGET...]"
seconds=${1:?$usage}
if ! [[ $seconds =~ ^[1-9][0-9]*$ ]]; then
    echo "$usage (SECONDS is a whole number above 0, not '$seconds')" >&2
    exit 2
fi
shift
all_targets=(ini_text_fuzzer settings_file_fuzzer hit_history_fuzzer wave_decoder_fuzzer)
targets=("${all_targets[@]}")
if [ $# -gt 0 ]; then
    targets=("$@")
fi
for target in "${targets[@]}"; do
    if [ ! -d "fuzz/corpus/$target" ]; then
        echo "$usage (no fuzz target '$target'; there are: ${all_targets[*]})" >&2
        exit 2
    fi
done
parallel=${KUGIDAMA_FUZZ_PARALLEL:-1}

scripts/build.sh build-fuzz -DKUGIDAMA_FUZZ=ON -DCMAKE_CXX_COMPILER=clang++

# The targets that go through the disk save into a folder in memory; a crashing run leaves its files
# there, so the whole folder goes when this script ends.
scratch_parent=/dev/shm
[ -d "$scratch_parent" ] && [ -w "$scratch_parent" ] || scratch_parent=${TMPDIR:-/tmp}
KUGIDAMA_FUZZ_SCRATCH=$(mktemp -d "$scratch_parent/kugidama-fuzz-runs-XXXXXX")
export KUGIDAMA_FUZZ_SCRATCH
trap 'rm -rf "$KUGIDAMA_FUZZ_SCRATCH"' EXIT

dictionary_of() {
    case $1 in
    ini_text_fuzzer | settings_file_fuzzer) echo "-dict=fuzz/ini.dict" ;;
    wave_decoder_fuzzer) echo "-dict=fuzz/wav.dict" ;;
    esac
}

run_one() {
    local target=$1
    local work=build-fuzz/fuzz-corpus/$target findings=build-fuzz/fuzz-findings/$target
    local log=build-fuzz/fuzz-logs/$target.log
    mkdir -p "$work" "$findings" build-fuzz/fuzz-logs
    # A single input running for more than 25 s counts as a hang.
    # shellcheck disable=SC2046
    if nice -n 15 "build-fuzz/$target" -max_total_time="$seconds" -timeout=25 \
        -artifact_prefix="$findings/" -print_final_stats=1 $(dictionary_of "$target") \
        "$work" "fuzz/corpus/$target" >"$log" 2>&1; then
        echo "$target: $(grep -E '^Done [0-9]+ runs' "$log" || echo 'no run count in its log')"
    else
        echo "$target: FAULT FOUND, see $log and $findings/"
        return 1
    fi
}

failed=0
running=0
for target in "${targets[@]}"; do
    if [ "$running" -ge "$parallel" ]; then
        wait -n || failed=1
        running=$((running - 1))
    fi
    run_one "$target" &
    running=$((running + 1))
done
while [ "$running" -gt 0 ]; do
    wait -n || failed=1
    running=$((running - 1))
done
exit "$failed"
