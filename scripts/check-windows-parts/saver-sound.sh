# A part of scripts/check-windows.sh: the saver with the sounds on and only the big-hit sound's
# file there: seed 129's first big hit is heard on the test sound server's null sink.
# shellcheck shell=bash
# The driver and the helpers it sources define what is used here and use what is defined here.
# shellcheck disable=SC2034,SC2154

make_tone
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
