#!/usr/bin/env bash
# Checks the Windows program under wine on a virtual display of its own: builds it
# (scripts/build-windows.sh), prepares a fresh wine prefix (the Japanese fonts standing in for the
# Windows ones, no window manager needed, sound to a test sound server), runs the front end's
# tests (windows_shell_tests.exe: the switch table, the preview parent, the program title, the
# display on a GDI surface, the tick timer, the saver window in a preview parent;
# windows_saver_parts_tests.exe: the big-hit list's lines, the settings carried over from the
# Windows directory, where sound files are looked for, the sounds' set-up), looks at the big-hit
# list panel and presses its keys (hit_list_panel_check.exe), listens to a sound played through the
# saver's sound effects (sound_effects_check.exe), then runs one session per run mode and watches
# it from outside as a viewer would:
#   /p 1234   ends at once, successfully, and no window appears
#   /a        the password box with its message and the program title; ends on OK
#   /c        the settings dialog: its size, each page compared with a reference picture
#             (tests/windows/), type X after a double click on the icon, the error box when no
#             exit method is chosen, ｷｬﾝｾﾙ ends it without writing the settings file
#   (nothing) the settings dialog again, with a reach sound file in the data folder: the sound
#             option is offered, Esc does nothing, Alt+A saves and stays open, Enter presses ＯＫ,
#             which saves and ends
#   /s        the saver: its screen equals, pixel for pixel, the core's composition of a tick
#             (kugidama-saver-screen), and later again with the display drifted and no trail; a
#             resting pointer leaves it running; a key ends it and the close writes the day's
#             files; then one session per exit method: the others leave it running, it ends it;
#             with the checklist on, a key opens the list panel, 継続 hides it without a trace,
#             Enter on 終了 ends it; with the sounds on, a big hit's sound reaches the test sound
#             server
#   /c        once more without KUGIDAMA_DIR: a settings file in the Windows directory is copied
#             into %APPDATA%\kugidama and stays where it was; then at 144 and 192 DPI: the dialog
#             grows by half and to twice its size and its version page looks like its reference
# Usage: scripts/check-windows.sh [--new-references]
#   --new-references  writes the screenshots as the new reference pictures (look at them first)
set -euo pipefail
cd "$(dirname "$0")/.."

new_references=false
if [ "${1:-}" = --new-references ]; then
    new_references=true
fi

scripts/build-windows.sh
scripts/install-packages.sh wine wine64 xvfb xdotool imagemagick x11-utils fonts-ipafont-gothic \
    pulseaudio pulseaudio-utils sox

program=$PWD/build-windows/kugidama.scr
references=$PWD/tests/windows
failures=$PWD/build-windows/check-windows-failures
rm -rf "$failures"

# shellcheck source=scripts/test-services.sh
source scripts/test-services.sh
start_test_display
start_test_sound

# shellcheck source=scripts/wine-session.sh
source scripts/wine-session.sh

work=$(mktemp -d)
# The data folder, as Windows programs see it.
mkdir -p "$work/data"
cleanup() {
    # The wine server outlives the last program by a few seconds; end it (and whatever of ours
    # still runs in the prefix) before the prefix goes.
    wineserver -k >/dev/null 2>&1 || true
    rm -rf "$work"
    stop_test_services
}
trap cleanup EXIT

echo "== preparing a wine prefix (at ${SECONDS} s)"
make_wine_prefix "$work/wine-prefix"
# Sound goes to the test sound server (PULSE_SERVER), whatever else the machine has.
wine reg add 'HKCU\Software\Wine\Drivers' /v Audio /d pulse /f >>"$work/wine-prefix.log" 2>&1
KUGIDAMA_DIR=$(winepath -w "$work/data" 2>/dev/null)
export KUGIDAMA_DIR
# A pointer over a control lights it up; it waits in a corner, away from every window.
xdotool mousemove 0 0


# Starts the program in the background with the given arguments; its pid is in $session.
start_session() {
    wine "$program" "$@" >"$work/session.log" 2>&1 &
    session=$!
}

# Shows what the session said, when it ended otherwise than expected.
session_output() {
    wine_output "$work/session.log" | sed 's/^/    /'
}

