# A part of scripts/check-windows.sh: the saver (/s) with KUGIDAMA_SEED set. Its screen equals,
# pixel for pixel, the core's composition of a tick (kugidama-saver-screen), and later again with
# the display drifted and no trail; a resting pointer leaves it running; a key ends it and the
# close writes the day's files. The ticks' spacing from the frame log is printed.
# shellcheck shell=bash
# The driver and the helpers it sources define what is used here and use what is defined here.
# shellcheck disable=SC2034,SC2154

echo "== /s: the saver's screen, tick for tick as the core composes it (at ${SECONDS} s)"
prepare_saver_screen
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
