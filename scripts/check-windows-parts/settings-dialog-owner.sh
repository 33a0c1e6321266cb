# A part of scripts/check-windows.sh: the settings dialog's owner. Started by a window as the
# Screen Saver Settings start it (dialog_owner_check.exe, "/c:<its handle>"), the dialog belongs
# to that window: it opens over its middle, stays above it when that window is raised, and the
# window takes no input until the dialog has closed, after which it does again. Without a
# window handle, the dialog stands in the middle of the screen.
# shellcheck shell=bash
# The driver and the helpers it sources define what is used here and use what is defined here.
# shellcheck disable=SC2034,SC2154

# The middle of window $1 on the screen, as "x y".
window_middle() {
    xdotool getwindowgeometry "$1" | tr -s ' \n' ' ' |
        sed -n 's/.*Position: \([0-9-]*\),\([0-9-]*\) .*Geometry: \([0-9]*\)x\([0-9]*\).*/\1 \2 \3 \4/p' |
        awk '{ print $1 + int($3 / 2), $2 + int($4 / 2) }'
}

# Presses ｷｬﾝｾﾙ (69 x 25 at 200,316 of the client area) of the dialog $1.
press_cancel() {
    local client_x client_y
    read -r client_x client_y < <(client_origin "$1")
    xdotool mousemove $((client_x + 200 + 34)) $((client_y + 316 + 12)) click 1
    xdotool mousemove 0 0
}

echo "== /c:<window>: the settings dialog belongs to the window that started it (at ${SECONDS} s)"
wine build-windows/dialog_owner_check.exe "$(winepath -w "$program" 2>/dev/null)" \
    >"$work/session.log" 2>&1 &
session=$!
window=$(wait_for_window "$dialog_title")
said() {
    tr -d '\r' <"$work/session.log" | sed -n "s/^$1: //p"
}
if [ -z "$window" ]; then
    fail "owner: no settings dialog appeared"
    session_output
else
    for _ in $(seq $((wine_window_seconds * 10))); do
        [ -n "$(said 'centre offset')" ] && break
        sleep 0.1
    done
    press_cancel "$window"
    wait_for_exit "$session"
    read -r dx dy <<<"$(said 'centre offset' | tr ',' ' ')"
    if [ "$status" -ne 0 ] || [ "$(said 'program status')" != 0 ]; then
        fail "owner: the check ended with status $status, the program with $(said 'program status')"
        session_output
    elif [ "$(said owned)" != 1 ]; then
        fail "owner: the dialog does not belong to the window that started it"
    elif [ "$(said 'owner enabled')" != 0 ] || [ "$(said 'owner enabled after')" != 1 ]; then
        fail "owner: the owner's input while the dialog stands: $(said 'owner enabled')," \
            "after it: $(said 'owner enabled after') (expected 0, then 1)"
    elif [ "$(said 'above owner')" != 1 ]; then
        fail "owner: the raised owner covers its dialog"
    elif [ -z "$dx" ] || [ "${dx#-}" -gt 1 ] || [ "${dy#-}" -gt 1 ]; then
        fail "owner: the dialog's middle is $dx,$dy from its owner's"
    else
        pass "owner: the dialog belongs to its window, over its middle and above it; the window" \
            "waits for it and takes input again after ｷｬﾝｾﾙ"
    fi
fi
end_session

echo "== /c: without a window, the dialog in the middle of the screen (at ${SECONDS} s)"
start_session /c
window=$(wait_for_window "$dialog_title")
if [ -z "$window" ]; then
    fail "no owner: no settings dialog appeared"
    session_output
else
    middle=$(window_middle "$window")
    read -r x y <<<"$middle"
    if [ $((x - 640)) -ge -1 ] && [ $((x - 640)) -le 1 ] && [ $((y - 512)) -ge -1 ] &&
        [ $((y - 512)) -le 1 ]; then
        pass "no owner: the dialog stands in the middle of the screen ($middle)"
    else
        fail "no owner: the dialog's middle is at $middle, not 640 512"
    fi
    press_cancel "$window"
    wait_for_exit "$session"
fi
end_session
