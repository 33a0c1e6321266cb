#!/usr/bin/env bash
# Checks that the Windows program and the Linux program keep the day alike: the same scripted
# saver session (the same seed, settings file and big-hit list, the same Japanese date form) is
# played by both side by side, the Linux one headless (Qt's offscreen platform), the Windows one
# under wine on a virtual display of its own; afterwards the settings files must be equal byte for
# byte and the big-hit lists equal but for the clock time each line ends with (the two programs
# do not start in the same second).
#
# Each session ends in the middle of the seed's first big hit, where the counters stand still for
# several seconds, so both programs close on the same counts although their ticks are not in step.
# The Linux program ends on a termination request, the Windows one on a key: both save as a close
# on the viewer's input does.
# Usage: scripts/check-windows-day-files.sh
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/build-windows.sh
scripts/install-packages.sh wine wine64 xvfb xdotool x11-utils fonts-ipafont-gothic
linux_program=$PWD/build/kugidama
if [ ! -x "$linux_program" ]; then
    scripts/build.sh build
fi
windows_program=$PWD/build-windows/kugidama.scr

# shellcheck source=scripts/test-services.sh
source scripts/test-services.sh
# shellcheck source=scripts/wine-session.sh
source scripts/wine-session.sh
start_test_display

work=$(mktemp -d)
cleanup() {
    wineserver -k >/dev/null 2>&1 || true
    rm -rf "$work"
    stop_test_services
}
trap cleanup EXIT

echo "== preparing a wine prefix (at ${SECONDS} s)"
make_wine_prefix "$work/wine-prefix"
# The Japanese user's short date form on both sides: wine takes the user's form from the
# registry as Windows does; Qt takes the locale from LANG.
wine reg add 'HKCU\Control Panel\International' /v sShortDate /d yyyy/MM/dd /f \
    >>"$work/wine-prefix.log" 2>&1
xdotool mousemove 0 0

# Seed 129 draws a big hit on the first spin; its flash and count run from about 17 s to 32 s
# after the start (measured on Linux), so a close at 24 s finds the counters still.
readonly seed=129
readonly play_seconds=24

today=$(date +%Y/%m/%d)
yesterday=$(date -d yesterday +%Y/%m/%d)

# A big-hit list in the history file's encoding (Shift-JIS, CR LF), from UTF-8 lines.
history_file() {
    printf '%s\r\n' "$@" | iconv -f UTF-8 -t CP932
}

# name | settings file (printf escapes) | big-hit lines, UTF-8, separated by ";"
scenarios=(
    "a fresh day|[KUGIDAMA-CONFIG]\r\ndigital=2\r\nspeck=9\r\ndispinf=1\r\n|"
    "yesterday's counts and list|[KUGIDAMA-CONFIG]\r\ndigital=1\r\nspeck=9\r\ndispinf=1\r\n[KUGIDAMA-FEVER]\r\nfevercount=2\r\nhamaricount=40\r\nallcount=300\r\ndate=$yesterday\r\n|③③③　   120 　確変中  9:01:02;⑦⑦⑦　   300 　　　 10:11:12"
    "today's counts kept, type X|[KUGIDAMA-CONFIG]\r\ndigital=3\r\nspeck=9\r\nkeep=1\r\ndispinf=1\r\n[KUGIDAMA-FEVER]\r\nkakustatus=1\r\nfevercount=1\r\nhamaricount=7\r\nallcount=88\r\ndate=$today\r\n|ＦＦＦ　    81 　確変中  0:00:01"
)

# A file's size in bytes, or "none".
file_size() {
    if [ -f "$1" ]; then stat -c %s "$1"; else echo none; fi
}

# The big-hit lines without the clock time at their end.
lines_without_time() {
    if [ -f "$1" ]; then
        iconv -f CP932 -t UTF-8 "$1" | sed -E 's/ ?[ 0-9][0-9]:[0-9]{2}:[0-9]{2}\r$//'
    else
        echo "(no file)"
    fi
}

for scenario in "${scenarios[@]}"; do
    IFS='|' read -r name settings lines <<<"$scenario"
    for side in linux windows; do
        mkdir -p "$work/$side"
        rm -f "$work/$side"/*
        printf '%b' "$settings" >"$work/$side/KUGIDAMA.INI"
        if [ -n "$lines" ]; then
            IFS=';' read -r -a line_list <<<"$lines"
            history_file "${line_list[@]}" >"$work/$side/KUGIDAMA.DAT"
        fi
    done

    env LANG=ja_JP.UTF-8 QT_QPA_PLATFORM=offscreen KUGIDAMA_DIR="$work/linux" \
        KUGIDAMA_SEED=$seed "$linux_program" /s >"$work/linux.out" 2>&1 &
    linux_session=$!
    linux_start=$SECONDS

    KUGIDAMA_DIR=$(winepath -w "$work/windows" 2>/dev/null) KUGIDAMA_SEED=$seed \
        wine "$windows_program" /s >"$work/windows.out" 2>&1 &
    windows_session=$!
    window=$(wait_for_window SSaver)
    windows_start=$SECONDS
    if [ -z "$window" ]; then
        fail "$name: the Windows saver's window did not appear"
        wine_output "$work/windows.out" >&2
        kill "$linux_session" "$windows_session" 2>/dev/null || true
        wineserver -k >/dev/null 2>&1 || true
        wait || true
        continue
    fi

    sleep $((linux_start + play_seconds - SECONDS))
    kill -TERM "$linux_session"
    sleep $((windows_start + play_seconds - SECONDS))
    xdotool key a
    wait_for_exit "$windows_session"
    windows_status=$status
    wait_for_exit "$linux_session"
    linux_status=$status

    if [ "$windows_status" -ne 0 ] || [ "$linux_status" -ne 0 ]; then
        fail "$name: the sessions ended with $linux_status (Linux) and $windows_status (Windows)"
        cat "$work/linux.out" >&2
        wine_output "$work/windows.out" >&2
        continue
    fi
    if cmp -s "$work/linux/KUGIDAMA.INI" "$work/windows/KUGIDAMA.INI"; then
        pass "$name: the settings files are equal byte for byte"
    else
        fail "$name: the settings files differ (Linux, then Windows)"
        diff <(tr -d '\r' <"$work/linux/KUGIDAMA.INI") \
            <(tr -d '\r' <"$work/windows/KUGIDAMA.INI") >&2 || true
    fi
    linux_lines=$(lines_without_time "$work/linux/KUGIDAMA.DAT")
    windows_lines=$(lines_without_time "$work/windows/KUGIDAMA.DAT")
    if [ "$linux_lines" = "$windows_lines" ] &&
        [ "$(file_size "$work/linux/KUGIDAMA.DAT")" = "$(file_size "$work/windows/KUGIDAMA.DAT")" ]; then
        pass "$name: the big-hit lists are equal but for the clock times (lines: $(grep -c . <<<"$linux_lines"))"
    else
        fail "$name: the big-hit lists differ (Linux, then Windows)"
        diff <(echo "$linux_lines") <(echo "$windows_lines") >&2 || true
    fi
done

echo "day files: $passed passed, $failed failed (${SECONDS} s)"
[ "$failed" -eq 0 ]
