#!/usr/bin/env bash
# The saver of user A on a data folder that user B can write too (mode 0777, and 1777 as /tmp has
# it). B has put links there before A's saver starts: the day's list leads to a file in A's home,
# the lock file to a name there that does not exist yet. A's saver plays and is ended as a host
# ends it; it says which links it does not follow, and A's file stays as it was, nothing is made
# beside it, the links stay where they are.
#
# Two users without accounts (nothing on the machine changes), so only as root; as another user
# the test is skipped. The saver runs on a virtual X display of the test's own, in host mode
# (-root), where its messages go to its error output.
# Usage: shared_data_folder_test.sh PATH-TO-kugidama   (exit status 77: it cannot run here)
set -euo pipefail
program=$1

if [ "$(id -u)" -ne 0 ]; then
    echo "SKIPPED: two users are needed, and only root can act as both"
    exit 77
fi
for tool in Xvfb setpriv; do
    if ! command -v "$tool" >/dev/null 2>&1; then
        echo "SKIPPED: $tool is not installed"
        exit 77
    fi
done

work=$(mktemp -d "${TMPDIR:-/tmp}/kugidama-shared-folder.XXXXXX")
chmod 755 "$work"
xvfb_pid=""
saver_pid=""
failures=0

# User A runs a copy of the program, and of the sanitizer's suppressions when there are any: the
# build may lie in a folder only root can reach (a clone in /root).
mkdir "$work/bin"
cp "$program" "$work/bin/kugidama"
chmod 755 "$work/bin" "$work/bin/kugidama"
program=$work/bin/kugidama
if [[ "${LSAN_OPTIONS:-}" =~ (^|:)suppressions=([^:]*) ]]; then
    cp "${BASH_REMATCH[2]}" "$work/bin/lsan-suppressions.txt"
    chmod 644 "$work/bin/lsan-suppressions.txt"
    LSAN_OPTIONS=${LSAN_OPTIONS/suppressions=${BASH_REMATCH[2]}/suppressions=$work/bin/lsan-suppressions.txt}
fi

# Sanitizer reports, when the build has them, go to a folder both users may write; at the end
# they join the others where the caller looks for them.
report_folders=()
for variable in ASAN_OPTIONS UBSAN_OPTIONS; do
    value=${!variable:-}
    if [[ "$value" =~ (^|:)log_path=([^:]*) ]]; then
        report_folders+=("$(dirname "${BASH_REMATCH[2]}")")
        mkdir -p "$work/reports"
        chmod 1777 "$work/reports"
        export "$variable=${value/log_path=${BASH_REMATCH[2]}/log_path=$work/reports/${variable%%_*}}"
    fi
done

