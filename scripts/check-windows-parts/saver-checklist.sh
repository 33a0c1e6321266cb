# A part of scripts/check-windows.sh: the saver with the checklist on. A key opens the list panel
# instead of ending the saver, 継続 (Alt+C) hides it without a trace, a key opens it again and
# Enter presses 終了, which ends the saver.
# shellcheck shell=bash
# The driver and the helpers it sources define what is used here and use what is defined here.
# shellcheck disable=SC2034,SC2154

echo "== /s with the checklist: the list panel instead of the end (at ${SECONDS} s)"
prepare_saver_screen
saver_seed=20261216
export KUGIDAMA_SEED=$saver_seed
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
    end_session
fi
