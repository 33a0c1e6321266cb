# A part of scripts/check-windows.sh: the saver (/s) ends when another program comes over it and
# takes the keyboard (wine's Notepad here), as Windows screen savers do on losing the activation:
# with every exit method off, so nothing else could end it, and its close writes the day's files.
# The time from Notepad's window to the saver's end is printed. It stays while its own error box
# is open (a sound file it cannot open) and while its list panel is open, where the viewer reads.
# shellcheck shell=bash
# The driver and the helpers it sources define what is used here and use what is defined here.
# shellcheck disable=SC2034,SC2154

# Starts Notepad and waits for its window; false after the bound.
start_other_program() {
    wine notepad >"$work/notepad.log" 2>&1 &
    timeout "$wine_window_seconds" xdotool search --sync --onlyvisible --name 'Notepad$' \
        >/dev/null 2>&1
}

echo "== /s: another program takes the keyboard (at ${SECONDS} s)"
write_saver_settings 0 0 0 0 0 1
start_session /s
if [ -z "$(wait_for_window SSaver)" ]; then
    fail "activation: no saver window appeared"
    session_output
else
    # The saver is up and playing before the other program comes.
    sleep 1
    if ! start_other_program; then
        fail "activation: Notepad's window did not appear"
    else
        shown_at=$(date +%s%N)
        for _ in $(seq $((wine_exit_seconds * 20))); do
            kill -0 "$session" 2>/dev/null || break
            sleep 0.05
        done
        ended_at=$(date +%s%N)
        wait_for_exit "$session"
        if [ "$status" -ne 0 ]; then
            fail "activation: the saver did not end when Notepad came (status $status)"
            session_output
        elif ! grep -q '^\[KUGIDAMA-FEVER\]' "$work/data/KUGIDAMA.INI" ||
            ! grep -q '^date=.' "$work/data/KUGIDAMA.INI" || [ ! -e "$work/data/KUGIDAMA.DAT" ]; then
            fail "activation: the saver ended but did not write the day's files"
        else
            pass "activation: the saver ended $(((ended_at - shown_at) / 1000000)) ms after" \
                "Notepad's window came, and wrote the day's counters and list"
        fi
    fi
fi
end_session

echo "== /s: another program while the saver's error box is open (at ${SECONDS} s)"
rm -f "$work/data/KUGIDAMA.INI" "$work/data/KUGIDAMA.DAT"
printf '[KUGIDAMA-CONFIG]\r\ndigital=2\r\nsound=1\r\nsoundreach=1\r\nsoundfever=1\r\n' \
    >"$work/data/KUGIDAMA.INI"
echo "not a wave" >"$work/data/KUGIDAMA_REACH.WAV"
start_session /s
if [ -z "$(wait_for_window kugidama)" ]; then
    fail "activation: no error box for a sound file that is no wave"
    session_output
elif ! start_other_program; then
    fail "activation: Notepad's window did not appear over the error box"
elif sleep 2 && kill -0 "$session" 2>/dev/null && [ -n "$(wait_for_window kugidama)" ]; then
    pass "activation: the saver and its error box stay when another program comes"
else
    fail "activation: the saver or its error box went when another program came"
fi
end_session
rm -f "$work/data/KUGIDAMA_REACH.WAV"

echo "== /s: another program while the list panel is open (at ${SECONDS} s)"
write_saver_settings 0 0 0 1 1 3
start_session /s
if [ -z "$(wait_for_window SSaver)" ]; then
    fail "activation: no saver window appeared"
    session_output
else
    sleep 1
    xdotool key x
    # The panel, 357 x 253, in the middle of the screen, light but for its list.
    light=""
    for _ in $(seq $((wine_window_seconds * 2))); do
        light=$(import -window root -crop 357x253+461+385 +repage -format '%[fx:mean>0.5]' \
            info: 2>/dev/null || true)
        [ "$light" = 1 ] && break
        sleep 0.5
    done
    if [ "$light" != 1 ]; then
        fail "activation: a key did not open the list panel"
    elif ! start_other_program; then
        fail "activation: Notepad's window did not appear over the list panel"
    elif still_running && still_running; then
        pass "activation: the saver stays while its list panel is open"
    else
        fail "activation: the saver ended while its list panel was open"
    fi
fi
end_session
