#!/usr/bin/env bash
# Installs what is missing, builds, and runs the program: ./run.sh [switch [window id]]
# Without arguments it runs the saver (/s). Without a display it runs on a virtual one for ten
# seconds and keeps screenshots in screenshots/.
set -euo pipefail
cd "$(dirname "$0")"

scripts/install-packages.sh
scripts/build.sh build

if [ $# -eq 0 ]; then
    set -- /s
fi
if [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ]; then
    exec build/kugidama "$@"
fi
exec scripts/run-headless.sh build/kugidama "$@"
