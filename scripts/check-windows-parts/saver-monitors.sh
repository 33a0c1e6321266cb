# A part of scripts/check-windows.sh: the saver (/s) on two monitors, and what it does when told
# the display changed. The virtual display is split in two monitors of 640 x 1024 (xrandr
# --setmonitor; wine reads them through Xinerama, UseXRandR=N): the saver window covers the
# primary one and a black cover the other. Wine does not follow monitors that come or go while
# its programs run, so a monitor plugged in or out cannot be made here; instead every window is
# told that the display changed (display_change_check.exe --tell, the WM_DISPLAYCHANGE Windows
# sends then): the saver must cover the monitors anew, its old cover gone and a new one over the
# other monitor, both black but for the display on the primary one, and play on; a key ends it.
# shellcheck shell=bash
# The driver and the helpers it sources define what is used here and use what is defined here.
# shellcheck disable=SC2034,SC2154

# The windows titled SSaver that are shown, as "id WxH+X+Y" lines.
saver_windows() {
    local id geometry
    { xdotool search --onlyvisible --name '^SSaver$' 2>/dev/null || true; } | while read -r id; do
        geometry=$(xdotool getwindowgeometry "$id" 2>/dev/null | tr -s ' \n' ' ' |
            sed -n 's/.*Position: \([0-9]*\),\([0-9]*\) .*Geometry: \([0-9x]*\).*/\3+\1+\2/p')
        if [ -n "$geometry" ]; then echo "$id $geometry"; fi
    done | sort -k2
}
# Back to one monitor and wine's own choice, whatever happened in between.
one_monitor_again() {
    end_session
    xrandr --delmonitor kugidama-left >/dev/null 2>&1 || true
    xrandr --delmonitor kugidama-right >/dev/null 2>&1 || true
    wine reg delete 'HKCU\Software\Wine\X11 Driver' /v UseXRandR /f >>"$work/wine-prefix.log" 2>&1 ||
        true
}

echo "== /s on two monitors, told that the display changed (at ${SECONDS} s)"
# The parts after this one want the display whole, also when this one stops half-way (the part
# runs in a shell of its own, which this trap ends).
trap one_monitor_again EXIT
wine reg add 'HKCU\Software\Wine\X11 Driver' /v UseXRandR /d N /f >>"$work/wine-prefix.log" 2>&1
xrandr --setmonitor kugidama-left 640/169x1024/271+0+0 screen >/dev/null
xrandr --setmonitor kugidama-right 640/169x1024/271+640+0 none >/dev/null
write_saver_settings 0 0 0 1 0 1
start_session /s
before=""
for _ in $(seq $((wine_window_seconds * 10))); do
    before=$(saver_windows)
    [ "$(echo "$before" | grep -c .)" -ge 2 ] && break
    sleep 0.1
done
if [ "$(echo "$before" | cut -d' ' -f2 | tr '\n' ' ')" != "640x1024+0+0 640x1024+640+0 " ]; then
    fail "monitors: the saver and its cover are not one on each monitor:" \
        "$(echo "$before" | cut -d' ' -f2 | tr '\n' ' ')"
    session_output
    one_monitor_again
    return 0
fi
pass "monitors: the saver window on the primary monitor, a cover on the other"
old_cover=$(echo "$before" | awk '$2 == "640x1024+640+0" { print $1 }')
wine build-windows/display_change_check.exe --tell >"$work/change.log" 2>&1 || true
after=""
for _ in $(seq $((wine_window_seconds * 10))); do
    after=$(saver_windows)
    new_cover=$(echo "$after" | awk '$2 == "640x1024+640+0" { print $1 }')
    [ -n "$new_cover" ] && [ "$new_cover" != "$old_cover" ] &&
        [ "$(echo "$after" | grep -c .)" -eq 2 ] && break
    sleep 0.1
done
if [ "$(echo "$after" | cut -d' ' -f2 | tr '\n' ' ')" = "640x1024+0+0 640x1024+640+0 " ] &&
    [ "$new_cover" != "$old_cover" ]; then
    pass "monitors: told of a display change, it covers the other monitor anew (the old cover" \
        "gone) and keeps the primary one"
else
    fail "monitors: after the display change the saver's windows are" \
        "$(echo "$after" | tr '\n' ' ')(the old cover was $old_cover)"
fi
# The other monitor black, the primary one showing the display; and the display moves on.
sleep 1
right=$(import -window root -crop 640x1024+640+0 +repage -format '%[fx:maxima]' info: \
    2>/dev/null || true)
import -window root -crop 640x1024+0+0 +repage "$work/left-1.png" 2>/dev/null || true
sleep 1
import -window root -crop 640x1024+0+0 +repage "$work/left-2.png" 2>/dev/null || true
moved=$(compare -metric AE "$work/left-1.png" "$work/left-2.png" null: 2>&1 || true)
if [ "$right" != 0 ]; then
    fail "monitors: the other monitor is not black after the change (brightest $right)"
elif ! [[ $moved =~ ^[0-9]+$ ]] || [ "$moved" -eq 0 ] || ! kill -0 "$session" 2>/dev/null; then
    fail "monitors: the saver does not play on after the change ($moved pixels changed)"
else
    pass "monitors: the other monitor stays black and the saver plays on ($moved pixels" \
        "changed in a second)"
fi
xdotool key x
wait_for_exit "$session"
if [ "$status" -eq 0 ]; then
    pass "monitors: a key ends it"
else
    fail "monitors: exit status $status after a key"
    session_output
fi
one_monitor_again
