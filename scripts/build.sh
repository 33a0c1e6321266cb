#!/usr/bin/env bash
# Configures (when needed) and builds one build folder with Ninja, through ccache when it is there.
# Usage: scripts/build.sh FOLDER [cmake options...]
set -euo pipefail
cd "$(dirname "$0")/.."

folder=$1
shift
options=("$@")
if command -v ccache >/dev/null 2>&1; then
    options+=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
    # Paths relative to the checkout, so a fresh clone elsewhere (as CI makes) still hits the cache.
    export CCACHE_BASEDIR=${CCACHE_BASEDIR:-$PWD}
    export CCACHE_NOHASHDIR=${CCACHE_NOHASHDIR:-true}
fi
if [ -f "$folder/CMakeCache.txt" ]; then
    # Keep the generator the folder was made with.
    cmake -S . -B "$folder" "${options[@]}" >/dev/null
else
    cmake -S . -B "$folder" -G Ninja "${options[@]}" >/dev/null
fi
cmake --build "$folder" -j "${KUGIDAMA_JOBS:-$(nproc)}"
