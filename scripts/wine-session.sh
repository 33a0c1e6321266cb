# Sourced by the checks that run the Windows program under wine (scripts/check-windows*.sh):
# a fresh wine prefix with the Japanese fonts standing in and no window manager needed, and the
# waits for windows and for programs to end. Needs a display (scripts/test-services.sh start_test_display).
# shellcheck shell=bash

# The tally of a check's cases: each passes or fails with a line saying which.
passed=0
failed=0
pass() {
    echo "passed: $*"
    passed=$((passed + 1))
}
fail() {
    echo "FAIL: $*"
    failed=$((failed + 1))
}

# Generous bounds: the machine may be busy, and wine starts slowly.
readonly wine_window_seconds=60
readonly wine_exit_seconds=60

# Wine's launcher asks for its 32-bit half on every start when it is not there; that is no news
# about the program.
wine_output() {
    grep -v -e 'wine32 is missing' -e 'multiarch needs to be enabled' \
        -e 'dpkg --add-architecture' -e 'apt-get install wine32' "$@" || true
}

# Makes a fresh prefix in the folder $1 (which must not exist) and points WINEPREFIX at it; with
# $2 = win32, a prefix of 32-bit Windows. Debian's IPA Gothic stands in for the Windows Japanese
# faces (else the texts are empty boxes), and the program places its windows itself: without a
# window manager, wine would wait for one. False, with wine's words, when wine cannot make it.
make_wine_prefix() {
    local folder=$1 architecture=${2:-win64}
    export WINEPREFIX=$folder WINEARCH=$architecture
    export WINEDEBUG=-all
    # No Mono or Gecko: the program needs neither, and fetching them would ask on a dialog. No
    # menu entries for the prefix's programs either.
    export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
    local log=$folder.log
    # On a machine busy with other wine prefixes, wineboot now and then fails to start the new
    # prefix's first program ("could not load kernel32.dll"). That is the machine's trouble, not
    # the program's, so one more try is made on a fresh folder, the first try's words kept.
    if ! wine wineboot --init >"$log" 2>&1; then
        wine_output "$log" >&2
        echo "note: wine could not prepare its prefix $folder; trying once more" >&2
        wineserver -k >/dev/null 2>&1 || true
        rm -rf "$folder"
        if ! wine wineboot --init >"$log" 2>&1; then
            wine_output "$log" >&2
            echo "error: wine could not prepare its prefix $folder" >&2
            return 1
        fi
    fi
    local face
    for face in "MS UI Gothic" "MS Gothic" "ＭＳ ゴシック"; do
        wine reg add 'HKCU\Software\Wine\Fonts\Replacements' /v "$face" /d IPAGothic /f \
            >>"$log" 2>&1
    done
    wine reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /d N /f >>"$log" 2>&1
}

# Waits until every program in the prefix has ended (a program that starts another and ends, as
# an uninstaller does, is only done when that one is) and the wine server with them; false
# after the bound.
wait_for_prefix_idle() {
    timeout "$wine_exit_seconds" wineserver -w
}

# Waits until a shown window's title is exactly $1 and prints its id; nothing after the bound.
wait_for_window() {
    local pattern
    pattern="^$(printf '%s' "$1" | sed 's/[]\/$*.^[()|+?{}]/\\&/g')\$"
    timeout "$wine_window_seconds" xdotool search --sync --onlyvisible --name "$pattern" \
        2>/dev/null | head -n 1 || true
}

# Waits for the background program $1 (a pid) to end and sets $status to its exit status; 124
# when it did not end within the bound (then it and the prefix's other programs are ended).
# shellcheck disable=SC2034 # $status is the caller's.
wait_for_exit() {
    local pid=$1 tenths=$((wine_exit_seconds * 10))
    while kill -0 "$pid" 2>/dev/null && [ "$tenths" -gt 0 ]; do
        sleep 0.1
        tenths=$((tenths - 1))
    done
    if kill -0 "$pid" 2>/dev/null; then
        kill "$pid" 2>/dev/null || true
        wineserver -k >/dev/null 2>&1 || true
        wait "$pid" 2>/dev/null || true
        status=124
        return
    fi
    status=0
    wait "$pid" || status=$?
}
