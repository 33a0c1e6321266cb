#!/usr/bin/env bash
# The saver on a headless sway 1.7 with two outputs, checked from outside as a viewer sees it: the
# pictures of the outputs (grim), keys (wtype), the pointer (kugidama-test-pointer), the idle
# daemon (swayidle) and outputs that go during the run.
#
# usage: saver_on_sway_test.sh CASE     (the cases are the functions named case_*)
# Environment: KUGIDAMA_PROGRAM, KUGIDAMA_SCREEN_TOOL (kugidama-saver-screen),
# KUGIDAMA_TEST_POINTER, KUGIDAMA_SOURCE_DIR; LSAN_OPTIONS passes through to the program.
set -euo pipefail

case_name=${1:?usage: saver_on_sway_test.sh CASE}
program=${KUGIDAMA_PROGRAM:?}
screen_tool=${KUGIDAMA_SCREEN_TOOL:?}
pointer_tool=${KUGIDAMA_TEST_POINTER:?}
source_dir=${KUGIDAMA_SOURCE_DIR:?}

# shellcheck source=../../../scripts/sway-session.sh
source "$source_dir/scripts/sway-session.sh"
work=$sway_dir/test
mkdir -p "$work/data" "$work/pictures"
saver_pid=
failures=0

fail() {
    echo "FAIL: $*" >&2
    failures=$((failures + 1))
}
pass() { echo "ok: $*"; }

finish() {
    if [ -n "$saver_pid" ] && kill -0 "$saver_pid" 2>/dev/null; then
        kill "$saver_pid" 2>/dev/null || true
    fi
    if [ "$failures" -gt 0 ]; then
        echo "--- the saver's output:" >&2
        cat "$work/saver.log" >&2 2>/dev/null || true
        echo "--- sway's log (end):" >&2
        tail -n 20 "$sway_dir/sway.log" >&2 || true
    fi
    stop_sway
}
trap finish EXIT

# The settings: the exit methods (mousemove mouseclick mousedouble keydown), checklist, dispinf.
write_settings() {
    printf '[KUGIDAMA-CONFIG]\r\ndigital=1\r\nspeck=1\r\ncolor=1\r\ndispinf=%s\r\n' "$6" \
        >"$work/data/KUGIDAMA.INI"
    printf '[KUGIDAMA-END]\r\nmousemove=%s\r\nmouseclick=%s\r\nmousedouble=%s\r\nkeydown=%s\r\n' \
        "$1" "$2" "$3" "$4" >>"$work/data/KUGIDAMA.INI"
    printf 'checklist=%s\r\n' "$5" >>"$work/data/KUGIDAMA.INI"
}

seed=20270102
# The first output's scale, for matching_tick.
output_scale=1
start_saver() {
    KUGIDAMA_DIR=$work/data KUGIDAMA_SEED=$seed "$program" /s >"$work/saver.log" 2>&1 &
    saver_pid=$!
    # Up once its surfaces are there: sway lists layer surfaces nowhere, but the display stands
    # on the first output's picture.
    wait_until output_shows_display HEADLESS-1 || fail "$case_name: the saver showed no display"
}

# Waits (up to 15 s) until the command succeeds.
wait_until() {
    local tries=150
    while [ $tries -gt 0 ]; do
        "$@" && return 0
        sleep 0.1
        tries=$((tries - 1))
    done
    return 1
}

output_shows_display() {
    grim -o "$1" "$work/probe.png" 2>/dev/null &&
        [ "$(convert "$work/probe.png" -format '%[fx:maxima > 0]' info:)" = 1 ]
}

output_black() {
    grim -o "$1" "$work/black.png" &&
        [ "$(convert "$work/black.png" -format '%[fx:maxima == 0]' info:)" = 1 ]
}

# The close wrote the day's counters and date, which the settings the test wrote did not hold
# (with dispinf on: the counters are the information panel's).
day_saved() {
    grep -q '^allcount=' "$work/data/KUGIDAMA.INI" && grep -q '^date=.' "$work/data/KUGIDAMA.INI"
}

saver_gone() { ! kill -0 "$saver_pid" 2>/dev/null; }

# Whether the saver still runs a moment after the input before, for that input to be handled.
still_running() {
    sleep 1.5
    kill -0 "$saver_pid" 2>/dev/null
}

