#!/usr/bin/env bash
# What the saver costs while it runs, side by side with xscreensaver's slidescreen, at each screen
# size: CPU of the program and of the X server (percent of one core), the program's peak resident
# memory, and from the saver's own record of its pictures the time from start to the first picture
# and the spacing of its 20 ms ticks.
#
# usage: bench/saver-cpu.sh [SECONDS [ROUNDS [WIDTHxHEIGHT...]]]
#        defaults: 20 seconds, 1 round, 1920x1080 and 3840x2160
# e.g.:  bench/saver-cpu.sh 60 3 1920x1080
# Each program is run and timed by build/run_for_seconds (bench/saver/run_for_seconds.cpp), which
# tells its CPU to the microsecond; the X server's CPU is the scheduler's count of its threads.
# Environment: KUGIDAMA_PROGRAM (default build/kugidama), KUGIDAMA_COMPARE (default
# /usr/libexec/xscreensaver/slidescreen -root; empty to measure the saver alone), KUGIDAMA_FLOOR
# (default build/x11_tick_floor, the least a 50 Hz saver with this picture costs: no toolkit, the
# same X requests a tick; empty to leave it out).
#
# Each program runs alone on a private Xvfb of the given size, with a desktop already drawn on it,
# for a fixed wall time and is ended with SIGTERM, as a screen-saver host ends it. The programs
# take turns within each round, so a machine that gets busier or quieter mid-way touches both
# alike: on a shared machine compare the figures of one sitting, not absolute figures of different
# days.
set -euo pipefail
cd "$(dirname "$0")/.."

secs=${1:-20}
rounds=${2:-1}
if [ $# -gt 2 ]; then
    sizes=("${@:3}")
else
    sizes=(1920x1080 3840x2160)
fi
program=${KUGIDAMA_PROGRAM:-build/kugidama}
compare=${KUGIDAMA_COMPARE-/usr/libexec/xscreensaver/slidescreen -root}
floor=${KUGIDAMA_FLOOR-build/x11_tick_floor}
[ -z "$floor" ] || [ -x "$floor" ] || floor=

case $secs$rounds in *[!0-9]*) sed -n '7,14p' "$0"; exit 2 ;; esac

# What the measurement needs beside the program: a virtual X server, a tool to draw its desktop,
# the comparison.
needed=(xvfb x11-xserver-utils xscreensaver-data)
missing=()
for package in "${needed[@]}"; do
    status=$(dpkg-query -W -f='${db:Status-Status}' "$package" 2>/dev/null || true)
    [ "$status" = installed ] || missing+=("$package")
