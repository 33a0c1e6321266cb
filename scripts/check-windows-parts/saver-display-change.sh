# A part of scripts/check-windows.sh: the saver (/s) through a display change. Xvfb keeps one
# resolution and wine follows no monitor that comes or goes on it while a program runs, so the
# change is made as a viewer's display settings make it, in wine's virtual desktop: the saver
# runs in a desktop of 1280 x 1024, display_change_check.exe sets it to 1024 x 768
# (ChangeDisplaySettingsEx, after which wine tells every window with WM_DISPLAYCHANGE). The saver
# window must then cover the new screen, and two later screenshots must each equal, pixel for
# pixel, the core's composition of a later tick of the run that took the new screen after the
# tick the frame log marks (kugidama-saver-screen --started-on --changed-after): it played on,
# the display within the new screen and nothing left of the old layout. A key ends it and the
# close writes the day's files.
# shellcheck shell=bash
# The driver and the helpers it sources define what is used here and use what is defined here.
# shellcheck disable=SC2034,SC2154

echo "== /s: a display change in the middle of the run (at ${SECONDS} s)"
prepare_saver_screen
saver_seed=20261217
export KUGIDAMA_SEED=$saver_seed
export KUGIDAMA_FRAME_LOG='C:\frames.log'
frame_log=$WINEPREFIX/drive_c/frames.log
write_saver_settings 0 0 0 1 0 2
desktop=kugidama-check
wine explorer "/desktop=$desktop,1280x1024" "$program" /s >"$work/session.log" 2>&1 &
session=$!
window=$(wait_for_window SSaver)
desktop_window=$(wait_for_window "$desktop - Wine desktop")
if [ -z "$window" ] || [ -z "$desktop_window" ]; then
    fail "display change: no saver window in a virtual desktop appeared"
    session_output
    end_session
    return 0
fi
# A few ticks on the first screen.
sleep 1
if ! wine explorer "/desktop=$desktop" build-windows/display_change_check.exe 1024 768 \
    >"$work/change.log" 2>&1; then
    fail "display change: wine refused 1024 x 768: $(wine_output "$work/change.log")"
    end_session
    return 0
fi
size=""
for _ in $(seq $((wine_window_seconds * 10))); do
    size=$(window_size "$window")
    [ "$size" = 1024x768 ] && break
    sleep 0.1
done
if [ "$size" = 1024x768 ]; then
    pass "display change: the saver window covers the new screen, 1024 x 768"
else
    fail "display change: the saver window is $size after the change to 1024 x 768"
fi
# Two looks at the new screen, a second apart.
for look in 1 2; do
    sleep 1
    import -window "$desktop_window" -depth 8 "rgb:$work/changed-$look.rgb" 2>/dev/null || true
done
if kill -0 "$session" 2>/dev/null; then
    pass "display change: the saver runs on"
else
    fail "display change: the saver ended with the change"
    session_output
fi
xdotool key x
wait_for_exit "$session"
if [ "$status" -ne 0 ]; then
    fail "display change: exit status $status after a key"
    session_output
elif ! grep -q '^date=.' "$work/data/KUGIDAMA.INI" || [ ! -e "$work/data/KUGIDAMA.DAT" ]; then
    fail "display change: the close did not write the day's files"
else
    pass "display change: a key ends it and the close writes the day's files"
fi
end_session
# The game ticks before the run took the new screen.
changed_after=$(awk '$1 == "screen" { print n; exit } $1 == "tick" { n++ }' "$frame_log" \
    2>/dev/null || true)
if [ -z "$changed_after" ]; then
    fail "display change: the frame log marks no new screen"
    return 0
fi
last_tick=$changed_after
for look in 1 2; do
    if found=$(KUGIDAMA_DIR="$work/data" "$screen_tool" --seed "$saver_seed" --screen 1024x768 \
        --started-on 1280x1024 --changed-after "$changed_after" --pictures "$work/pictures" \
        --ticks 30000 --not-before $((last_tick + 1)) --find "$work/changed-$look.rgb" \
        --closest "$work/nearest.ppm"); then
        read -r _ tick _ place <<<"$found"
        left=${place%,*}
        top=${place#*,}
        if [ $((left + 480)) -le 1024 ] && [ $((top + 184)) -le 768 ] && [ "$left" -ge 0 ] &&
            [ "$top" -ge 0 ]; then
            pass "display change: look $look is the core's tick $tick on the new screen" \
                "(taken after tick $changed_after), the display at $place within it"
        else
            fail "display change: look $look shows the display at $place, beyond 1024 x 768"
        fi
        last_tick=$tick
    else
        mkdir -p "$failures"
        convert -size 1024x768 -depth 8 "rgb:$work/changed-$look.rgb" \
            "$failures/display-change-$look-screen.png" || true
        convert "$work/nearest.ppm" "$failures/display-change-$look-nearest.png" 2>/dev/null ||
            true
        fail "display change: look $look is no composition of the run on the new screen" \
            "($found); the screenshot is in ${failures#"$PWD"/}/"
    fi
done
