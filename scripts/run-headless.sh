#!/usr/bin/env bash
# Runs the program on a virtual display for a while and keeps screenshots of it: the way to see
# the saver on a machine without a screen.
# Usage: scripts/run-headless.sh PROGRAM [arguments...]
# Environment: KUGIDAMA_RUN_SECONDS (10), KUGIDAMA_SCREENSHOTS (screenshots/).
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/test-services.sh

seconds=${KUGIDAMA_RUN_SECONDS:-10}
shots=${KUGIDAMA_SCREENSHOTS:-screenshots}
mkdir -p "$shots"

start_test_display
unset KUGIDAMA_TEST_DISPLAY
start_test_sound || echo "running without sound"

"$@" &
program=$!

status=""
for ((tick = 1; tick <= seconds; ++tick)); do
    sleep 1
    if ! kill -0 "$program" 2>/dev/null; then
        status=ended
        break
    fi
    if ((tick == 2 || tick == seconds / 2 || tick == seconds - 1)); then
        xwd -root -silent | convert xwd:- "png:$shots/screen-${tick}s.png"
        echo "screenshot: $shots/screen-${tick}s.png"
    fi
done

if [ "$status" = ended ]; then
    code=0
    wait "$program" || code=$?
    echo "the program ended by itself after less than ${seconds} s (exit status $code)"
    exit "$code"
fi
# End it the way a viewer would, with a key press, so that the saver writes its files; whatever
# that does not end is stopped.
if command -v xdotool >/dev/null 2>&1; then
    xdotool key shift 2>/dev/null || true
    for _ in $(seq 50); do
        kill -0 "$program" 2>/dev/null || break
        sleep 0.1
    done
fi
kill "$program" 2>/dev/null || true
wait "$program" 2>/dev/null || true
echo "ran for ${seconds} s; screenshots in $shots/"