done
if [ ${#missing[@]} -gt 0 ]; then
    echo "Installing ${missing[*]}"
    as_root=()
    [ "$(id -u)" -eq 0 ] || as_root=(sudo)
    "${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends \
        "${missing[@]}" >/dev/null
fi
if [ ! -x "$program" ] || [ ! -x build/run_for_seconds ]; then
    scripts/install-packages.sh
    scripts/build.sh build
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Runs one command on a fresh Xvfb; prints "program_cpu xserver_cpu peak_rss_mb".
run_for=build/run_for_seconds
measure() {
    local geom=$1
    shift
    : >"$work/display"
    # -noreset: an X server without it starts itself over when its last client leaves, which costs
    # it 80 ms at 1920x1080 and 200 ms at 3840x2160 here, for any program, as soon as the program
    # ends. The X server of a desktop has other clients and never does that when its saver ends.
    Xvfb -displayfd 3 -screen 0 "${geom}x24" -nolisten tcp -noreset 3>"$work/display" \
        >/dev/null 2>&1 &
    local xpid=$! n=
    for _ in $(seq 100); do
        n=$(tr -d '\n' <"$work/display")
        [ -n "$n" ] && break
        sleep 0.1
    done
    [ -n "$n" ] || { echo "Xvfb did not start" >&2; kill "$xpid"; return 1; }
    # A desktop on the screen before the saver comes, as on a real one. Xvfb backs its screen's
    # memory only where something has been drawn: the first picture over the whole screen would
    # otherwise cost the server 40 ms at 1920x1080 and 160 ms at 3840x2160 of page faults, which a
    # real X server, whose screen has long been drawn, never pays.
    DISPLAY=:$n xsetroot -solid '#203040'
    local x0 x1
    x0=$(server_cpu_ns "$xpid")
    date +%s%6N >"$work/started"
    DISPLAY=:$n "$run_for" "$secs" "$work/time" "$@" >/dev/null 2>&1 || true
    x1=$(server_cpu_ns "$xpid")
    kill "$xpid"
    wait "$xpid" 2>/dev/null || true
    local u s m
    read -r u s m <"$work/time"
    awk -v u="$u" -v s="$s" -v m="$m" -v x0="$x0" -v x1="$x1" -v t="$secs" \
        'BEGIN { printf "%.3f %.3f %.1f\n", 100 * (u + s) / t, 100 * (x1 - x0) / 1e9 / t, m / 1024 }'
}

# The CPU time the X server's threads have had, in nanoseconds (the scheduler's own count; the
# process's figures in /proc/PID/stat count in 10 ms steps).
server_cpu_ns() {
    cat /proc/"$1"/task/*/schedstat 2>/dev/null | awk '{ ns += $1 } END { printf "%d", ns }'
}

# From the saver's record of its pictures: start to first picture (ms), the tick spacing's median
# and 99th percentile (ms), and how many ticks came more than 25 ms after the one before.
frames() {
    local log=$1 started first
    started=$(cat "$work/started")
    [ -s "$log" ] || { echo "- - - -"; return; }
    first=$(awk -v started="$started" '$1 == "first" { printf "%.0f", ($2 - started) / 1000 }' "$log")
    awk '$1 == "tick" { if (last) printf "%.3f\n", ($2 - last) / 1000; last = $2 }' "$log" |
        sort -n >"$work/gaps"
    awk -v first="${first:--}" '{ gap[NR] = $1; if ($1 > 25) late++ }
        END { if (NR == 0) { print first, "- - -"; exit }
              printf "%s %.1f %.1f %d/%d\n", first, gap[int((NR - 1) * 0.50) + 1],
                     gap[int((NR - 1) * 0.99) + 1], late, NR }' "$work/gaps"
}

echo "machine: $(nproc) cores, $(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2 | sed 's/^ //')"
echo "date: $(date -u '+%Y-%m-%d %H:%M UTC'), $secs s per run, $rounds round(s)"
echo "load before: $(cut -d' ' -f1-3 /proc/loadavg)"
printf '%-10s %-12s %5s %8s %6s %7s %8s %9s %8s %8s %9s\n' size program round "program%" "X%" \
    "total%" "RSS MB" "start ms" "tick p50" "tick p99" "late"
results=$work/results
: >"$results"
for round in $(seq "$rounds"); do
    for geom in "${sizes[@]}"; do
        data=$work/data
        rm -rf "$data"
        mkdir -p "$data"
        read -r c x m < <(KUGIDAMA_DIR=$data KUGIDAMA_SEED=4242 KUGIDAMA_FRAME_LOG=$data/frames.log \
            measure "$geom" "$program" /s)
        read -r start p50 p99 late < <(frames "$data/frames.log")
        echo "$geom kugidama $c $x $m" >>"$results"
        printf '%-10s %-12s %5s %8s %6s %7.3f %8s %9s %8s %8s %9s\n' "$geom" kugidama "$round" \
            "$c" "$x" "$(awk -v c="$c" -v x="$x" 'BEGIN { print c + x }')" "$m" "$start" "$p50" "$p99" "$late"
        if [ -n "$compare" ]; then
            # shellcheck disable=SC2086 # the comparison is a command with its arguments
            read -r c x m < <(measure "$geom" $compare)
            name=$(basename "${compare%% *}")
            echo "$geom $name $c $x $m" >>"$results"
            printf '%-10s %-12s %5s %8s %6s %7.3f %8s\n' "$geom" "$name" "$round" "$c" "$x" \
                "$(awk -v c="$c" -v x="$x" 'BEGIN { print c + x }')" "$m"
        fi
        if [ -n "$floor" ]; then
            read -r c x m < <(measure "$geom" "$floor")
            echo "$geom floor $c $x $m" >>"$results"
            printf '%-10s %-12s %5s %8s %6s %7.3f %8s\n' "$geom" floor "$round" "$c" "$x" \
                "$(awk -v c="$c" -v x="$x" 'BEGIN { print c + x }')" "$m"
        fi
    done
done
echo "load after: $(cut -d' ' -f1-3 /proc/loadavg)"
if [ "$rounds" -gt 1 ]; then
    echo
    echo "median of $rounds rounds:"
    printf '%-10s %-12s %8s %6s %7s %8s\n' size program "program%" "X%" "total%" "RSS MB"
    while read -r geom name; do
        # The median of one column of this size's and program's rows.
        median() {
            awk -v g="$geom" -v p="$name" -v col="$1" '$1 == g && $2 == p {
                print (col == 0 ? $3 + $4 : $col) }' "$results" | sort -n |
                awk '{ v[NR] = $1 } END { printf "%.3f", NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
        }
        printf '%-10s %-12s %8s %6s %7s %8s\n' "$geom" "$name" "$(median 3)" "$(median 4)" \
            "$(median 0)" "$(median 5)"
    done < <(awk '!seen[$1 " " $2]++ { print $1, $2 }' "$results")
fi
if [ -n "$floor" ]; then
    # The saver's total (program and X server) against the floor's: each round's ratio, and the
    # ratio of the medians.
    echo
    for geom in "${sizes[@]}"; do
        awk -v g="$geom" '$1 == g && $2 == "kugidama" { k[++nk] = $3 + $4 }
                          $1 == g && $2 == "floor" { f[++nf] = $3 + $4 }
            function median(v, n,   i, j, t) {
                for (i = 2; i <= n; i++) for (j = i; j > 1 && v[j - 1] > v[j]; j--) {
                    t = v[j]; v[j] = v[j - 1]; v[j - 1] = t }
                return n % 2 ? v[(n + 1) / 2] : (v[n / 2] + v[n / 2 + 1]) / 2 }
            END { line = ""
                  for (i = 1; i <= nk && i <= nf; i++) line = line sprintf(" %.2f", k[i] / f[i])
                  printf "%-10s kugidama / floor, total: rounds%s; medians %.2f\n", g, line,
                         median(k, nk) / median(f, nf) }' "$results"
    done
fi
