# Sourced by scripts/check-windows.sh after it has set up wine, the virtual display and the sound
# server: what the parts in scripts/check-windows-parts/ share to start the program, look at its
# windows and listen to it. Uses the driver's $work (the check's temporary folder, with the data
# folder in $work/data), $program, $references, $failures and $new_references.
# shellcheck shell=bash
# The driver and the helpers it sources define what is used here and use what is defined here.
# shellcheck disable=SC2034,SC2154

dialog_title="くぎだまホール Ver. 1.3.1"
# The client area is 472 x 349; wine's dialog frame adds 3 pixels on every side and its caption
# 19 more at the top.
dialog_size="478x374"

# Starts the program in the background with the given arguments; its pid is in $session.
start_session() {
    wine "$program" "$@" >"$work/session.log" 2>&1 &
    session=$!
}

# Shows what the session said, when it ended otherwise than expected.
session_output() {
    wine_output "$work/session.log" | sed 's/^/    /'
}

# Ends the session and whatever else runs in the prefix, when a case leaves it running.
end_session() {
    wineserver -k >/dev/null 2>&1 || true
    wait "$session" 2>/dev/null || true
}

# Waits until window $1 looks like the reference picture $2 (a few pixels of slack for the
# font's edges), or the bound passes; keeps the last look under $failures when it never does.
matches_reference() {
    local window=$1 name=$2 shot="$work/$2" differing=""
    local tries=$((wine_window_seconds * 2))
    while [ "$tries" -gt 0 ]; do
        import -window "$window" "$shot" 2>/dev/null || true
        if $new_references; then
            sleep 1
            import -window "$window" "$shot"
            cp "$shot" "$references/$name"
            echo "new reference picture: tests/windows/$name"
            return 0
        fi
        if [ -f "$shot" ]; then
            # compare reports the count on stderr and fails whenever the pictures differ at all.
            differing=$(compare -metric AE -fuzz 3% "$shot" "$references/$name" null: 2>&1 || true)
            if [[ $differing =~ ^[0-9]+$ ]] && [ "$differing" -le 40 ]; then
                return 0
            fi
        fi
        sleep 0.5
        tries=$((tries - 1))
    done
    mkdir -p "$failures"
    cp "$shot" "$failures/$name" 2>/dev/null || true
    echo "    $name: $differing pixels differ from tests/windows/$name;" \
        "the screenshot is in ${failures#"$PWD"/}/$name"
    return 1
}

window_size() {
    xdotool getwindowgeometry "$1" | sed -n 's/^ *Geometry: //p'
}

# The screen position of window $1's client area, as "x y": wine's frame is 3 pixels wide with a
# caption of 19.
client_origin() {
    local left top
    read -r left top < <(xdotool getwindowgeometry "$1" |
        sed -n 's/^ *Position: \([0-9]*\),\([0-9]*\).*/\1 \2/p')
    echo "$((left + 3)) $((top + 22))"
}

# Records what the test sound server's sink plays into $work/heard.raw, from when the recorder
# is listening; its pid is in $recorder.
start_recording() {
    : >"$work/heard.raw"
    parec -d "$KUGIDAMA_TEST_PULSE_SINK.monitor" --format=s16le --rate=22050 --channels=1 --raw \
        "$work/heard.raw" &
    recorder=$!
    for _ in $(seq $((wine_window_seconds * 10))); do
        pactl list short source-outputs | grep -q . && break
        sleep 0.1
    done
}
stop_recording() {
    kill "$recorder" 2>/dev/null || true
    wait "$recorder" 2>/dev/null || true
}
# The loudest sample recorded so far, of 32767.
loudest_heard() {
    od -An -v -td2 -w2 "$work/heard.raw" |
        awk '{ v = $1 < 0 ? -$1 : $1; if (v > m) m = v } END { print m + 0 }'
}
# A second and a half of a tone at half the full scale, made once, in $work/tone.wav.
make_tone() {
    [ -f "$work/tone.wav" ] ||
        sox -n -r 22050 -c 1 -b 16 "$work/tone.wav" synth 1.5 sine 440 vol 0.5
}

# The saver's settings for a session: the exit methods on (1) or off (0) in the order mousemove,
# mouseclick, mousedouble, keydown, checklist, then the theme; the information panel on, so the
# close writes the settings file. The day's files of earlier sessions go.
write_saver_settings() {
    rm -f "$work/data/KUGIDAMA.INI" "$work/data/KUGIDAMA.DAT"
    printf '[KUGIDAMA-CONFIG]\r\ndigital=%s\r\nspeck=1\r\ncolor=1\r\ndispinf=1\r\n' "$6" \
        >"$work/data/KUGIDAMA.INI"
    printf '[KUGIDAMA-END]\r\nmousemove=%s\r\nmouseclick=%s\r\nmousedouble=%s\r\nkeydown=%s\r\n' \
        "$1" "$2" "$3" "$4" >>"$work/data/KUGIDAMA.INI"
    printf 'checklist=%s\r\n' "$5" >>"$work/data/KUGIDAMA.INI"
}

# The core's composition of the whole screen, for matching_tick: builds the core's screen tool
# (build-core-linux/kugidama-saver-screen) once and feeds it the same pictures as raw RGB, so the
# system's decoding of the program's PNG pictures is checked too.
prepare_saver_screen() {
    screen_tool=$PWD/build-core-linux/kugidama-saver-screen
    [ -d "$work/pictures" ] && return 0
    scripts/build.sh build-core-linux -DKUGIDAMA_CORE_ONLY=ON -DKUGIDAMA_WERROR=ON \
        -DKUGIDAMA_BUILD_TESTS=OFF >/dev/null
    mkdir -p "$work/pictures"
    # Every theme's strip and every colour's digits, however many the themes' table holds.
    local picture
    for picture in art/rendered/reel_strip_theme*.png art/rendered/digit_strip_*.png; do
        convert "$picture" -depth 8 "rgb:$work/pictures/$(basename "$picture" .png).rgb"
    done
}

# Waits until the screen equals, pixel for pixel, the core's composition of some tick from $1 on
# (prepare_saver_screen, with the seed $saver_seed, screen and data folder), and prints the tool's
# "tick K display X,Y"; nothing after the bound, when the last screenshot and the nearest
# composition are kept under $failures as $2-screen.png and $2-nearest.png.
matching_tick() {
    local not_before=$1 name=$2 tries=$((wine_window_seconds * 2)) found=""
    while [ "$tries" -gt 0 ]; do
        import -window root -depth 8 "rgb:$work/shot.rgb" 2>/dev/null || true
        if found=$(KUGIDAMA_DIR="$work/data" "$screen_tool" --seed "$saver_seed" \
            --screen 1280x1024 --pictures "$work/pictures" --ticks 30000 \
            --not-before "$not_before" --find "$work/shot.rgb" --closest "$work/nearest.ppm"); then
            echo "$found"
            return 0
        fi
        sleep 0.5
        tries=$((tries - 1))
    done
    mkdir -p "$failures"
    convert -size 1280x1024 -depth 8 "rgb:$work/shot.rgb" "$failures/$name-screen.png" || true
    convert "$work/nearest.ppm" "$failures/$name-nearest.png" 2>/dev/null || true
    echo "    $name: $found; the screenshot and the nearest composition are in" \
        "${failures#"$PWD"/}/" >&2
    return 1
}

# Whether the session still runs after a moment for the input before to be handled.
still_running() {
    sleep 1
    kill -0 "$session" 2>/dev/null
}
