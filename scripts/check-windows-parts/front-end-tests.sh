# A part of scripts/check-windows.sh: the front end's test programs, built with GoogleTest
# (windows_shell_tests.exe: the switch table, the preview parent, the program title, the display
# on a GDI surface at 100 % and 200 %, the pictures' multiple at each DPI, the tick timer, the
# saver window in a preview parent; windows_saver_parts_tests.exe: the big-hit list's lines, the
# list panel at 96, 144 and 192 DPI, the settings carried over from the Windows directory, where
# sound files are looked for, the sounds' set-up).
# shellcheck shell=bash
# The driver and the helpers it sources define what is used here and use what is defined here.
# shellcheck disable=SC2034,SC2154

echo "== the front end's tests (at ${SECONDS} s)"
for tests in windows_shell_tests windows_saver_parts_tests; do
    if wine "build-windows/$tests.exe" >"$work/tests.log" 2>&1 &&
        grep -q '^\[  PASSED  \]' "$work/tests.log"; then
        pass "$tests.exe: $(grep '^\[  PASSED  \]' "$work/tests.log")"
    else
        wine_output "$work/tests.log"
        fail "$tests.exe"
    fi
done

