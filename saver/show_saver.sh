#!/usr/bin/env bash
# Shows the screen saver. With a display it runs there, full screen, until a mouse move, click or
# key ends it. Without one it runs on a virtual X display (Xvfb) for ten seconds and saves
# screenshots of it, then ends it with a key press as a viewer would, so it writes its files.
#
#   saver/show_saver.sh [screenshot folder]     (default: build/screenshots/saver)
#
# KUGIDAMA_PROGRAM names the program (default build/kugidama); KUGIDAMA_DIR its data folder (on the
# virtual display a fresh temporary one unless set, so your own settings stay untouched).
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
program=${KUGIDAMA_PROGRAM:-$root/build/kugidama}
if [[ ! -x $program ]]; then
    echo "No program at $program; build it first: cmake -S . -B build -G Ninja && cmake --build build" >&2
    exit 1
fi

if [[ -n ${DISPLAY:-} ]] && xdpyinfo >/dev/null 2>&1; then
    exec "$program" /s
fi

for tool in Xvfb import; do
    if ! command -v "$tool" >/dev/null; then
        echo "No display, and no $tool to make a virtual one (Debian: xvfb, imagemagick)" >&2
        exit 1
    fi
done

shots=${1:-$root/build/screenshots/saver}
mkdir -p "$shots"
shots=$(cd "$shots" && pwd)

# A display number nobody uses.
number=90
while [[ -e /tmp/.X11-unix/X$number || -e /tmp/.X$number-lock ]]; do
    number=$((number + 1))
done
export DISPLAY=:$number
Xvfb "$DISPLAY" -screen 0 1024x768x24 -nolisten tcp >/dev/null 2>&1 &
server=$!
saver=
cleanup() {
    [[ -n $saver ]] && kill "$saver" 2>/dev/null || true
    kill "$server" 2>/dev/null || true
}
trap cleanup EXIT
for _ in $(seq 100); do
    [[ -e /tmp/.X11-unix/X$number ]] && break
    sleep 0.1
done

if [[ -z ${KUGIDAMA_DIR:-} ]]; then
    KUGIDAMA_DIR=$(mktemp -d -t kugidama-data.XXXXXX)
    export KUGIDAMA_DIR
fi
export QT_QPA_PLATFORM=xcb
"$program" /s &
saver=$!

echo "The saver runs on the virtual display $DISPLAY (1024 x 768) for ten seconds."
for shot in 1 2 3 4 5; do
    sleep 2
    import -window root "$shots/saver-$shot.png"
done

# End it the way a viewer would, so that it saves its files; without xdotool it is stopped.
if command -v xdotool >/dev/null; then
    xdotool key shift
    for _ in $(seq 50); do
        kill -0 "$saver" 2>/dev/null || break
        sleep 0.1
    done
fi
if kill -0 "$saver" 2>/dev/null; then
    kill "$saver"
fi
wait "$saver" 2>/dev/null || true
saver=

echo "Screenshots, two seconds apart:"
for shot in 1 2 3 4 5; do
    echo "  $shots/saver-$shot.png"
done
echo "Its data folder (settings, big-hit list): $KUGIDAMA_DIR"
