# A part of scripts/check-windows.sh: the run modes that draw nothing or only a box. /p 1234 and
# -L 1234 end at once, successfully, and no window appears; /a shows the password box with its
# message and the program title, and ends on OK.
# shellcheck shell=bash
# The driver and the helpers it sources define what is used here and use what is defined here.
# shellcheck disable=SC2034,SC2154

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
