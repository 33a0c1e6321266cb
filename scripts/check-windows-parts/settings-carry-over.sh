# A part of scripts/check-windows.sh: the settings dialog without KUGIDAMA_DIR. A settings file of
# an earlier version in the Windows directory is copied into %APPDATA%\kugidama and stays where
# it was.
# shellcheck shell=bash
# The driver and the helpers it sources define what is used here and use what is defined here.
# shellcheck disable=SC2034,SC2154

echo "== /c without KUGIDAMA_DIR: the settings carried over from the Windows directory (at ${SECONDS} s)"
# An earlier version's settings file in the Windows directory, and no data folder yet.
carried=$appdata_folder/kugidama/KUGIDAMA.INI
printf '[KUGIDAMA-CONFIG]\r\nspeck=4\r\n' >"$windows_folder/KUGIDAMA.INI"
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
    read -r client_x client_y < <(client_origin "$window")
    xdotool mousemove $((client_x + 200 + 34)) $((client_y + 316 + 12)) click 1
    xdotool mousemove 0 0
    wait_for_exit "$session"
    if [ "$status" -ne 0 ]; then
        fail "carry-over: exit status $status after ｷｬﾝｾﾙ"
        session_output
    fi
fi