# Waits until window $1 looks like the reference picture $2 (a few pixels of slack for the
# font's edges), or the bound passes; keeps the last look under $failures when it never does.
matches_reference() {
    local window=$1 name=$2 shot="$work/$2" differing=""
    local tries=$((wine_window_seconds * 2))
    while [ "$tries" -gt 0 ]; do
        import -window "$window" "$shot" 2>/dev/null || true
        if $new_references; then
            sleep 1
            import -window "$window" "$shot"
            cp "$shot" "$references/$name"
            echo "new reference picture: tests/windows/$name"
            return 0
        fi
        if [ -f "$shot" ]; then
            # compare reports the count on stderr and fails whenever the pictures differ at all.
            differing=$(compare -metric AE -fuzz 3% "$shot" "$references/$name" null: 2>&1 || true)
            if [[ $differing =~ ^[0-9]+$ ]] && [ "$differing" -le 40 ]; then
                return 0
            fi
        fi
        sleep 0.5
        tries=$((tries - 1))
    done
    mkdir -p "$failures"
    cp "$shot" "$failures/$name" 2>/dev/null || true
    echo "    $name: $differing pixels differ from tests/windows/$name;" \
        "the screenshot is in ${failures#"$PWD"/}/$name"
    return 1
}

window_size() {
    xdotool getwindowgeometry "$1" | sed -n 's/^ *Geometry: //p'
}

echo "== the front end's tests (at ${SECONDS} s)"
for tests in windows_shell_tests windows_saver_parts_tests; do
    if wine "build-windows/$tests.exe" >"$work/tests.log" 2>&1 &&
        grep -q '^\[  PASSED  \]' "$work/tests.log"; then
        pass "$tests.exe: $(grep '^\[  PASSED  \]' "$work/tests.log")"
    else
        wine_output "$work/tests.log"
        fail "$tests.exe"
    fi
done

