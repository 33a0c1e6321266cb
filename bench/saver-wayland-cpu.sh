#!/usr/bin/env bash
# What the saver costs on a Wayland compositor, side by side with the Wayland floor
# (bench/saver/wayland_tick_floor.cpp: no toolkit, an overlay layer surface, the picture moved a
# pixel a tick through two wl_shm buffers with damage), at each output size: CPU of the program
# and of the compositor (percent of one core, over the run's wall time) and the program's peak
# resident memory.
#
# usage: bench/saver-wayland-cpu.sh [SECONDS [ROUNDS [WIDTHxHEIGHT...]]]
#        defaults: 20 seconds, 3 rounds, 1920x1080 and 3840x2160
# Environment: KUGIDAMA_PROGRAM (default build/kugidama), KUGIDAMA_FLOOR (default
# build/wayland_tick_floor).
#
# Each size gets a headless sway 1.7 of its own (pixman renderer, one output of that size, see
# scripts/sway-session.sh); the saver and the floor take turns on it within each round, so a
# machine that gets busier or quieter mid-way touches both alike: compare the figures of one
# sitting. Each run lasts a fixed wall time and is ended with SIGTERM, as an idle daemon's resume
# command ends it.
set -euo pipefail
cd "$(dirname "$0")/.."

secs=${1:-20}
rounds=${2:-3}
if [ $# -gt 2 ]; then
    sizes=("${@:3}")
else
    sizes=(1920x1080 3840x2160)
fi
program=${KUGIDAMA_PROGRAM:-build/kugidama}
floor=${KUGIDAMA_FLOOR:-build/wayland_tick_floor}
case $secs$rounds in *[!0-9]*) sed -n '8,11p' "$0"; exit 2 ;; esac

scripts/install-packages.sh time
if [ ! -x "$program" ] || [ ! -x "$floor" ]; then
    scripts/build.sh build
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Runs one command for $secs on the running sway; prints "program_cpu compositor_cpu peak_rss_mb".
measure() {
    local c0 c1 u s m
    c0=$(awk '{print $14 + $15}' "/proc/$sway_compositor_pid/stat")
    /usr/bin/time -f "%U %S %M" -o "$work/time" timeout -s TERM "$secs" "$@" >/dev/null 2>&1 ||
        true
    c1=$(awk '{print $14 + $15}' "/proc/$sway_compositor_pid/stat")
    read -r u s m < <(tail -n 1 "$work/time")
    awk -v u="$u" -v s="$s" -v m="$m" -v c0="$c0" -v c1="$c1" -v hz="$(getconf CLK_TCK)" \
        -v t="$secs" 'BEGIN { printf "%.2f %.2f %.1f\n", 100 * (u + s) / t,
                                     100 * (c1 - c0) / hz / t, m / 1024 }'
}

echo "machine: $(nproc) cores, $(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2 | sed 's/^ //')"
echo "date: $(date -u '+%Y-%m-%d %H:%M UTC'), $secs s per run, $rounds round(s), sway $(sway --version | cut -d' ' -f3)"
echo "load before: $(cut -d' ' -f1-3 /proc/loadavg)"
printf '%-10s %-9s %5s %9s %12s %7s %7s\n' size program round "program%" "compositor%" total% \
    "RSS MB"
results=$work/results
: >"$results"
for geom in "${sizes[@]}"; do
    (
        # shellcheck source=../scripts/sway-session.sh
        source scripts/sway-session.sh
        start_sway 1 "output HEADLESS-1 mode $geom"
        for round in $(seq "$rounds"); do
            data=$work/data
            rm -rf "$data"
            mkdir -p "$data"
            # The information panel on, as most viewers keep it.
            printf '[KUGIDAMA-CONFIG]\r\ndigital=1\r\nspeck=1\r\ncolor=1\r\ndispinf=1\r\n' \
                >"$data/KUGIDAMA.INI"
            read -r c x m < <(KUGIDAMA_DIR=$data KUGIDAMA_SEED=4242 measure "$program" /s)
            echo "$geom kugidama $c $x $m" >>"$results"
            printf '%-10s %-9s %5s %9s %12s %7.2f %7s\n' "$geom" kugidama "$round" "$c" "$x" \
                "$(awk -v c="$c" -v x="$x" 'BEGIN { print c + x }')" "$m"
            read -r c x m < <(measure "$floor")
            echo "$geom floor $c $x $m" >>"$results"
            printf '%-10s %-9s %5s %9s %12s %7.2f %7s\n' "$geom" floor "$round" "$c" "$x" \
                "$(awk -v c="$c" -v x="$x" 'BEGIN { print c + x }')" "$m"
        done
    )
done
echo "load after: $(cut -d' ' -f1-3 /proc/loadavg)"
echo
echo "medians (program + compositor) and the saver against the floor:"
for geom in "${sizes[@]}"; do
    median() {
        awk -v g="$geom" -v p="$1" '$1 == g && $2 == p { print $3 + $4 }' "$results" | sort -n |
            awk '{ v[NR] = $1 } END { if (NR) print v[int((NR + 1) / 2)]; else print 0 }'
    }
    saver=$(median kugidama)
    floor_total=$(median floor)
    awk -v g="$geom" -v s="$saver" -v f="$floor_total" \
        'BEGIN { printf "%-10s saver %.2f %%  floor %.2f %%  ratio %.2f\n", g, s, f, (f > 0 ? s / f : 0) }'
done
