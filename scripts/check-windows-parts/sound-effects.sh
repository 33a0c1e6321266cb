# A part of scripts/check-windows.sh: a sound played through the saver's sound effects
# (sound_effects_check.exe) reaches the test sound server.
# shellcheck shell=bash
# The driver and the helpers it sources define what is used here and use what is defined here.
# shellcheck disable=SC2034,SC2154

echo "== the saver's sounds on the test sound server (at ${SECONDS} s)"
# The tone is played while the sink's monitor is recorded.
make_tone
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

