#!/usr/bin/env bash
# The saver under the real xscreensaver daemon, installed and listed as a user does it, on a
# virtual display with two monitors: activated, both monitors play, both savers make a big hit;
# deactivated, every saver process is gone within a second and the day's files hold the big hits
# of both.
#
# xscreensaver refuses to run hacks as root, so as root the daemon runs as an unprivileged user id
# (one without an account: nothing on the machine changes) with a home folder of its own.
# Usage: xscreensaver_daemon_test.sh BUILD-FOLDER   (exit status 77: a needed program is missing)
set -euo pipefail
build=$(cd "$1" && pwd)

for tool in Xvfb xrandr xwd convert xscreensaver xscreensaver-command setpriv; do
    if ! command -v "$tool" >/dev/null 2>&1; then
        echo "SKIPPED: $tool is not installed"
        exit 77
    fi
done

# A seed whose first spin is a big hit (tick 579) and whose next one comes only at tick 76894
# (25 minutes), so each saver has exactly one big hit when the test ends it.
readonly seed=255
# Each monitor is 640 x 480, side by side.
readonly monitor_width=640 monitor_height=480

work=$(mktemp -d "${TMPDIR:-/tmp}/kugidama-xscreensaver.XXXXXX")
chmod 755 "$work"
xvfb_pid=""
daemon_pid=""

# The saver processes of this run: those that carry this run's data folder in their environment,
# whoever their parent is now (a saver that outlives the daemon is counted too).
saver_pids() {
    local pid
    for pid in $(pgrep -x kugidama || true); do
        if { tr '\0' '\n' <"/proc/$pid/environ"; } 2>/dev/null | grep -qx "KUGIDAMA_DIR=$work/data"; then
            echo "$pid"
        fi
    done
}

stop() {
    local pid
    for pid in $daemon_pid $(saver_pids) $xvfb_pid; do
        kill "$pid" 2>/dev/null || true
    done
    for pid in $daemon_pid $xvfb_pid; do
        for _ in $(seq 50); do
            kill -0 "$pid" 2>/dev/null || break
            sleep 0.1
        done
        kill -9 "$pid" 2>/dev/null || true
    done
    for pid in $(saver_pids); do
        kill -9 "$pid" 2>/dev/null || true
    done
    rm -rf "$work"
}
trap stop EXIT

fail() {
    echo "FAIL: $*" >&2
    if [ -f "$work/xscreensaver.log" ]; then
        echo "---- the daemon's log (last lines)" >&2
        tail -n 40 "$work/xscreensaver.log" >&2
    fi
    exit 1
}

# The user the daemon runs as.
as_user=()
if [ "$(id -u)" -eq 0 ]; then
    uid=""
    for candidate in $(seq 64000 64999); do
        if ! getent passwd "$candidate" >/dev/null; then
            uid=$candidate
            break
        fi
    done
    [ -n "$uid" ] || fail "no free user id between 64000 and 64999"
    as_user=(setpriv "--reuid=$uid" "--regid=$uid" --clear-groups)
else
    uid=$(id -u)
fi
mkdir -p "$work/home" "$work/data" "$work/runtime"
chmod 700 "$work/runtime"

# Installed as a user installs it; the daemon finds `kugidama` on its PATH.
cmake --install "$build" --prefix "$work/prefix" >/dev/null
chmod -R a+rX "$work/prefix"

# The day starts with the information panel on, so the close writes the counters too.
printf '[KUGIDAMA-CONFIG]\r\ndigital=1\r\ndispinf=1\r\n' >"$work/data/KUGIDAMA.INI"

# xscreensaver's settings: only one saver, never on its own, nothing in between, and the savers
# at the daemon's own priority rather than its usual nice 10, so that on a machine busy with
# other work the second measured at the end is the saver's and not the scheduler's. The register
# command then adds the saver to the list, as the README tells users to do.
cat >"$work/home/.xscreensaver" <<'SETTINGS'
nice:		0
mode:		one
selected:	0
lock:		False
fade:		False
unfade:		False
splash:		False
timeout:	1:00:00
cycle:		0:00:00
dpmsEnabled:	False
SETTINGS
chown -R "$uid:$uid" "$work/home" "$work/data" "$work/runtime"

user_env=(env -i "HOME=$work/home" "PATH=$work/prefix/bin:/usr/bin:/bin" "LANG=C.UTF-8"
    "XDG_RUNTIME_DIR=$work/runtime" "KUGIDAMA_DIR=$work/data" "KUGIDAMA_SEED=$seed")
