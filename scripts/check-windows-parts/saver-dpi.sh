# A part of scripts/check-windows.sh: the saver at 150 % and 200 % (wine's LogPixels 144 and 192).
# The pictures show in whole multiples, both scales twice as large (the multiple nearest the
# scale, a half going up): the whole screen equals, pixel for pixel, the core's composition of a
# tick on a layout of 640 x 512 with each pixel a square of four (kugidama-saver-screen --scale 2),
# information panel included. The list panel grows with the DPI itself, font and controls: in a
# window of its own (hit_list_panel_check.exe) it looks like its reference picture
# (hit-list-panel-dpi144.png, -dpi192.png), and in the saver a key opens it at its size in the
# middle of the screen, where Enter presses 終了.
# shellcheck shell=bash
# The driver and the helpers it sources define what is used here and use what is defined here.
# shellcheck disable=SC2034,SC2154

prepare_saver_screen
saver_seed=20261218
# DPI, the list panel's place on the screen (its size by the DPI at the middle of the layout, in
# whole squares of two).
for scale_case in "144 536x380+372+322" "192 714x506+282+258"; do
    read -r dpi panel_place <<<"$scale_case"
    echo "== the saver at $dpi DPI (at ${SECONDS} s)"
    wine reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d "$dpi" /f \
        >>"$work/wine-prefix.log" 2>&1

    wine build-windows/hit_list_panel_check.exe >"$work/session.log" 2>&1 &
    session=$!
    window=$(wait_for_window "hit list panel check: ready")
    if [ -z "$window" ]; then
        fail "$dpi DPI: no list panel window"
        session_output
    elif matches_reference "$window" "hit-list-panel-dpi$dpi.png"; then
        pass "$dpi DPI: the list panel looks as it should ($(window_size "$window") window)"
    else
        fail "$dpi DPI: the list panel does not look like its reference picture"
    fi
    end_session

    write_saver_settings 0 0 0 1 1 1
    KUGIDAMA_SEED=$saver_seed start_session /s
    if [ -z "$(wait_for_window SSaver)" ]; then
        fail "$dpi DPI: no saver window appeared"
        session_output
        end_session
        continue
    fi
    found=""
    matched=false
    for _ in $(seq $((wine_window_seconds * 2))); do
        import -window root -depth 8 "rgb:$work/shot.rgb" 2>/dev/null || true
        if found=$(KUGIDAMA_DIR="$work/data" "$screen_tool" --seed "$saver_seed" \
            --screen 1280x1024 --scale 2 --pictures "$work/pictures" --ticks 30000 \
            --find "$work/shot.rgb" --closest "$work/nearest.ppm"); then
            matched=true
            break
        fi
        sleep 0.5
    done
    if $matched; then
        pass "$dpi DPI: the screen is the core's composition of $found, twice as large"
    else
        mkdir -p "$failures"
        convert -size 1280x1024 -depth 8 "rgb:$work/shot.rgb" \
            "$failures/dpi$dpi-screen.png" || true
        convert "$work/nearest.ppm" "$failures/dpi$dpi-nearest.png" 2>/dev/null || true
        fail "$dpi DPI: the screen is no composition of the core's twice as large ($found);" \
            "the screenshot and the nearest composition are in ${failures#"$PWD"/}/"
        session_output
    fi
    xdotool key x
    light=""
    for _ in $(seq $((wine_window_seconds * 2))); do
        light=$(import -window root -crop "$panel_place" +repage -format '%[fx:mean>0.5]' \
            info: 2>/dev/null || true)
        [ "$light" = 1 ] && break
        sleep 0.5
    done
    if [ "$light" != 1 ]; then
        fail "$dpi DPI: a key did not open the list panel at ${panel_place%%+*}"
    else
        xdotool key Return
        wait_for_exit "$session"
        if [ "$status" -eq 0 ]; then
            pass "$dpi DPI: a key opens the list panel, ${panel_place%%+*} in the middle," \
                "and Enter ends the saver"
        else
            fail "$dpi DPI: exit status $status after Enter on the list panel"
            session_output
        fi
    fi
    end_session
done