echo "== the big-hit list panel: its look and its keys (at ${SECONDS} s)"
# hit_list_panel_check.exe opens the panel in a black window with a line of each theme, and says
# on stdout what the panel asked the saver for. The keys, and what they ask for.
panel_cases=(
    "Return|enter end"
    "Tab Return|enter continue"
    "Tab Tab Return|enter end"
    "Escape Return|enter end"
    "alt+x|end"
    "alt+c|goOn"
    "x|end"
    "c|goOn"
    "Tab space|goOn"
)
looked=false
for panel_case in "${panel_cases[@]}"; do
    keys=${panel_case%%|*}
    expected=${panel_case#*|}
    wine build-windows/hit_list_panel_check.exe >"$work/session.log" 2>&1 &
    session=$!
    window=$(wait_for_window "hit list panel check: ready")
    if [ -z "$window" ]; then
        fail "panel: no window for the keys $keys"
        session_output
        continue
    fi
    if ! $looked; then
        looked=true
        if matches_reference "$window" hit-list-panel.png; then
            pass "panel: it looks as it should"
        else
            fail "panel: it does not look like its reference picture"
        fi
    fi
    read -r -a key_words <<<"$keys"
    xdotool key "${key_words[@]}"
    wait_for_exit "$session"
    # A Windows program's stdout ends its lines with CR LF.
    if [ "$status" -eq 0 ] && tr -d '\r' <"$work/session.log" | grep -qxF "$expected"; then
        pass "panel: $keys asks for $expected"
    else
        fail "panel: $keys should ask for $expected (exit status $status)"
        session_output
    fi
done

echo "== the saver's sounds on the test sound server (at ${SECONDS} s)"
# Records what the test sound server's sink plays into $work/heard.raw, from when the recorder
# is listening; its pid is in $recorder.
start_recording() {
    : >"$work/heard.raw"
    parec -d "$KUGIDAMA_TEST_PULSE_SINK.monitor" --format=s16le --rate=22050 --channels=1 --raw \
        "$work/heard.raw" &
    recorder=$!
    for _ in $(seq $((wine_window_seconds * 10))); do
        pactl list short source-outputs | grep -q . && break
        sleep 0.1
    done
}
stop_recording() {
    kill "$recorder" 2>/dev/null || true
    wait "$recorder" 2>/dev/null || true
}
# The loudest sample recorded so far, of 32767.
loudest_heard() {
    od -An -v -td2 -w2 "$work/heard.raw" |
        awk '{ v = $1 < 0 ? -$1 : $1; if (v > m) m = v } END { print m + 0 }'
}
# A second and a half of a tone at half the full scale, played through the sound effects while
# the sink's monitor is recorded.
sox -n -r 22050 -c 1 -b 16 "$work/tone.wav" synth 1.5 sine 440 vol 0.5
start_recording
sound_status=0
wine build-windows/sound_effects_check.exe "$(winepath -w "$work/tone.wav" 2>/dev/null)" 3 \
    >"$work/session.log" 2>&1 || sound_status=$?
stop_recording
loudest=$(loudest_heard)
if [ "$sound_status" -ne 0 ]; then
    fail "sound: sound_effects_check.exe ended with status $sound_status"
    session_output
elif [ "$loudest" -lt 8000 ]; then
    fail "sound: the sound server heard nothing (loudest sample $loudest of 32767)"
else
    pass "sound: the played sound reached the sound server (loudest sample $loudest of 32767)"
fi

echo "== /p 1234: ends at once, no window (at ${SECONDS} s)"
# Every top-level window that is mapped shows up in the root's substructure events (written line
# by line, so each is in the log as it happens). A window of our own (a second xev) marks a point
# in the event stream: once its map is in the log, so is every map before it.
stdbuf -oL xev -root -event substructure >"$work/xev.log" 2>&1 &
listener=$!
maps() {
    grep -c MapNotify "$work/xev.log" || true
}
# Maps a marker window and waits until the log holds more than $1 maps; false after the bound.
# With "retry", maps a new marker each second, for the start, when the listener may not yet be
# listening and a marker's map may be lost; later exactly one marker is mapped, so the count
# after it is the count before plus the program's maps plus one.
mark_events() {
    local before=$1 retry=${2:-}
    local tries=$((wine_window_seconds * 10)) marker=""
    while [ "$tries" -gt 0 ]; do
        if [ -z "$marker" ] || { [ -n "$retry" ] && [ $((tries % 10)) -eq 0 ]; }; then
            [ -n "$marker" ] && { kill "$marker" 2>/dev/null || true; }
            xev -geometry 1x1+0+0 >/dev/null 2>&1 &
            marker=$!
        fi
        [ "$(maps)" -gt "$before" ] && break
        sleep 0.1
        tries=$((tries - 1))
    done
    kill "$marker" 2>/dev/null || true
    wait "$marker" 2>/dev/null || true
    [ "$(maps)" -gt "$before" ]
}
if ! mark_events 0 retry; then
    fail "/p: the listener for windows (xev) saw nothing"
else
    for arguments in "/p 1234" "-L 1234"; do
        maps_before=$(maps)
        read -r -a words <<<"$arguments"
        start_session "${words[@]}"
        wait_for_exit "$session"
        mark_events "$maps_before" || true
        # The marker's own map is the one expected.
        appeared=$(($(maps) - maps_before - 1))
        if [ "$status" -ne 0 ]; then
            fail "$arguments: exit status $status"
            session_output
        elif [ "$appeared" -ne 0 ]; then
            fail "$arguments: $appeared windows appeared"
        else
            pass "$arguments: ended with status 0, no window"
        fi
    done
fi
kill "$listener" 2>/dev/null || true
wait "$listener" 2>/dev/null || true

echo "== /a: the password box (at ${SECONDS} s)"
start_session /a
# The caption is the program title: the file's name without its extension, the first character
# as it is (kugidama.scr gives "kugidama").
window=$(wait_for_window kugidama)
if [ -z "$window" ]; then
    fail "/a: no box titled \"kugidama\" appeared"
    session_output
else
    if matches_reference "$window" password-box.png; then
        pass "/a: the box shows the message"
    else
        fail "/a: the box does not look like its reference picture"
    fi
    xdotool key Return
    wait_for_exit "$session"
    if [ "$status" -eq 0 ]; then
        pass "/a: OK ends the program"
    else
        fail "/a: exit status $status after OK"
        session_output
    fi
fi

dialog_title="くぎだまホール Ver. 1.3.1"
# The client area is 472 x 349; wine's dialog frame adds 3 pixels on every side and its caption
# 19 more at the top.
dialog_size="478x374"

echo "== /c: the settings dialog (at ${SECONDS} s)"
start_session /c
window=$(wait_for_window "$dialog_title")
if [ -z "$window" ]; then
    fail "/c: no settings dialog appeared"
    session_output
else
    size=$(window_size "$window")
    if [ "$size" = "$dialog_size" ]; then
        pass "/c: the dialog is $size with its frame (client 472 x 349)"
    else
        fail "/c: the dialog is $size, not $dialog_size"
    fi
    # It opens on the version page; the notebook has the keyboard, and Left turns to the page
    # before.
    for page in 4 3 2 1 0; do
        if [ "$page" -ne 4 ]; then
            xdotool key Left
        fi
        if matches_reference "$window" "settings-page-$page.png"; then
            pass "/c: page $page looks as it should"
        else
            fail "/c: page $page does not look like its reference picture"
        fi
    done
    # Places in the client area, on the screen: wine's frame is 3 pixels wide with a caption of 19.
    read -r left top < <(xdotool getwindowgeometry "$window" |
        sed -n 's/^ *Position: \([0-9]*\),\([0-9]*\).*/\1 \2/p')
    client_x=$((left + 3))
    client_y=$((top + 22))
    # A double click on the program icon of the version page (32 x 32 at 40,40 on the page, whose
    # body starts at 9,33 in the client area) uncovers type X on the machine-type page (スペック).
    xdotool key Right Right Right Right
    xdotool mousemove $((client_x + 9 + 40 + 16)) $((client_y + 33 + 40 + 16))
    xdotool click --repeat 2 --delay 80 1
    xdotool mousemove 0 0
    xdotool key Left Left Left
    if matches_reference "$window" settings-page-1-type-x.png; then
        pass "/c: a double click on the icon uncovers type X"
    else
        fail "/c: type X did not turn up after a double click on the icon"
    fi
    # All four exit methods off (check boxes at 40,36 .. 40,108 on the exit-method page), then
    # ＯＫ from the version page: the error box, and once it is dismissed the exit-method page.
    xdotool key Right Right
    for box_top in 36 60 84 108; do
        xdotool mousemove $((client_x + 9 + 40 + 8)) $((client_y + 33 + box_top + 10)) click 1
    done
    # The version page's tab, at the right end of the row of tabs.
    xdotool mousemove $((client_x + 300)) $((client_y + 20)) click 1
    xdotool mousemove 0 0
    xdotool key Return
    box=$(wait_for_window kugidama)
    if [ -z "$box" ]; then
        fail "/c: no error box when no exit method is chosen"
    else
        if matches_reference "$box" no-exit-method-box.png; then
            pass "/c: ＯＫ without an exit method shows the error box"
        else
            fail "/c: the error box does not look like its reference picture"
        fi
        xdotool key Return
        if matches_reference "$window" settings-page-3-no-exit-method.png; then
            pass "/c: after the error box the exit-method page comes up"
        else
            fail "/c: the exit-method page did not come up after the error box"
        fi
    fi
    # ｷｬﾝｾﾙ, 69 x 25 at 200,316.
    xdotool mousemove $((client_x + 200 + 34)) $((client_y + 316 + 12)) click 1
    xdotool mousemove 0 0
    wait_for_exit "$session"
    if [ "$status" -ne 0 ]; then
        fail "/c: exit status $status after ｷｬﾝｾﾙ"
        session_output
    elif [ -e "$work/data/KUGIDAMA.INI" ]; then
        fail "/c: ｷｬﾝｾﾙ wrote the settings file"
    else
        pass "/c: ｷｬﾝｾﾙ ends the program without saving"
    fi
fi

echo "== no argument: the settings dialog, saved with 更新(A) and ＯＫ (at ${SECONDS} s)"
# With a reach sound in the data folder, the sound option is offered.
: >"$work/data/KUGIDAMA_REACH.WAV"
start_session
window=$(wait_for_window "$dialog_title")
settings_file=$work/data/KUGIDAMA.INI
if [ -z "$window" ]; then
    fail "no argument: no settings dialog appeared"
    session_output
else
    # The dialog is shown before its notebook takes the keyboard; once the version page is drawn,
    # the keys reach the notebook.
    matches_reference "$window" settings-page-4.png || true
    xdotool key Left Left
    if matches_reference "$window" settings-page-2-reach-sound.png; then
        pass "no argument: a reach sound file in the data folder offers the sound option"
    else
        fail "no argument: the sound option does not follow the sound file in the data folder"
    fi
    # Esc is answered by no button; Alt+A presses 更新(A), which saves and leaves the dialog open.
    # The keys are handled in order, so once the file is there, Esc has had its turn.
    xdotool key Escape
    xdotool key alt+a
    for _ in $(seq $((wine_window_seconds * 10))); do
        [ -s "$settings_file" ] && break
        sleep 0.1
    done
    if ! grep -q '^\[KUGIDAMA-CONFIG\]' "$settings_file" 2>/dev/null; then
        fail "no argument: 更新(A) wrote no settings file"
    elif ! xdotool getwindowname "$window" >/dev/null 2>&1; then
        fail "no argument: Esc or 更新(A) closed the dialog"
    else
        pass "no argument: Esc leaves the dialog open, 更新(A) saves and stays"
    fi
    rm -f "$settings_file"
    # Enter presses the default button, ＯＫ.
    xdotool key Return
    wait_for_exit "$session"
    if [ "$status" -ne 0 ]; then
        fail "no argument: exit status $status after ＯＫ"
        session_output
    elif ! grep -q '^\[KUGIDAMA-CONFIG\]' "$settings_file" 2>/dev/null; then
        fail "no argument: ＯＫ wrote no settings file"
    else
        pass "no argument: ＯＫ saves the settings and ends the program"
    fi
fi
rm -f "$work/data/KUGIDAMA_REACH.WAV"

# The saver's settings for a session: the exit methods on (1) or off (0) in the order mousemove,
# mouseclick, mousedouble, keydown, checklist, then the theme; the information panel on, so the
# close writes the settings file. The day's files of earlier sessions go.
write_saver_settings() {
    rm -f "$work/data/KUGIDAMA.INI" "$work/data/KUGIDAMA.DAT"
    printf '[KUGIDAMA-CONFIG]\r\ndigital=%s\r\nspeck=1\r\ncolor=1\r\ndispinf=1\r\n' "$6" \
        >"$work/data/KUGIDAMA.INI"
    printf '[KUGIDAMA-END]\r\nmousemove=%s\r\nmouseclick=%s\r\nmousedouble=%s\r\nkeydown=%s\r\n' \
        "$1" "$2" "$3" "$4" >>"$work/data/KUGIDAMA.INI"
    printf 'checklist=%s\r\n' "$5" >>"$work/data/KUGIDAMA.INI"
}

# Waits until the screen equals, pixel for pixel, the core's composition of some tick from $1 on
# (kugidama-saver-screen, with the same seed, screen and data folder), and prints the tool's
# "tick K display X,Y"; nothing after the bound, when the last screenshot and the nearest
# composition are kept under $failures as $2-screen.png and $2-nearest.png.
matching_tick() {
    local not_before=$1 name=$2 tries=$((wine_window_seconds * 2)) found=""
    while [ "$tries" -gt 0 ]; do
        import -window root -depth 8 "rgb:$work/shot.rgb" 2>/dev/null || true
        if found=$(KUGIDAMA_DIR="$work/data" "$screen_tool" --seed "$saver_seed" \
            --screen 1280x1024 --pictures "$work/pictures" --ticks 30000 \
            --not-before "$not_before" --find "$work/shot.rgb" --closest "$work/nearest.ppm"); then
            echo "$found"
            return 0
        fi
        sleep 0.5
        tries=$((tries - 1))
    done
    mkdir -p "$failures"
    convert -size 1280x1024 -depth 8 "rgb:$work/shot.rgb" "$failures/$name-screen.png" || true
    convert "$work/nearest.ppm" "$failures/$name-nearest.png" 2>/dev/null || true
    echo "    $name: $found; the screenshot and the nearest composition are in" \
        "${failures#"$PWD"/}/" >&2
    return 1
}

# Whether the session still runs after a moment for the input before to be handled.
still_running() {
    sleep 1
    kill -0 "$session" 2>/dev/null
}

echo "== /s: the saver's screen, tick for tick as the core composes it (at ${SECONDS} s)"
# The core's composition of the whole screen, from the same pictures as raw RGB.
scripts/build.sh build-core-linux -DKUGIDAMA_CORE_ONLY=ON -DKUGIDAMA_WERROR=ON \
    -DKUGIDAMA_BUILD_TESTS=OFF >/dev/null
screen_tool=$PWD/build-core-linux/kugidama-saver-screen
mkdir -p "$work/pictures"
for picture in reel_strip_theme1 reel_strip_theme2 reel_strip_theme3 digit_strip_red \
    digit_strip_green digit_strip_yellow; do
    convert "art/rendered/$picture.png" -depth 8 "rgb:$work/pictures/$picture.rgb"
done
saver_seed=20261216
export KUGIDAMA_SEED=$saver_seed
export KUGIDAMA_FRAME_LOG='C:\frames.log'
frame_log=$WINEPREFIX/drive_c/frames.log
write_saver_settings 1 1 1 1 0 1
start_session /s
window=$(wait_for_window SSaver)
if [ -z "$window" ]; then
    fail "/s: no saver window appeared"
    session_output
else
    geometry=$(xdotool getwindowgeometry "$window" | tr -s ' \n' ' ')
    if [[ "$geometry" == *"Position: 0,0 "*"Geometry: 1280x1024"* ]]; then
        pass "/s: the window covers the screen"
    else
        fail "/s: the window is not the whole screen:$geometry"
    fi
    # The pointer rests in its corner, over the information panel or beside it, all along.
    if first=$(matching_tick 0 display-first); then
        pass "/s: the screen is the core's composition of $first"
        first_tick=$(echo "$first" | cut -d' ' -f2)
        first_place=$(echo "$first" | cut -d' ' -f4)
        # Later, at another place: the whole screen equals the composition again, so the display
        # drifted and left nothing behind.
        later=""
        for _ in $(seq 20); do
            later=$(matching_tick $((first_tick + 1)) display-later) || break
            [ "$(echo "$later" | cut -d' ' -f4)" != "$first_place" ] && break
        done
        if [ -n "$later" ] && [ "$(echo "$later" | cut -d' ' -f4)" != "$first_place" ]; then
            pass "/s: drifted from $first_place to $(echo "$later" | cut -d' ' -f4) at" \
                "$(echo "$later" | cut -d' ' -f1,2), black all around, no trail"
        else
            fail "/s: no later screen shows the display drifted from $first_place"
        fi
    else
        fail "/s: the screen is no composition of the core's"
    fi
    if kill -0 "$session" 2>/dev/null; then
        pass "/s: a resting pointer leaves the saver running"
    else
        fail "/s: the saver ended while the pointer rested"
    fi
    xdotool key x
    wait_for_exit "$session"
    if [ "$status" -ne 0 ]; then
        fail "/s: exit status $status after a key"
        session_output
    elif ! grep -q '^\[KUGIDAMA-FEVER\]' "$work/data/KUGIDAMA.INI" ||
        ! grep -q '^date=.' "$work/data/KUGIDAMA.INI" || [ ! -e "$work/data/KUGIDAMA.DAT" ]; then
        # The settings written before the run have no counters and no day.
        fail "/s: the close did not write the day's counters and list"
        sed 's/^/    /' "$work/data/KUGIDAMA.INI"
    else
        pass "/s: a key ends it; the close wrote the day's counters (day" \
            "$(sed -n 's/^date=//p' "$work/data/KUGIDAMA.INI" | tr -d '\r')) and its big-hit list"
    fi
    # The ticks' spacing, for the record; no bound on it here.
    if [ -s "$frame_log" ]; then
        awk '$1 == "tick" { if (p) { d = ($2 - p) / 1000; n++; s += d; ss += d * d;
                 if (d > most) most = d } p = $2 }
             END { if (n) { m = s / n; printf "    tick spacing: %d ticks, mean %.2f ms, " \
                 "deviation %.2f ms, longest %.1f ms\n", n, m, sqrt(ss / n - m * m), most } }' \
            "$frame_log"
    else
        fail "/s: no frame log at KUGIDAMA_FRAME_LOG"
    fi
