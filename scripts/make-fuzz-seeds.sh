#!/usr/bin/env bash
# Writes the fuzz targets' seed corpus (fuzz/corpus/TARGET/) again: the INI and history files with
# the program's own writers, the WAV files with sox in each encoding the decoder takes. The seeds
# are committed; run this only to remake them.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/build.sh build-fuzz -DKUGIDAMA_FUZZ=ON -DCMAKE_CXX_COMPILER=clang++ >/dev/null
build-fuzz/fuzz_seed_writer fuzz/corpus

# A 20 ms rising tone; small, so the fuzzer mutates the headers rather than the samples.
wav=fuzz/corpus/wave_decoder_fuzzer
mkdir -p "$wav"
tone=(synth 0.02 sine 300-900 vol 0.5)
sox -n -r 8000 -c 1 -b 8 -e unsigned-integer "$wav/pcm-8bit-mono.wav" "${tone[@]}"
sox -n -r 11025 -c 2 -b 16 -e signed-integer "$wav/pcm-16bit-stereo.wav" "${tone[@]}"
sox -n -r 8000 -c 1 -b 24 -e signed-integer "$wav/pcm-24bit-mono.wav" "${tone[@]}"
sox -n -r 8000 -c 1 -b 32 -e signed-integer "$wav/pcm-32bit-mono.wav" "${tone[@]}"
sox -n -r 8000 -c 1 -b 32 -e floating-point "$wav/float-32bit-mono.wav" "${tone[@]}"
# More than two channels: sox writes the extensible header.
sox -n -r 8000 -c 3 -b 16 -e signed-integer "$wav/pcm-16bit-3-channels-extensible.wav" \
    synth 0.005 sine 440
