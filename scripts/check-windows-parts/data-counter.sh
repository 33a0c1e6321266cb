# A part of scripts/check-windows.sh: kugidama-data.exe, the data counter. For the kept data
# folder of the Linux tests (a month of type D, today's counters and big hits) its picture is the
# Linux program's, pixel for pixel; its window opens with the counter in it and closes; at 192 DPI
# the window shows the picture at twice its size, each pixel a 2 x 2 square.
# shellcheck shell=bash
# The driver and the helpers it sources define what is used here and use what is defined here.
# shellcheck disable=SC2034,SC2154

counter_program=$PWD/build-windows/kugidama-data.exe
counter_fixture=$PWD/tests/qt/data_counter/fixture
counter_reference=$PWD/tests/qt/data_counter/data_counter_reference.png

echo "== kugidama-data.exe --picture: the core's picture (at ${SECONDS} s)"
mkdir -p "$work/data"
cp "$counter_fixture"/KUGIDAMA_DAYS.CSV "$counter_fixture"/KUGIDAMA.INI \
    "$counter_fixture"/KUGIDAMA.DAT "$work/data/"
picture_path=$(winepath -w "$work/counter.bmp" 2>/dev/null)
wine "$counter_program" --picture "$picture_path" --today 2027-01-31 >"$work/session.log" 2>&1 &
session=$!
wait_for_exit "$session"
if [ "$status" -ne 0 ] || [ ! -f "$work/counter.bmp" ]; then
    fail "--picture: exit status $status, no picture"
    session_output
else
    differing=$(compare -metric AE "$work/counter.bmp" "$counter_reference" null: 2>&1 || true)
    if [ "$differing" = 0 ]; then
        pass "--picture: the picture is the Linux reference, pixel for pixel"
    else
        fail "--picture: $differing pixels differ from the Linux reference"
        mkdir -p "$failures"
        convert "$work/counter.bmp" "$failures/data-counter.png"
    fi
fi

echo "== kugidama-data.exe: the window (at ${SECONDS} s)"
wine "$counter_program" --today 2027-01-31 >"$work/session.log" 2>&1 &
session=$!
# By its class, the program's file name as wine gives it: the Japanese title is no Latin-1 text,
# which xdotool's search by name does not match.
window=$(timeout "$wine_window_seconds" xdotool search --sync --onlyvisible --classname \
    'kugidama-data' 2>/dev/null | head -n 1 || true)
if [ -n "$window" ] && [ "$(xdotool getwindowname "$window")" != "くぎだまホール データカウンター" ]; then
    fail "the window's title is \"$(xdotool getwindowname "$window")\""
fi
if [ -z "$window" ]; then
    fail "the window: none appeared"
    session_output
    end_session
else
    # Kept for a look: the closing note of a change shows it.
    import -window "$window" "$PWD/build-windows/data-counter-window.png" 2>/dev/null || true
    size=$(window_size "$window")
    width=${size%x*}
    height=${size#*x}
    if [ "${width:-0}" -ge 800 ] && [ "${height:-0}" -ge 548 ]; then
        pass "the window holds the whole picture (${width}x${height})"
    else
        fail "the window is ${width}x${height}, smaller than the picture"
    fi
    # No window manager: a click gives the window the keyboard, and Alt+F4 is the system's close.
    read -r left top < <(client_origin "$window")
    xdotool mousemove $((left + 400)) $((top + 270)) click 1
    sleep 0.5
    xdotool key alt+F4
    wait_for_exit "$session"
    if [ "$status" -eq 0 ]; then
        pass "the window closes and the program ends with status 0"
    else
        fail "the window's close: exit status $status"
        session_output
        end_session
    fi
fi

echo "== kugidama-data.exe at 200 %: the picture doubled, crisp (at ${SECONDS} s)"
wine reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d 192 /f \
    >>"$work/wine-prefix.log" 2>&1
wine "$counter_program" --today 2027-01-31 >"$work/session.log" 2>&1 &
session=$!
window=$(timeout "$wine_window_seconds" xdotool search --sync --onlyvisible --classname \
    'kugidama-data' 2>/dev/null | head -n 1 || true)
if [ -z "$window" ]; then
    fail "at 192 DPI: no window appeared"
    session_output
else
    sleep 1
    # The virtual screen holds only part of a window this large; what it shows of the client
    # area is compared with the same part of the reference doubled. The client area is where the
    # picture's black margin begins, inside wine's frame and caption (both grow with the DPI).
    import -window "$window" "$work/window-2x.png" 2>/dev/null || true
    black_at() {
        [ "$(convert "$work/window-2x.png" -crop "1x1+$1+$2" -format '%[hex:p{0,0}]' info: \
            2>/dev/null)" = 000000 ]
    }
    left=0
    while [ "$left" -lt 40 ] && ! black_at "$left" 300; do left=$((left + 1)); done
    top=0
    while [ "$top" -lt 80 ] && ! black_at $((left + 4)) "$top"; do top=$((top + 1)); done
    read -r width height < <(identify -format '%w %h\n' "$work/window-2x.png" 2>/dev/null ||
        echo "0 0")
    # Short of the right and bottom frame, and no more than the picture.
    shown_width=$((width - left - 16 < 1600 ? width - left - 16 : 1600))
    shown_height=$((height - top - 16 < 1096 ? height - top - 16 : 1096))
    shown="${shown_width}x${shown_height}"
    convert "$work/window-2x.png" -crop "$shown+$left+$top" +repage "$work/counter-2x.png" \
        2>/dev/null || true
    convert "$counter_reference" -scale 200% -crop "$shown+0+0" +repage "$work/reference-2x.png"
    differing=$(compare -metric AE "$work/counter-2x.png" "$work/reference-2x.png" null: 2>&1 ||
        true)
    if [ "$differing" = 0 ]; then
        pass "at 192 DPI: the window shows the reference at twice its size, pixel for pixel" \
            "(the ${shown} of it on the screen)"
    else
        fail "at 192 DPI: $differing pixels differ from the reference doubled"
        mkdir -p "$failures"
        cp "$work/counter-2x.png" "$failures/data-counter-2x.png"
    fi
fi
end_session