fi
unset KUGIDAMA_FRAME_LOG

echo "== /s: the ways to end it, each alone (at ${SECONDS} s)"
# Each session turns on one exit method and tries the other inputs first, which must leave it
# running, then that one, which must end it. Its screen must be the core's too, each theme's once.
# name          on: move click double key checklist  theme  must not end it          ends it
saver_exits=(
    "move               1    0     0      0   0          2      click key                moves"
    "click              0    1     0      0   0          3      moves key                click"
    "double-click       0    0     1      0   0          1      moves click key          double-click"
    "key                0    0     0      1   0          2      moves click double-click key"
)
# The pointer rests below the middle until the moves take it round the screen, away from the list
# panel's place and the information panel; clicks come where it rests.
input_action() {
    case $1 in
    moves) for place in "200 900" "1100 900" "1100 300" "200 300" "200 900"; do
        read -r x y <<<"$place"
        xdotool mousemove "$x" "$y"
        sleep 0.1
    done ;;
    click) xdotool click 1 ;;
    double-click) xdotool click --repeat 2 --delay 80 1 ;;
    key) xdotool key x ;;
    esac
}
for case_line in "${saver_exits[@]}"; do
    read -r name m c d k l theme rest <<<"$case_line"
    read -r -a words <<<"$rest"
    ending=${words[-1]}
    unset 'words[-1]'
    write_saver_settings "$m" "$c" "$d" "$k" "$l" "$theme"
    xdotool mousemove 640 1000
    start_session /s
    if [ -z "$(wait_for_window SSaver)" ]; then
        fail "/s $name: no saver window appeared"
        session_output
        continue
    fi
    if shown=$(matching_tick 0 "exit-$name"); then
        pass "/s $name: theme $theme, the screen is the core's composition of $shown"
    else
        fail "/s $name: theme $theme, the screen is no composition of the core's"
    fi
    kept=true
    for action in "${words[@]}"; do
        input_action "$action"
        if ! still_running; then
            fail "/s $name: $action ended the saver"
            kept=false
            break
        fi
    done
    $kept && [ ${#words[@]} -gt 0 ] && pass "/s $name: ${words[*]} leave it running"
    if $kept; then
        input_action "$ending"
        wait_for_exit "$session"
        if [ "$status" -eq 0 ]; then
            pass "/s $name: ended by the $ending"
        else
            fail "/s $name: exit status $status after the $ending"
            session_output
        fi
    else
        wineserver -k >/dev/null 2>&1 || true
        wait "$session" 2>/dev/null || true
    fi
done
xdotool mousemove 0 0

echo "== /s with the checklist: the list panel instead of the end (at ${SECONDS} s)"
# The panel, 357 x 253, stands in the middle of the screen; it is light all over but for its
# list, where the display is dark.
panel_shown() {
    local tries=$((wine_window_seconds * 2)) light
    while [ "$tries" -gt 0 ]; do
        light=$(import -window root -crop 357x253+461+385 +repage -format '%[fx:mean>0.5]' \
            info: 2>/dev/null || true)
        [ "$light" = 1 ] && return 0
        sleep 0.5
        tries=$((tries - 1))
    done
    return 1
}
write_saver_settings 0 0 0 1 1 3
start_session /s
if [ -z "$(wait_for_window SSaver)" ]; then
    fail "/s checklist: no saver window appeared"
    session_output
elif ! shown=$(matching_tick 0 checklist-start); then
    fail "/s checklist: the screen is no composition of the core's"
else
    xdotool key x
    if ! panel_shown; then
        fail "/s checklist: a key did not open the list panel"
    elif ! still_running; then
        fail "/s checklist: a key ended the saver"
    else
        pass "/s checklist: a key opens the list panel instead of ending the saver"
        # 継続(C): the panel goes, and with it every trace of it; the run goes on.
        xdotool key alt+c
        if after=$(matching_tick 1 checklist-go-on) && kill -0 "$session" 2>/dev/null; then
            pass "/s checklist: 継続 hides the panel, the screen is the core's $after"
        else
            fail "/s checklist: after 継続 the screen is no composition of the core's"
        fi
        # Once more, then Enter: the keyboard is on 終了, which ends the saver.
        xdotool key x
        if panel_shown; then
            xdotool key Return
            wait_for_exit "$session"
            if [ "$status" -eq 0 ]; then
                pass "/s checklist: the panel opens again; Enter presses 終了, which ends it"
            else
                fail "/s checklist: exit status $status after Enter on the panel"
                session_output
            fi
        else
            fail "/s checklist: a key after 継続 did not open the panel again"
        fi
    fi
fi
if kill -0 "$session" 2>/dev/null; then
    wineserver -k >/dev/null 2>&1 || true
    wait "$session" 2>/dev/null || true
fi
unset KUGIDAMA_SEED

echo "== /s with sound: a big hit's sound on the test sound server (at ${SECONDS} s)"
# Seed 129 draws a big hit on the first spin, about 17 s after the start. Only the big-hit sound's
# file is there, so the reach before it stays silent and whatever the sink hears is the big hit's.
rm -f "$work/data/KUGIDAMA.INI" "$work/data/KUGIDAMA.DAT"
printf '[KUGIDAMA-CONFIG]\r\ndigital=2\r\nspeck=9\r\nsound=1\r\nsoundreach=1\r\nsoundfever=1\r\n' \
    >"$work/data/KUGIDAMA.INI"
cp "$work/tone.wav" "$work/data/KUGIDAMA_FEVER.WAV"
start_recording
KUGIDAMA_SEED=129 start_session /s
if [ -z "$(wait_for_window SSaver)" ]; then
    fail "/s sound: no saver window appeared"
    session_output
else
    heard=0
    for _ in $(seq $((wine_window_seconds * 2))); do
        heard=$(loudest_heard)
        [ "$heard" -ge 8000 ] && break
        sleep 0.5
    done
    xdotool key a
    wait_for_exit "$session"
    if [ "$heard" -lt 8000 ]; then
        fail "/s sound: no big-hit sound reached the sound server (loudest sample $heard)"
        session_output
    elif [ "$status" -ne 0 ]; then
        fail "/s sound: exit status $status after a key"
        session_output
    elif [ "$(grep -c . "$work/data/KUGIDAMA.DAT" 2>/dev/null || echo 0)" -lt 1 ]; then
        fail "/s sound: a sound was heard but no big hit was listed"
    else
        pass "/s sound: the big hit's sound reached the sound server (loudest sample $heard)"
    fi
fi
stop_recording
rm -f "$work/data/KUGIDAMA_FEVER.WAV"

echo "== /c without KUGIDAMA_DIR: the settings carried over from the Windows directory (at ${SECONDS} s)"
# An earlier version's settings file in the Windows directory, and no data folder yet.
windows_folder=$(winepath -u 'C:\windows' 2>/dev/null)
appdata=$(wine cmd /c echo %APPDATA% 2>/dev/null | tr -d '\r' | tail -n 1)
carried=$(winepath -u "$appdata\kugidama\KUGIDAMA.INI" 2>/dev/null)
printf '[KUGIDAMA-CONFIG]\r\nspeck=4\r\n' >"$windows_folder/KUGIDAMA.INI"
rm -rf "$(dirname "$carried")"
(
    unset KUGIDAMA_DIR
    wine "$program" /c >"$work/session.log" 2>&1
) &
session=$!
window=$(wait_for_window "$dialog_title")
if [ -z "$window" ]; then
    fail "carry-over: no settings dialog appeared"
    session_output
else
    if ! cmp -s "$windows_folder/KUGIDAMA.INI" "$carried"; then
        fail "carry-over: $carried is not a copy of the Windows directory's KUGIDAMA.INI"
    elif ! grep -q '^speck=4' "$windows_folder/KUGIDAMA.INI"; then
        fail "carry-over: the Windows directory's KUGIDAMA.INI changed"
    else
        pass "carry-over: KUGIDAMA.INI copied into the data folder, the original kept"
    fi
    # ｷｬﾝｾﾙ, 69 x 25 at 200,316 of the client area.
    read -r left top < <(xdotool getwindowgeometry "$window" |
        sed -n 's/^ *Position: \([0-9]*\),\([0-9]*\).*/\1 \2/p')
    xdotool mousemove $((left + 3 + 200 + 34)) $((top + 22 + 316 + 12)) click 1
    xdotool mousemove 0 0
    wait_for_exit "$session"
    if [ "$status" -ne 0 ]; then
        fail "carry-over: exit status $status after ｷｬﾝｾﾙ"
        session_output
    fi
fi
rm -f "$windows_folder/KUGIDAMA.INI"

echo "== /c at 150 % and 200 %: the dialog grows with the system's scale (at ${SECONDS} s)"
# The dialog is laid out for 96 DPI and scales with the system's DPI, fonts and all; wine's frame
# grows with it. The pictures show that the texts stay whole and readable.
for scale in "144 714x558" "192 950x741"; do
    read -r dpi scaled_size <<<"$scale"
    wine reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d "$dpi" /f \
        >>"$work/wine-prefix.log" 2>&1
    start_session /c
    window=$(wait_for_window "$dialog_title")
    if [ -z "$window" ]; then
        fail "/c at $dpi DPI: no settings dialog appeared"
        session_output
        continue
    fi
    size=$(window_size "$window")
    if [ "$size" != "$scaled_size" ]; then
        fail "/c at $dpi DPI: the dialog is $size, not $scaled_size"
    elif ! matches_reference "$window" "settings-page-4-dpi$dpi.png"; then
        fail "/c at $dpi DPI: the version page does not look like its reference picture"
    else
        pass "/c at $dpi DPI: the dialog is $size and looks as it should"
    fi
    wineserver -k >/dev/null 2>&1 || true
    wait "$session" 2>/dev/null || true
done
wine reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d 96 /f \
    >>"$work/wine-prefix.log" 2>&1

echo "windows: $passed passed, $failed failed ($SECONDS s)"
[ "$failed" -eq 0 ]
