# Sourced by test.sh and run-headless.sh: starts the services tests and headless runs need, and
# stops exactly those again when the sourcing shell exits.
#
#   start_test_display  a virtual X display (Xvfb); exports DISPLAY and KUGIDAMA_TEST_DISPLAY
#   start_test_sound    a PulseAudio server of our own with one null sink; exports PULSE_SERVER,
#                       KUGIDAMA_TEST_PULSE_SINK (the sink's name; record "<sink>.monitor")

test_services_dir=$(mktemp -d "${TMPDIR:-/tmp}/kugidama-services.XXXXXX")
chmod 700 "$test_services_dir"
test_service_pids=()

stop_test_services() {
    local pid
    for pid in "${test_service_pids[@]}"; do
        kill "$pid" 2>/dev/null || true
    done
    for pid in "${test_service_pids[@]}"; do
        # Give each a moment to go; they are ours, so a hard stop after that is fine.
        for _ in 1 2 3 4 5 6 7 8 9 10; do
            kill -0 "$pid" 2>/dev/null || break
            sleep 0.1
        done
        kill -9 "$pid" 2>/dev/null || true
    done
    rm -rf "$test_services_dir"
}
trap stop_test_services EXIT

start_test_display() {
    local fifo="$test_services_dir/display"
    : >"$fifo"
    Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -noreset \
        3>"$fifo" >"$test_services_dir/xvfb.log" 2>&1 &
    test_service_pids+=("$!")
    local number=""
    for _ in $(seq 100); do
        number=$(tr -d '\n' <"$fifo")
        [ -n "$number" ] && break
        sleep 0.1
    done
    if [ -z "$number" ]; then
        echo "error: the virtual display (Xvfb) did not start:" >&2
        cat "$test_services_dir/xvfb.log" >&2
        return 1
    fi
    export DISPLAY=":$number"
    export KUGIDAMA_TEST_DISPLAY=":$number"
    echo "virtual display: $DISPLAY"
}

start_test_sound() {
    # A private runtime folder: the server finds no other session's, and ours leaves nothing
    # behind. Running as root is allowed here, pulseaudio only warns about it.
    local runtime="$test_services_dir/pulse"
    mkdir -p "$runtime"
    chmod 700 "$runtime"
    XDG_RUNTIME_DIR="$runtime" pulseaudio -n --daemonize=yes --exit-idle-time=-1 \
        --use-pid-file=yes --disallow-exit --log-target="file:$runtime/log" \
        --load="module-native-protocol-unix auth-anonymous=1 socket=$runtime/native" \
        --load="module-null-sink sink_name=kugidama_null" ||
        {
            echo "error: the sound server (pulseaudio) did not start:" >&2
            cat "$runtime/log" >&2 2>/dev/null
            return 1
        }
    local pid
    pid=$(cat "$runtime/pulse/pid" 2>/dev/null || true)
    [ -n "$pid" ] && test_service_pids+=("$pid")
    export PULSE_SERVER="unix:$runtime/native"
    export KUGIDAMA_TEST_PULSE_SINK=kugidama_null
    for _ in $(seq 50); do
        pactl info >/dev/null 2>&1 && break
        sleep 0.1
    done
    pactl set-default-sink kugidama_null
    echo "sound server: $PULSE_SERVER, null sink $KUGIDAMA_TEST_PULSE_SINK"
}
