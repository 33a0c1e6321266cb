# Sourced by the Wayland tests and the Wayland benchmark: a headless sway of our own, stopped again
# when the sourcing shell exits.
#
#   start_sway OUTPUTS [CONFIG_LINES]  starts sway 1.7 headless (pixman renderer, no XWayland, no
#                       input devices) with OUTPUTS outputs (HEADLESS-1, HEADLESS-2, ...) and the
#                       given extra lines in its configuration; exports WAYLAND_DISPLAY (a full
#                       path), SWAYSOCK and the clients' own XDG_RUNTIME_DIR
#   start_xwayland      (after start_sway with "xwayland enable" among the lines) exports DISPLAY,
#                       sway's XWayland, open to this user
#   sway_pid            the process started (runuser, as root), once started
#   sway_compositor_pid the compositor's own process id (for its CPU time), once started
#
# sway refuses to run as root: as root it runs as the unprivileged system user kugidama-sway
# (made here once), with a runtime folder of its own (mode 0700, that user's). The clients may
# stay root, which the folder's mode does not keep out.
sway_user=kugidama-sway
sway_dir=$(mktemp -d "${TMPDIR:-/tmp}/kugidama-sway.XXXXXX")
sway_pid=
sway_compositor_pid=

stop_sway() {
    if [ -n "$sway_pid" ]; then
        kill "$sway_pid" 2>/dev/null || true
        for _ in $(seq 30); do
            kill -0 "$sway_pid" 2>/dev/null || break
            sleep 0.1
        done
        kill -9 "$sway_pid" 2>/dev/null || true
    fi
    rm -rf "$sway_dir"
}
trap stop_sway EXIT

start_sway() {
    local outputs=$1 extra=${2:-} as_user=()
    chmod 700 "$sway_dir"
    mkdir -m 700 "$sway_dir/runtime"
    if [ "$(id -u)" -eq 0 ]; then
        # Two tests may make the user at the same moment: one of them wins, both go on.
        id -u "$sway_user" >/dev/null 2>&1 ||
            useradd --system --no-create-home --home-dir /nonexistent --shell /usr/sbin/nologin \
                "$sway_user" 2>/dev/null || id -u "$sway_user" >/dev/null
        chown "$sway_user:" "$sway_dir/runtime"
        as_user=(runuser -u "$sway_user" --)
        chmod 755 "$sway_dir"
    fi
    {
        [[ "$extra" == *"xwayland enable"* ]] || echo "xwayland disable"
        echo "default_border none"
        echo "focus_follows_mouse no"
        printf '%s\n' "$extra"
    } >"$sway_dir/config"
    chmod 644 "$sway_dir/config"
    "${as_user[@]}" env -i PATH=/usr/bin:/bin HOME="$sway_dir/runtime" \
        XDG_RUNTIME_DIR="$sway_dir/runtime" WLR_BACKENDS=headless WLR_LIBINPUT_NO_DEVICES=1 \
        WLR_RENDERER=pixman WLR_HEADLESS_OUTPUTS="$outputs" \
        sway -c "$sway_dir/config" >"$sway_dir/sway.log" 2>&1 &
    sway_pid=$!
    local socket="" ipc=""
    for _ in $(seq 100); do
        socket=$(find "$sway_dir/runtime" -maxdepth 1 -name 'wayland-*' ! -name '*.lock' -print -quit)
        ipc=$(find "$sway_dir/runtime" -maxdepth 1 -name 'sway-ipc.*.sock' -print -quit)
        [ -n "$socket" ] && [ -n "$ipc" ] && break
        kill -0 "$sway_pid" 2>/dev/null || break
        sleep 0.1
    done
    if [ -z "$socket" ] || [ -z "$ipc" ]; then
        echo "sway did not start:" >&2
        cat "$sway_dir/sway.log" >&2
        return 1
    fi
    # The clients reach sway by these full paths and keep a runtime folder of their own (Qt wants
    # one owned by its user).
    sway_compositor_pid=$(pgrep -P "$sway_pid" -x sway || echo "$sway_pid")
    export WAYLAND_DISPLAY=$socket SWAYSOCK=$ipc XDG_RUNTIME_DIR=$sway_dir/client-runtime
    mkdir -m 700 -p "$XDG_RUNTIME_DIR"
    unset DISPLAY
    # Ready once it answers on its socket with every output there.
    for _ in $(seq 100); do
        [ "$(swaymsg -t get_outputs -r 2>/dev/null | grep -c '"name"')" -ge "$outputs" ] && return 0
        sleep 0.1
    done
    echo "sway has not all of its $outputs outputs:" >&2
    cat "$sway_dir/sway.log" >&2
    return 1
}

start_xwayland() {
    local display=""
    rm -f "$sway_dir/runtime/display"
    # sway's own children know its XWayland; it lets the same user in, and this user once told.
    swaymsg exec "echo \$DISPLAY >'$sway_dir/runtime/display'" >/dev/null
    for _ in $(seq 50); do
        display=$(cat "$sway_dir/runtime/display" 2>/dev/null || true)
        [ -n "$display" ] && break
        sleep 0.1
    done
    if [ -z "$display" ]; then
        echo "sway's XWayland did not say its display" >&2
        return 1
    fi
    swaymsg exec "xhost +si:localuser:$(id -un) >'$sway_dir/runtime/xhost.log' 2>&1" >/dev/null
    for _ in $(seq 100); do
        DISPLAY=$display xhost >/dev/null 2>&1 && break
        sleep 0.1
    done
    export DISPLAY=$display
}