# Waits for the saver to end by itself; its exit status, and the day's counters written.
ended_and_saved() {
    local what=$1
    if ! wait_until saver_gone; then
        fail "$what: the saver is still running"
        return
    fi
    local status=0
    wait "$saver_pid" || status=$?
    saver_pid=
    if [ "$status" -ne 0 ]; then
        fail "$what: the saver ended with $status"
    elif ! day_saved; then
        fail "$what: the day's counters were not saved"
    else
        pass "$what: the saver ended and saved the day"
    fi
}

# The first output's picture equals, pixel for pixel, the core's composition of a tick from $1
# on; prints the tool's "tick K display X,Y".
matching_tick() {
    local not_before=$1 size tries=60 found=""
    while [ $tries -gt 0 ]; do
        grim -o HEADLESS-1 "$work/shot.png"
        if [ "$output_scale" -gt 1 ]; then
            # One pixel of each block of scale x scale: the picture in the layout's pixels.
            convert "$work/shot.png" -sample "$((100 / output_scale))%" "$work/shot.png"
        fi
        size=$(identify -format '%wx%h' "$work/shot.png")
        convert "$work/shot.png" -depth 8 "rgb:$work/shot.rgb"
        if found=$(KUGIDAMA_DIR=$work/data "$screen_tool" --seed "$seed" --screen "$size" \
            --pictures "$work/pictures" --ticks 3000 --not-before "$not_before" \
            --find "$work/shot.rgb" --closest "$work/nearest.ppm"); then
            echo "$found"
            return 0
        fi
        sleep 0.25
        tries=$((tries - 1))
    done
    cp "$work/shot.png" "${TMPDIR:-/tmp}/kugidama-sway-$case_name-shot.png" || true
    convert "$work/nearest.ppm" "${TMPDIR:-/tmp}/kugidama-sway-$case_name-nearest.png" || true
    echo "$found (the shot and the nearest composition: ${TMPDIR:-/tmp}/kugidama-sway-$case_name-*.png)" >&2
    return 1
}

prepare_pictures() {
    # Every theme's strip and every colour's digits, however many the themes' table holds.
    local picture
    for picture in "$source_dir"/art/rendered/reel_strip_theme*.png \
        "$source_dir"/art/rendered/digit_strip_*.png; do
        convert "$picture" -depth 8 "rgb:$work/pictures/$(basename "$picture" .png).rgb"
    done
}

# A Qt window of another program: the settings dialog, on Qt's Wayland platform.
start_other_window() {
    KUGIDAMA_DIR=$work/other QT_QPA_PLATFORM=wayland "$program" /c >"$work/other-$1.log" 2>&1 &
    echo $! >"$work/other-$1.pid"
    mkdir -p "$work/other"
    wait_until window_count_is "$2" || fail "$case_name: the other program's window did not map"
}
window_count_is() {
    [ "$(swaymsg -t get_tree | grep -c '"app_id":')" -ge "$1" ]
}
stop_other_windows() {
    local file
    for file in "$work"/other-*.pid; do
        [ -f "$file" ] && kill "$(cat "$file")" 2>/dev/null || true
    done
}

