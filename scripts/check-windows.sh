#!/usr/bin/env bash
# Checks the Windows program under wine on a virtual display of its own: builds it
# (scripts/build-windows.sh), prepares one fresh wine prefix (the Japanese fonts standing in for
# the Windows ones, no window manager needed, sound to a test sound server of its own), then runs
# the parts in scripts/check-windows-parts/, each one file, in the order of their names. Each part
# runs in a shell of its own over the same prefix and finds it as the set-up left it: between two
# parts, whatever still runs in the prefix is ended, the data folder emptied, the files a part may
# leave in the Windows folders removed, the DPI set back to 96 and the pointer put in its corner.
# The parts share the helpers of scripts/windows-check-helpers.sh and say what they check at
# their head:
#   data-counter          kugidama-data.exe: its picture is the Linux one; its window opens
#   error-messages        the error boxes name their file and the reason, in the user's language
#   front-end-tests       windows_shell_tests.exe and windows_saver_parts_tests.exe
#   list-panel            the big-hit list panel's look and keys (hit_list_panel_check.exe)
#   run-modes             /p and -L end at once with no window; /a shows the password box
#   saver-activation      /s ends when another program comes, not over its error box or list panel
#   saver-checklist       /s with the checklist: the list panel instead of the end
#   saver-display-change  /s through a change of resolution (wine's virtual desktop)
#   saver-dpi             /s and the list panel at 144 and 192 DPI
#   saver-exits           /s: each exit method alone ends it, the others leave it running
#   saver-monitors        /s on two monitors covers them anew when the display changes
#   saver-screen          /s: the screen is the core's composition, tick for tick; a key ends it
#   saver-sound           /s with sound: a big hit is heard on the test sound server
#   settings-carry-over   /c without KUGIDAMA_DIR: the Windows directory's settings carried over
#   settings-dialog       /c and no argument: the dialog's pages, rules, buttons and keys
#   settings-dialog-dpi   /c at 144 and 192 DPI
#   settings-dialog-keys  /c: Ctrl+Tab and Ctrl+Shift+Tab turn the pages
#   settings-dialog-owner /c:<window>: the dialog belongs to that window; without one, centred
#   sound-effects         a sound through the sound effects reaches the sound server
# Usage: scripts/check-windows.sh [--new-references] [part...]
#   --new-references  writes the screenshots as the new reference pictures (look at them first)
#   part...           runs only these parts (their file names without .sh); all when none is given
set -euo pipefail
cd "$(dirname "$0")/.."

parts_folder=scripts/check-windows-parts
new_references=false
chosen=()
for argument in "$@"; do
    case $argument in
    --new-references) new_references=true ;;
    -*)
        echo "error: unknown option \"$argument\"" \
            "(scripts/check-windows.sh [--new-references] [part...])" >&2
        exit 2
        ;;
    *)
        if [ ! -f "$parts_folder/$argument.sh" ]; then
            echo "error: no part \"$argument\"; the parts are:" \
                "$(basename -s .sh "$parts_folder"/*.sh | tr '\n' ' ')" >&2
            exit 2
        fi
        chosen+=("$argument")
        ;;
    esac
done
if [ ${#chosen[@]} -eq 0 ]; then
    mapfile -t chosen < <(basename -s .sh "$parts_folder"/*.sh)
fi

scripts/build-windows.sh
scripts/install-packages.sh wine wine64 xvfb xdotool imagemagick x11-utils fonts-ipafont-gothic \
    pulseaudio pulseaudio-utils sox locales

program=$PWD/build-windows/kugidama.scr
references=$PWD/tests/windows
failures=$PWD/build-windows/check-windows-failures
rm -rf "$failures"

# shellcheck source=scripts/test-services.sh
source scripts/test-services.sh
start_test_display
start_test_sound

# shellcheck source=scripts/wine-session.sh
source scripts/wine-session.sh
# shellcheck source=scripts/windows-check-helpers.sh
source scripts/windows-check-helpers.sh

work=$(mktemp -d)
cleanup() {
    # The wine server outlives the last program by a few seconds; end it (and whatever of ours
    # still runs in the prefix) before the prefix goes.
    wineserver -k >/dev/null 2>&1 || true
    rm -rf "$work"
    stop_test_services
}
trap cleanup EXIT

echo "== preparing a wine prefix (at ${SECONDS} s)"
make_wine_prefix "$work/wine-prefix"
# Sound goes to the test sound server (PULSE_SERVER), whatever else the machine has.
wine reg add 'HKCU\Software\Wine\Drivers' /v Audio /d pulse /f >>"$work/wine-prefix.log" 2>&1
# The data folder, as Windows programs see it.
mkdir -p "$work/data"
KUGIDAMA_DIR=$(winepath -w "$work/data" 2>/dev/null)
export KUGIDAMA_DIR
windows_folder=$(winepath -u 'C:\windows' 2>/dev/null)
appdata_folder=$(winepath -u "$(wine cmd /c echo %APPDATA% 2>/dev/null | tr -d '\r' | tail -n 1)" \
    2>/dev/null)
if [ -z "$windows_folder" ] || [ -z "$appdata_folder" ]; then
    echo "error: wine named no Windows folder or no %APPDATA% in its prefix" >&2
    exit 1
fi

# Puts the prefix back as the set-up left it, before each part: nothing running in it, an empty
# data folder, no settings file in the Windows directory or in %APPDATA%, no frame log, 96 DPI,
# and the pointer in a corner, away from every window (a pointer over a control lights it up).
reset_between_parts() {
    wineserver -k >/dev/null 2>&1 || true
    rm -rf "$work/data" "$appdata_folder/kugidama" "$windows_folder/KUGIDAMA.INI" \
        "$WINEPREFIX/drive_c/frames.log"
    mkdir -p "$work/data"
    wine reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d 96 /f \
        >>"$work/wine-prefix.log" 2>&1
    xdotool mousemove 0 0
}

# Each part in a shell of its own, so that what it exports or defines stays in it; its tally
# comes back in a file. A part that stops on an unexpected error counts as a failure. The shell
# runs in the background and is waited for, as a shell on the left of "||" would run with errexit
# ignored.
# shellcheck disable=SC2030,SC2031 # A part's tally is its own; it comes back in the file.
for part in "${chosen[@]}"; do
    reset_between_parts
    rm -f "$work/tally"
    (
        passed=0
        failed=0
        # shellcheck source=/dev/null
        source "$parts_folder/$part.sh"
        echo "$passed $failed" >"$work/tally"
    ) &
    wait "$!" || true
    if [ -f "$work/tally" ]; then
        read -r part_passed part_failed <"$work/tally"
        passed=$((passed + part_passed))
        failed=$((failed + part_failed))
    else
        fail "$part: the part stopped before its end (see above)"
    fi
done
reset_between_parts

echo "windows: $passed passed, $failed failed ($SECONDS s)"
[ "$failed" -eq 0 ]