"${as_user[@]}" "${user_env[@]}" kugidama-register-xscreensaver >/dev/null ||
    fail "kugidama-register-xscreensaver failed"

# A display with two monitors: one screen split into two RandR monitors, which xscreensaver reads
# through Xinerama. -noreset keeps the monitors when the last client leaves.
: >"$work/display"
Xvfb -displayfd 3 -screen 0 "$((2 * monitor_width))x${monitor_height}x24" -nolisten tcp -noreset \
    3>"$work/display" >"$work/xvfb.log" 2>&1 &
xvfb_pid=$!
number=""
for _ in $(seq 100); do
    number=$(tr -d '\n' <"$work/display")
    [ -n "$number" ] && break
    sleep 0.1
done
[ -n "$number" ] || fail "Xvfb did not start: $(cat "$work/xvfb.log")"
export DISPLAY=":$number"
user_env+=("DISPLAY=$DISPLAY")
xrandr --setmonitor kugidama-left "$monitor_width/169x$monitor_height/127+0+0" screen >/dev/null
xrandr --setmonitor kugidama-right \
    "$monitor_width/169x$monitor_height/127+$monitor_width+0" none >/dev/null
[ "$(xrandr --listmonitors | head -1)" = "Monitors: 2" ] || fail "the display has not two monitors"

"${as_user[@]}" "${user_env[@]}" xscreensaver -no-splash -verbose \
    >"$work/xscreensaver.log" 2>&1 &
daemon_pid=$!
command_as_user() {
    "${as_user[@]}" "${user_env[@]}" xscreensaver-command "$@"
}
ready=no
for _ in $(seq 300); do
    if command_as_user -time >/dev/null 2>&1; then
        ready=yes
        break
    fi
    kill -0 "$daemon_pid" 2>/dev/null || fail "xscreensaver ended"
    sleep 0.1
done
[ "$ready" = yes ] || fail "xscreensaver did not answer"

echo "xscreensaver runs on $DISPLAY as user $uid; activating"
command_as_user -activate >/dev/null || fail "xscreensaver-command -activate failed"

# One saver per monitor.
for _ in $(seq 600); do
    [ "$(saver_pids | wc -l)" -ge 2 ] && break
    sleep 0.1
done
[ "$(saver_pids | wc -l)" -eq 2 ] || fail "$(saver_pids | wc -l) saver processes, not 2"
echo "two savers run; waiting for their reels and big hits"

# Each monitor first shows reels, then its big hit: the information panel (a strip along the
# top) turns its red counter of the day's big hits from 0 to 1, and it stays 1 (the next big hit
# is far off), so a busy machine that takes few pictures only takes longer to see it. A lit 0 has
# six red segments, a lit 1 two: counted in bright red pixels at this size about 140 and 36.
readonly panel_strip=$((monitor_height / 8)) panel_rows=$((monitor_height / 24))
brightest() {
    convert "xwd:$work/screen.xwd" \
        -crop "${monitor_width}x$((monitor_height - panel_strip))+$1+$panel_strip" +repage \
        -format '%[max]' info:
}
bright_red() {
    convert "xwd:$work/screen.xwd" -crop "${monitor_width}x${panel_rows}+$1+0" +repage \
        -fx '(r > 0.6 && g < 0.35 && b < 0.35)' -format '%[fx:round(mean * w * h)]' info:
}
shown=(no no)
hit=(no no)
for _ in $(seq 2000); do
    # xwd looks at the windows on the screen; one that goes away meanwhile fails that picture.
    taken=no
    for _ in 1 2 3 4 5; do
        if xwd -root -silent >"$work/screen.xwd" 2>"$work/xwd.log"; then
            taken=yes
            break
        fi
    done
    [ "$taken" = yes ] || fail "no screenshot: $(cat "$work/xwd.log")"
    for monitor in 0 1; do
        left=$((monitor * monitor_width))
        if [ "${shown[monitor]}" = no ]; then
            [ "$(brightest "$left")" -gt 16384 ] && shown[monitor]=yes
        elif [ "${hit[monitor]}" = no ]; then
            red=$(bright_red "$left")
            [ "$red" -gt 0 ] && [ "$red" -lt 80 ] && hit[monitor]=yes
        fi
    done
    [ "${hit[*]}" = "yes yes" ] && break
    [ "$(saver_pids | wc -l)" -eq 2 ] || fail "a saver ended while playing"