# Both outputs: the display on the first, as the core composes it, black on the second; a
# full-screen window already there and a window mapped later stay under the saver, which keeps the
# keyboard: a key ends it and the day is saved.
case_picture() {
    start_sway 2 "output HEADLESS-1 mode 1280x720 position 0 0
output HEADLESS-2 mode 800x600 position 1280 0"
    prepare_pictures
    start_other_window first 1
    swaymsg '[app_id=".*"] fullscreen enable' >/dev/null
    write_settings 1 1 1 1 0 1
    start_saver
    local found
    if found=$(matching_tick 0); then
        pass "HEADLESS-1 shows the core's composition ($found) over a full-screen window"
    else
        fail "HEADLESS-1 does not show the core's composition"
    fi
    if output_black HEADLESS-2; then
        pass "HEADLESS-2 is black"
    else
        fail "HEADLESS-2 is not black"
    fi
    start_other_window later 2
    sleep 0.5
    local tick=${found#tick }
    tick=${tick%% *}
    if found=$(matching_tick "${tick:-0}"); then
        pass "a window mapped after the start stays under the saver ($found)"
    else
        fail "a window mapped after the start came above the saver"
    fi
    wtype -s 1000 a
    ended_and_saved "a key over the other program's window"
    stop_other_windows
}

# Each exit method alone: the other inputs leave the saver running, its own ends it.
case_exit_methods() {
    start_sway 2
    # Pointer at rest: a new pointer comes to the middle of the layout and stays there.
    write_settings 1 0 0 0 0 1
    start_saver
    "$pointer_tool" -s 300 to 500 300 1000 600 >/dev/null
    still_running && pass "a pointer at rest leaves it running" ||
        fail "a pointer at rest ended it"
    wtype -s 1000 a
    still_running && pass "mousemove only: a key leaves it running" ||
        fail "mousemove only: a key ended it"
    "$pointer_tool" -s 100 move 20 0 move 20 0 move 0 20 >/dev/null
    ended_and_saved "mousemove only: moving the pointer"

    write_settings 0 1 0 0 0 1
    start_saver
    "$pointer_tool" -s 100 move 40 0 move 0 40 >/dev/null
    still_running && pass "mouseclick only: moving leaves it running" ||
        fail "mouseclick only: moving ended it"
    "$pointer_tool" -s 100 click >/dev/null
    ended_and_saved "mouseclick only: a click"

    write_settings 0 0 1 0 0 1
    start_saver
    "$pointer_tool" -s 700 click click >/dev/null
    still_running && pass "mousedouble only: two slow clicks leave it running" ||
        fail "mousedouble only: two slow clicks ended it"
    # The button's times are the pointer tool's own: 100 ms apart however busy the machine is.
    "$pointer_tool" -s 100 click click >/dev/null
    ended_and_saved "mousedouble only: a double click"

    write_settings 0 0 0 1 0 1
    start_saver
    "$pointer_tool" -s 100 move 40 0 click >/dev/null
    still_running && pass "keydown only: moving and clicking leave it running" ||
        fail "keydown only: the pointer ended it"
    wtype -s 1000 -k Shift_L
    ended_and_saved "keydown only: a modifier key alone"
}

# Whether the list panel (357 x 253, in the middle of the 1280 x 720 output) is on the screen:
# a large share of its area has the face colour of a dialog's panel, which neither the saver's black
# nor the display's pictures have in such a share.
panel_shown() {
    grim -o HEADLESS-1 "$work/panel.png"
    local face
    face=$(convert "$work/panel.png" -crop 357x253+461+233 +repage -format %c histogram:info:- |
        sort -rn | head -n 1)
    local count=${face%%:*}
    [[ "$face" != *"#000000"* ]] && [ "${count// /}" -gt $((357 * 253 / 4)) ]
}

# With the checklist on, a key opens the list panel instead of ending the run; Tab and Enter on
# 継続 hide it and the run goes on; the next key opens it again, Enter on 終了 ends it.
case_list_panel() {
    start_sway 1 "output HEADLESS-1 mode 1280x720"
    write_settings 1 1 1 1 1 1
    start_saver
    wtype -s 1000 a
    if wait_until panel_shown && kill -0 "$saver_pid" 2>/dev/null; then
        pass "a key opens the list panel"
    else
        fail "no list panel after a key"
    fi
    wtype -s 1000 -k Tab -k Return
    if wait_until eval '! panel_shown' && still_running; then
        pass "Tab and Enter on 継続 hide the panel and the run goes on"
    else
        fail "Tab and Enter did not go on"
    fi
    wtype -s 1000 a
    wait_until panel_shown || fail "no list panel after the second key"
    wtype -s 1000 -k Return
    ended_and_saved "Enter on 終了"
}

# swayidle starts the saver after 2 s without input and its resume command ends it if still
# there; the saver ends itself on the key, with the day saved.
case_swayidle() {
    start_sway 1
    write_settings 1 1 1 1 0 1
    swayidle -w timeout 2 "KUGIDAMA_DIR=$work/data KUGIDAMA_SEED=$seed '$program' /s >'$work/saver.log' 2>&1 & echo \$! >'$work/saver.pid'" \
        resume "pkill -F '$work/saver.pid' -x kugidama 2>/dev/null || true" >"$work/swayidle.log" 2>&1 &
    local idle_pid=$!
    if wait_until test -s "$work/saver.pid"; then
        saver_pid=$(cat "$work/saver.pid")
        pass "swayidle started the saver"
        wait_until output_shows_display HEADLESS-1 || fail "the saver showed no display"
        sleep 1
        wtype -s 1000 a
        if wait_until saver_gone; then
            day_saved &&
                pass "a key ended the saver, the day saved" || fail "the day was not saved"
        else
            fail "the saver did not end on a key"
        fi
    else
        fail "swayidle did not start the saver"
    fi
    saver_pid=
    kill "$idle_pid" 2>/dev/null || true
}

# On an output of scale 2 the display shows twice its size and crisp: every pixel of the layout a
# block of 2 x 2 equal pixels, and the layout's picture the core's composition.
case_scale() {
    start_sway 1 "output HEADLESS-1 mode 1280x720 scale 2"
    prepare_pictures
    output_scale=2
    write_settings 1 1 1 1 0 1
    start_saver
    local found
    if found=$(matching_tick 0); then
        pass "at scale 2 the layout's picture is the core's composition ($found)"
    else
        fail "at scale 2 the picture is not the core's composition"
    fi
    grim -o HEADLESS-1 "$work/scaled.png"
    convert "$work/scaled.png" -sample 50% -sample 200% "$work/blocks.png"
    if [ "$(identify -format '%wx%h' "$work/scaled.png")" = 1280x720 ] &&
        [ "$(compare -metric AE "$work/scaled.png" "$work/blocks.png" null: 2>&1)" = 0 ]; then
        pass "at scale 2 every pixel is a block of 2 x 2: crisp"
    else
        fail "at scale 2 the picture is not made of 2 x 2 blocks"
    fi
    wtype -s 1000 a
    ended_and_saved "a key at scale 2"
}

# With Qt forced onto XWayland (QT_QPA_PLATFORM=xcb) the saver still covers every output from
# the overlay layer: the display on the first, black on the second.
case_xwayland() {
    start_sway 2 "xwayland enable
output HEADLESS-1 mode 1280x720 position 0 0
output HEADLESS-2 mode 800x600 position 1280 0"
    start_xwayland
    prepare_pictures
    write_settings 1 1 1 1 0 1
    QT_QPA_PLATFORM=xcb start_saver
    local found
    if found=$(matching_tick 0); then
        pass "Qt on XWayland: HEADLESS-1 shows the core's composition ($found)"
    else
        fail "Qt on XWayland: HEADLESS-1 does not show the core's composition"
    fi
    if output_black HEADLESS-2; then
        pass "Qt on XWayland: HEADLESS-2 is black"
    else
        fail "Qt on XWayland: HEADLESS-2 is not black"
    fi
    wtype -s 1000 a
    ended_and_saved "Qt on XWayland: a key"
}

# An output switched off during the run is let go, one added is covered black; the display goes
# on and a key still ends the run.
case_outputs() {
    start_sway 2 "output HEADLESS-1 mode 1280x720 position 0 0
output HEADLESS-2 mode 800x600 position 1280 0"
    prepare_pictures
    write_settings 1 1 1 1 0 1
    start_saver
    swaymsg output HEADLESS-2 disable >/dev/null
    sleep 0.5
    local found
    if kill -0 "$saver_pid" 2>/dev/null && found=$(matching_tick 0); then
        pass "HEADLESS-2 switched off: the display goes on ($found)"
    else
        fail "the saver did not go on after HEADLESS-2 was switched off"
    fi
    swaymsg create_output >/dev/null
    local added
    added=$(swaymsg -t get_outputs | grep -o '"name": "HEADLESS-[0-9]*"' | tail -n 1 | cut -d'"' -f4)
    if [ -n "$added" ] && [ "$added" != HEADLESS-1 ] && wait_until output_black "$added"; then
        pass "an output added during the run ($added) is covered black"
    else
        fail "the added output ${added:-?} is not covered black"
    fi
    wtype -s 1000 a
    ended_and_saved "a key after the outputs changed"
}

"case_$case_name"
[ "$failures" -eq 0 ]