stop() {
    [ -z "$saver_pid" ] || kill -9 "$saver_pid" 2>/dev/null || true
    if [ -n "$xvfb_pid" ]; then
        kill "$xvfb_pid" 2>/dev/null || true
        wait "$xvfb_pid" 2>/dev/null || true
    fi
    if [ ${#report_folders[@]} -gt 0 ]; then
        for report in "$work/reports"/*; do
            [ -e "$report" ] && cp "$report" "${report_folders[0]}/shared-folder-$(basename "$report")"
        done
    fi
    rm -rf "$work"
}
trap stop EXIT

fail() {
    echo "FAIL: $*" >&2
    failures=$((failures + 1))
}

# Two user ids nobody has.
free_ids=()
for candidate in $(seq 64100 64999); do
    getent passwd "$candidate" >/dev/null || free_ids+=("$candidate")
    [ ${#free_ids[@]} -eq 2 ] && break
done
[ ${#free_ids[@]} -eq 2 ] || { echo "FAIL: no two free user ids" >&2; exit 1; }
a=${free_ids[0]} b=${free_ids[1]}
as_a=(setpriv "--reuid=$a" "--regid=$a" --clear-groups)
as_b=(setpriv "--reuid=$b" "--regid=$b" --clear-groups)

: >"$work/display"
Xvfb -displayfd 3 -screen 0 640x480x24 -nolisten tcp -noreset \
    3>"$work/display" >"$work/xvfb.log" 2>&1 &
xvfb_pid=$!
number=""
for _ in $(seq 100); do
    number=$(tr -d '\n' <"$work/display")
    [ -n "$number" ] && break
    sleep 0.1
done
[ -n "$number" ] || { echo "FAIL: Xvfb did not start: $(cat "$work/xvfb.log")" >&2; exit 1; }

for mode in 0777 1777; do
    case_dir="$work/$mode"
    home="$case_dir/home-a"
    shared="$case_dir/shared"
    mkdir -p "$home" "$case_dir/runtime-a" "$shared"
    chmod 755 "$case_dir"
    chmod 700 "$case_dir/runtime-a"
    chmod "$mode" "$shared"
    printf 'the rc file of user A\n' >"$home/victim.rc"
    chown -R "$a:$a" "$home" "$case_dir/runtime-a"
    cp -p "$home/victim.rc" "$case_dir/victim-before"
    # A's day so far, with big hits, so that the saver reads the day's list at its start (a day
    # of another date starts afresh and has no list to read). The date as the C locale writes it.
    today=$(LC_ALL=C date '+%-d %b %Y')
    "${as_a[@]}" sh -c "printf '[KUGIDAMA-CONFIG]\r\ndigital=1\r\ndispinf=1\r\n[KUGIDAMA-FEVER]\r\nfevercount=2\r\nallcount=300\r\ndate=$today\r\n' >'$shared/KUGIDAMA.INI'"
    # B's links.
    "${as_b[@]}" ln -s "$home/victim.rc" "$shared/KUGIDAMA.DAT"
    "${as_b[@]}" ln -s "$home/x" "$shared/KUGIDAMA.INI.lock"

    "${as_a[@]}" env -i "HOME=$home" "PATH=/usr/bin:/bin" "LANG=C.UTF-8" \
        "XDG_RUNTIME_DIR=$case_dir/runtime-a" "DISPLAY=:$number" "KUGIDAMA_DIR=$shared" \
        "KUGIDAMA_SEED=1" "ASAN_OPTIONS=${ASAN_OPTIONS:-}" "UBSAN_OPTIONS=${UBSAN_OPTIONS:-}" \
        "LSAN_OPTIONS=${LSAN_OPTIONS:-}" "$program" -root 2>"$case_dir/errors" &
    saver_pid=$!
    # The day is read at the start: the list's link is refused then. Until that is said, the
    # saver has not read its day (a busy machine may take seconds), and ending it earlier would
    # test nothing.
    for _ in $(seq 300); do
        grep -q 'KUGIDAMA.DAT' "$case_dir/errors" && break
        kill -0 "$saver_pid" 2>/dev/null || break
        sleep 0.1
    done
    grep -q "KUGIDAMA.DAT を読み込めません.*ほかのユーザーのリンク $shared/KUGIDAMA.DAT はたどりません" \
        "$case_dir/errors" || fail "$mode: no word of the list's link at the start"
    kill -TERM "$saver_pid" 2>/dev/null || true
    for _ in $(seq 200); do
        kill -0 "$saver_pid" 2>/dev/null || break
        sleep 0.1
    done
    if kill -0 "$saver_pid" 2>/dev/null; then
        fail "$mode: the saver is still there 20 s after SIGTERM"
    fi
    wait "$saver_pid" 2>/dev/null || true
    saver_pid=""

    # The close wanted the lock to save the counters: refused, and it says so.
    grep -q "KUGIDAMA.INI に書き込めません.*ロックファイル $shared/KUGIDAMA.INI.lock がリンク" \
        "$case_dir/errors" || fail "$mode: no word of the lock's link at the close"
    cmp -s "$home/victim.rc" "$case_dir/victim-before" ||
        fail "$mode: A's file now holds $(od -c "$home/victim.rc" | head -3)"
    [ "$(stat -c %u "$home/victim.rc")" = "$a" ] || fail "$mode: A's file changed hands"
    [ "$(ls -A "$home")" = victim.rc ] || fail "$mode: made in A's home: $(ls -A "$home")"
    [ -L "$shared/KUGIDAMA.DAT" ] && [ -L "$shared/KUGIDAMA.INI.lock" ] ||
        fail "$mode: a link was replaced: $(ls -l "$shared")"
    if [ "$failures" -gt 0 ]; then
        echo "---- the saver's error output ($mode)" >&2
        cat "$case_dir/errors" >&2
    fi
done

[ "$failures" -eq 0 ] || exit 1
echo "shared data folder: no link of another user followed"