done
[ "${shown[*]}" = "yes yes" ] || fail "reels shown on the monitors: ${shown[*]}"
[ "${hit[*]}" = "yes yes" ] || fail "big hit seen on the monitors: ${hit[*]}"

# Deactivated: every saver is gone within a second of the host's signal. The second counts from
# the moment the daemon's log says its graphics helper is killing the savers, not from the request:
# the request passes through xscreensaver-command, the daemon and that helper first, which on a busy
# machine alone can take a second. The two known processes are watched closely (a cheap check, so
# the time measured is theirs, not the watcher's); then no other saver of this run may be left
# either. A process that has exited and waits for its parent to collect its status (a zombie) is
# gone.
alive() {
    local state
    state=$( { read -r _ _ state _ <"/proc/$1/stat" && echo "$state"; } 2>/dev/null || true)
    [ -n "$state" ] && [ "$state" != Z ]
}
playing=$(saver_pids)
killed_lines() { grep -c 'killing pid .*(kugidama)' "$work/xscreensaver.log" || true; }
killed_before=$(killed_lines)
requested=$(date +%s%N)
command_as_user -deactivate >/dev/null || fail "xscreensaver-command -deactivate failed"
# Now and then (in about one run of four, with or without this saver's changes) xscreensaver 6.06
# logs that it is killing its graphics helper, yet the helper has no handler for SIGTERM yet and no
# signal reaches it, so it never ends the savers (a SIGTERM of our own would only kill the helper
# and leave them). What this test measures starts once the savers get the host's signal, so after
# 10 s the test sends them the helper's SIGTERM itself and says so; the daemon still started them,
# one per monitor, and they still have to end within a second with the day saved.
gfx_pid() {
    sed -n 's/.*: pid \([0-9]*\): launched xscreensaver-gfx.*/\1/p' "$work/xscreensaver.log" | tail -n 1
}
until [ "$(killed_lines)" -gt "$killed_before" ]; do
    waited_ms=$((($(date +%s%N) - requested) / 1000000))
    if [ "$waited_ms" -ge 10000 ]; then
        grep -q 'killing xscreensaver-gfx' "$work/xscreensaver.log" ||
            fail "the daemon did not end its graphics helper within 10 s of the deactivation"
        helper=$(gfx_pid)
        echo "note: xscreensaver's graphics helper ${helper:-?} was told to go but stays" \
            "($(grep -E '^(State|SigIgn|SigCgt|SigPnd)' "/proc/$helper/status" 2>/dev/null |
                tr -s '\t\n' '  ')); the test sends the savers their SIGTERM" >&2
        for pid in $playing; do
            kill -TERM "$pid" 2>/dev/null || true
        done
        break
    fi
    sleep 0.01
done
start=$(date +%s%N)
echo "the daemon ends the savers $(((start - requested) / 1000000)) ms after the deactivation"
while true; do
    running=""
    for pid in $playing; do
        alive "$pid" && running+="$pid "
    done
    elapsed_ms=$((($(date +%s%N) - start) / 1000000))
    [ -z "$running" ] && break
    if [ "$elapsed_ms" -gt 1000 ]; then
        for pid in $running; do
            echo "saver $pid: state $(cut -d' ' -f3 "/proc/$pid/stat" 2>/dev/null)," \
                "waiting in $(cat "/proc/$pid/wchan" 2>/dev/null)" >&2
        done
        fail "savers $running still run $elapsed_ms ms after the daemon ended them"
    fi
    sleep 0.01
done
[ -z "$(saver_pids)" ] || fail "saver processes $(saver_pids | tr '\n' ' ')are left"
echo "both savers gone $elapsed_ms ms after the daemon ended them"

# The day's files hold both savers' big hits: two lines in the list, two in the counter.
[ -f "$work/data/KUGIDAMA.DAT" ] || fail "no big-hit list was written"
lines=$(grep -c $'\r$' "$work/data/KUGIDAMA.DAT" || true)
[ "$lines" -eq 2 ] || fail "the big-hit list holds $lines lines, not one of each saver"
fevercount=$(tr -d '\r' <"$work/data/KUGIDAMA.INI" | sed -n 's/^fevercount=//p')
[ "$fevercount" = 2 ] || fail "fevercount is '$fevercount', not the two savers' big hits"

echo "xscreensaver daemon: both monitors played, both savers' big hits saved"
