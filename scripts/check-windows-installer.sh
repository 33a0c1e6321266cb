#!/usr/bin/env bash
# Checks the Windows installer under wine, as an administrator would run it silently, and the
# 32-bit program: builds both programs, the installer and the zip (scripts/build-windows.sh),
# then, each in a fresh wine prefix on a virtual display of its own:
#   64-bit Windows   kugidama-setup.exe /S /SETCURRENT=yes ends with status 2 and installs
#                    nothing; kugidama-setup.exe /S installs, the uninstaller (/S) removes,
#                    each compared with the table of files and registry values below (the
#                    64-bit build in System32, the uninstaller's entry in the 64-bit registry,
#                    the current screen saver set over another one and that one given back,
#                    the data folder kept); installed twice, the uninstall still gives back the
#                    one before the first; over no screen saver, none after the uninstall; with
#                    /SETCURRENT=0 another current screen saver stays as it was, through the
#                    install and the uninstall
#   32-bit Windows   kugidama-setup.exe /S installs the 32-bit build; it opens its settings
#                    dialog (/c) and its saver window (/s) and ends; the uninstaller removes it
# The installer is a 32-bit program (one installer for both kinds of Windows), and so is the
# 32-bit kugidama.scr: they need wine's 32-bit half (wine32:i386), which needs a kernel that runs
# 32-bit programs. Without it, the 64-bit sessions check the same installer built as a 64-bit
# program (scripts/build-windows-installer.sh --amd64-for-check), whose only difference is that
# it needs no way past WOW64's redirection to System32, and the 32-bit session is skipped.
# Usage: scripts/check-windows-installer.sh [--with-wine32]
#   --with-wine32  installs wine32:i386 first (and the i386 architecture). Only where the kernel
#                  runs 32-bit programs: elsewhere wine's launcher, which starts its 32-bit loader
#                  whenever it is there, then fails for every program, 64-bit ones too.
set -euo pipefail
cd "$(dirname "$0")/.."

with_wine32=false
case "${1:-}" in
"") ;;
--with-wine32) with_wine32=true ;;
*)
    echo "error: unknown option \"$1\" (scripts/check-windows-installer.sh [--with-wine32])" >&2
    exit 2
    ;;
esac

# A certificate of this run's own, thrown away at its end, for the signed build below.
signing_folder=$(mktemp -d)
trap 'rm -rf "$signing_folder"' EXIT
scripts/build-windows.sh | tee "$signing_folder/build.log"
scripts/install-packages.sh wine wine64 xvfb xdotool x11-utils fonts-ipafont-gothic openssl \
    osslsigncode
if $with_wine32; then
    scripts/install-packages.sh wine32:i386
fi

# Wine's 32-bit loader, when it is there, must run, or no wine program does.
wine32_loader=/usr/lib/wine/wine
wine32=false
if [ -e "$wine32_loader" ]; then
    if ! "$wine32_loader" --version >/dev/null 2>&1; then
        echo "error: wine's 32-bit half (wine32:i386) is installed, but $wine32_loader does not" \
            "run here (a kernel without 32-bit programs?), so wine runs nothing at all." \
            "Remove it: apt-get remove wine32:i386 libwine:i386" >&2
        exit 1
    fi
    wine32=true
fi

# The 64-bit build of the installer, signed with a self-signed certificate made for this run (its
# key under a password of this run's own), as a release is signed with a real one.
signing_password=$(openssl rand -hex 16)
openssl req -x509 -newkey rsa:2048 -sha256 -days 1 -subj "/CN=kugidama check (throwaway)" \
    -keyout "$signing_folder/key.pem" -out "$signing_folder/certificate.pem" \
    -passout fd:3 3<<<"$signing_password" 2>/dev/null
KUGIDAMA_SIGN_CERT=$signing_folder/certificate.pem KUGIDAMA_SIGN_KEY=$signing_folder/key.pem \
    KUGIDAMA_SIGN_KEY_PASSWORD=$signing_password KUGIDAMA_SIGN_TIMESTAMP_URL='' \
    scripts/build-windows-installer.sh --amd64-for-check
check_installer=$PWD/build-windows/check-installer

# The installer the sessions run, and the programs in it (as it packed them).
setup=$PWD/build-windows/kugidama-setup.exe
package=$PWD/build-windows/package
installer_signed=false
if ! $wine32; then
    echo "wine here runs no 32-bit programs: the 64-bit build of the installer stands in, and" \
        "the 32-bit session is skipped"
    setup=$check_installer/kugidama-setup.exe
    package=$check_installer/package
    installer_signed=true
fi
program64=$package/kugidama.scr
program32=$package/32bit/kugidama.scr
readme=$package/README-windows.txt
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' build-windows/CMakeCache.txt)

# shellcheck source=scripts/test-services.sh
source scripts/test-services.sh
# shellcheck source=scripts/wine-session.sh
source scripts/wine-session.sh
start_test_display

work=$(mktemp -d)
cleanup() {
    # The wine server outlives the last program by a few seconds; end it (and whatever of ours
    # still runs in the prefix) before the prefix goes.
    [ -n "${WINEPREFIX:-}" ] && { wineserver -k >/dev/null 2>&1 || true; }
    rm -rf "$work" "$signing_folder"
    stop_test_services
}
trap cleanup EXIT
# A pointer over a control lights it up; it waits in a corner, away from every window.
xdotool mousemove 0 0

skipped=0

echo "== signatures (at ${SECONDS} s)"
# Whether file $1 carries a signature that holds for its bytes, made with this run's certificate;
# osslsigncode's words are in $work/verify.log.
signed_by_check() {
    osslsigncode verify -CAfile "$signing_folder/certificate.pem" -in "$1" >"$work/verify.log" 2>&1
}
# Whether file $1 carries any signature at all.
has_signature() {
    rm -f "$work/signature.der"
    osslsigncode extract-signature -in "$1" -out "$work/signature.der" >/dev/null 2>&1
}
for file in "$check_installer/package/kugidama.scr" "$check_installer/package/32bit/kugidama.scr" \
    "$check_installer/package/kugidama-data.exe" "$check_installer/package/32bit/kugidama-data.exe" \
    "$check_installer/kugidama-setup.exe"; do
    if signed_by_check "$file"; then
        pass "signed: ${file#"$PWD"/}"
    else
        fail "signed: ${file#"$PWD"/} does not verify:"
        sed 's/^/    /' "$work/verify.log"
    fi
done
# A signature that holds for other bytes is refused: one byte changed in the program's code.
cp "$check_installer/package/kugidama.scr" "$work/changed.scr"
printf '\x90' | dd of="$work/changed.scr" bs=1 seek=4096 conv=notrunc status=none
if signed_by_check "$work/changed.scr"; then
    fail "signed: a program changed after its signing still verifies"
else
    pass "signed: a program changed after its signing no longer verifies"
fi
if [ -n "${KUGIDAMA_SIGN_CERT:-}" ]; then
    echo "skipped: the unsigned build (KUGIDAMA_SIGN_CERT is set here, so it was signed)"
elif ! grep -q "NOT SIGNED" "$signing_folder/build.log"; then
    fail "unsigned: scripts/build-windows.sh did not say that its files are not signed"
elif has_signature build-windows/kugidama-setup.exe || has_signature build-windows/package/kugidama.scr ||
    has_signature build-windows/package/32bit/kugidama.scr; then
    fail "unsigned: a file of the unsigned build carries a signature"
else
    pass "unsigned: without a certificate nothing is signed, and the build says so"
fi

# Runs a Windows program of the prefix to its end; $status is its exit status, its words are in
# $work/program.log.
run_program() {
    status=0
    wine "$@" >"$work/program.log" 2>&1 || status=$?
}
program_output() {
    wine_output "$work/program.log" | sed 's/^/    /'
}

# What a path under the prefix's drive C: is: absent, a folder, the 64-bit build, the 32-bit
# build, the read-me, or a file.
file_state() {
    local path=$WINEPREFIX/drive_c/$1
    if [ -d "$path" ]; then
        echo "a folder"
    elif [ ! -e "$path" ]; then
        echo "absent"
    elif cmp -s "$path" "$program64"; then
        echo "the 64-bit build"
    elif cmp -s "$path" "$program32"; then
        echo "the 32-bit build"
    elif cmp -s "$path" "$readme"; then
        echo "the read-me"
    else
        echo "a file"
    fi
}

# The registry keys that matter, exported (reg export: UTF-16 .reg text) into $work/keys/.
declare -A registry_keys=(
    [uninstall]='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\kugidama'
    [wow64]='HKLM\Software\WOW6432Node\Microsoft\Windows\CurrentVersion\Uninstall\kugidama'
    [desktop]='HKCU\Control Panel\Desktop'
    [previous]='HKCU\Software\kugidama\Setup'
)
export_keys() {
    rm -rf "$work/keys"
    mkdir -p "$work/keys"
    local name
    for name in "${!registry_keys[@]}"; do
        if wine reg export "${registry_keys[$name]}" "$(winepath -w "$work/keys/$name.reg" 2>/dev/null)" /y \
            >/dev/null 2>&1; then
            iconv -f UTF-16 -t UTF-8 "$work/keys/$name.reg" | tr -d '\r' >"$work/keys/$name.txt"
        fi
    done
}
# Value $2 of the exported key $1 (uninstall, wow64, desktop) as .reg text writes it
# ("text" with \\ for \, dword:00000001), or (absent).
registry_value() {
    local file=$work/keys/$1.txt
    if [ ! -f "$file" ]; then
        echo "(no key)"
        return
    fi
    awk -v name="\"$2\"=" 'index($0, name) == 1 { print substr($0, length(name) + 1); found = 1 }
        END { if (!found) print "(absent)" }' "$file"
}

# Compares the prefix with the column $1 (1: after the install, 2: after the uninstall) of the
# tables $files and $values (rows: what|after install|after uninstall), in the session $2.
check_state() {
    local column=$1 session=$2 row what expected actual key value
    local -a cells
    export_keys
    for row in "${files[@]}"; do
        IFS='|' read -r -a cells <<<"$row"
        what=${cells[0]}
        expected=${cells[column]}
        actual=$(file_state "$what")
        if [ "$actual" = "$expected" ]; then
            pass "$session: C:/$what: $actual"
        else
            fail "$session: C:/$what: $actual, expected $expected"
        fi
    done
    for row in "${values[@]}"; do
        IFS='|' read -r -a cells <<<"$row"
        key=${cells[0]%% *}
        value=${cells[0]#* }
        expected=${cells[column]}
        actual=$(registry_value "$key" "$value")
        if [ "$actual" = "$expected" ]; then
            pass "$session: $key $value: $actual"
        else
            fail "$session: $key $value: $actual, expected $expected"
        fi
    done
}

# The uninstaller's share of the list of programs, in KiB: the programs' sizes (the saver and the
# data counter beside it, $3), rounded up.
check_estimated_size() {
    local session=$1 program=$2 counter=${3:-$package/kugidama-data.exe}
    local actual low high
    actual=$(registry_value uninstall EstimatedSize)
    low=$((($(stat -c %s "$program") + $(stat -c %s "$counter")) / 1024))
    high=$(((($(stat -c %s "$program") + $(stat -c %s "$counter") + $(stat -c %s "$readme")) / 1024) + 200))
    if [[ $actual =~ ^dword:([0-9a-f]{8})$ ]] && [ $((16#${BASH_REMATCH[1]})) -ge "$low" ] &&
        [ $((16#${BASH_REMATCH[1]})) -le "$high" ]; then
        pass "$session: EstimatedSize $((16#${BASH_REMATCH[1]})) KiB"
    else
        fail "$session: EstimatedSize $actual, expected between $low and $high KiB"
    fi
}

# Installs silently with the switches $2... ($installs times, once unless set), checks the
# tables, puts a settings file into the data folder, uninstalls silently, checks the tables
# again. The session's name is $1.
install_and_uninstall() {
    local session=$1 round
    shift
    put_data_file
    for round in $(seq "${installs:-1}"); do
        run_program "$setup" /S "$@"
        if [ "$status" -ne 0 ]; then
            fail "$session: kugidama-setup.exe /S $* (install $round): exit status $status"
            program_output
        fi
    done
    check_state 1 "$session (installed)"
    check_estimated_size "$session" "$installed_program_file"
    if $installer_signed; then
        local installed
        for installed in windows/system32/kugidama.scr "Program Files/kugidama/kugidama-data.exe" \
            "Program Files/kugidama/uninstall.exe"; do
            if signed_by_check "$WINEPREFIX/drive_c/$installed"; then
                pass "$session: C:/$installed is signed"
            else
                fail "$session: C:/$installed does not verify:"
                sed 's/^/    /' "$work/verify.log"
            fi
        done
    fi
    # The uninstaller copies itself away and ends, so that its copy can remove it; it is done
    # when every program in the prefix is.
    run_program 'C:\Program Files\kugidama\uninstall.exe' /S
    if [ "$status" -ne 0 ]; then
        fail "$session: uninstall.exe /S: exit status $status"
        program_output
    fi
    if ! wait_for_prefix_idle; then
        fail "$session: the uninstaller did not end within ${wine_exit_seconds} s"
    fi
    check_state 2 "$session (uninstalled)"
}

# The viewer's settings in the data folder, which the uninstaller leaves where they are.
put_data_file() {
    mkdir -p "$(dirname "$WINEPREFIX/drive_c/$data")"
    printf '[KUGIDAMA-CONFIG]\r\n' >"$WINEPREFIX/drive_c/$data"
}

# The Windows user's data folder, under drive C:.
data_file_under_drive_c() {
    local appdata
    appdata=$(wine cmd /c echo '%APPDATA%' 2>/dev/null | tr -d '\r')
    appdata=${appdata#[Cc]:\\}
    echo "${appdata//\\//}/kugidama/KUGIDAMA.INI"
}

# The table: each row what | after the install | after the uninstall. Files are under drive C:;
# registry values are as .reg text writes them. $installed_program is the build that belongs in
# System32; $data (under drive C:) the data folder's settings file, put there before the
# uninstall. The current screen saver's rows come from each session.
common_rows() {
    files=(
        "windows/system32/kugidama.scr|$installed_program|absent"
        "windows/syswow64/kugidama.scr|absent|absent"
        "Program Files/kugidama/uninstall.exe|a file|absent"
        "Program Files/kugidama/README-windows.txt|the read-me|absent"
        "Program Files/kugidama/kugidama-data.exe|a file|absent"
        "ProgramData/Microsoft/Windows/Start Menu/Programs/くぎだまホール データカウンター.lnk|a file|absent"
        "Program Files/kugidama|a folder|absent"
        "Program Files (x86)/kugidama|absent|absent"
        "$data|a file|a file"
    )
    values=(
        'uninstall DisplayName|"くぎだまホール"|(no key)'
        'uninstall DisplayVersion|"'"$version"'"|(no key)'
        'uninstall Publisher|"kugidama developers"|(no key)'
        'uninstall DisplayIcon|"C:\\windows\\system32\\kugidama.scr,0"|(no key)'
        'uninstall InstallLocation|"C:\\Program Files\\kugidama"|(no key)'
        'uninstall UninstallString|"\"C:\\Program Files\\kugidama\\uninstall.exe\""|(no key)'
        'uninstall QuietUninstallString|"\"C:\\Program Files\\kugidama\\uninstall.exe\" /S"|(no key)'
        'uninstall NoModify|dword:00000001|(no key)'
        'uninstall NoRepair|dword:00000001|(no key)'
        # Not in the 32-bit registry, where Apps & Features would not look first.
        'wow64 DisplayName|(no key)|(no key)'
    )
}
# The short (8.3) path Windows writes for a screen saver; kugidama.scr is already one.
ours='"C:\\windows\\system32\\kugidama.scr"'
# Another screen saver, chosen before the install.
other='C:\windows\system32\other.scr'
other_exported='"C:\\windows\\system32\\other.scr"'
choose_other_screen_saver() {
    wine reg add "${registry_keys[desktop]}" /v SCRNSAVE.EXE /d "$other" /f >/dev/null 2>&1
    wine reg add "${registry_keys[desktop]}" /v ScreenSaveActive /d 0 /f >/dev/null 2>&1
}
# No screen saver at all before the install, as after "(None)" on a system never told of one.
choose_no_screen_saver() {
    wine reg delete "${registry_keys[desktop]}" /v SCRNSAVE.EXE /f >/dev/null 2>&1 || true
    wine reg delete "${registry_keys[desktop]}" /v ScreenSaveActive /f >/dev/null 2>&1 || true
}
# The rows of the current screen saver when the install makes it current over $1 (as .reg text
# writes it, or (absent)) with screen savers $2 ("0", "1" or (absent)): the uninstall gives both
# back, and what the install remembered goes with it.
set_current_rows() {
    local previous_set=dword:00000001 active_set=dword:00000001
    local previous=$1 active=$2
    [ "$previous" = "(absent)" ] && { previous='""'; previous_set=dword:00000000; }
    [ "$active" = "(absent)" ] && { active='""'; active_set=dword:00000000; }
    values+=(
        "desktop SCRNSAVE.EXE|$ours|$1"
        "desktop ScreenSaveActive|\"1\"|$(reg_text "$2")"
        "previous PreviousSaver|$previous|(no key)"
        "previous PreviousSaverSet|$previous_set|(no key)"
        "previous PreviousActive|$(reg_text "$active")|(no key)"
        "previous PreviousActiveSet|$active_set|(no key)"
    )
}
# "1" for 1, "0" for 0, as .reg text quotes a string; the rest as it is.
reg_text() {
    case $1 in
    0 | 1) echo "\"$1\"" ;;
    *) echo "$1" ;;
    esac
}

echo "== 64-bit Windows: a fresh prefix (at ${SECONDS} s)"
if ! make_wine_prefix "$work/prefix64" win64; then
    fail "64-bit Windows: no wine prefix"
else
    data=$(data_file_under_drive_c)
    installed_program="the 64-bit build"
    installed_program_file=$program64

    echo "== 64-bit Windows: a switch not understood (at ${SECONDS} s)"
    run_program "$setup" /S /SETCURRENT=yes
    if [ "$status" -eq 2 ] && [ "$(file_state windows/system32/kugidama.scr)" = absent ] &&
        [ "$(file_state "Program Files/kugidama")" = absent ]; then
        pass "/S /SETCURRENT=yes: exit status 2, nothing installed"
    else
        fail "/S /SETCURRENT=yes: exit status $status (expected 2)," \
            "kugidama.scr $(file_state windows/system32/kugidama.scr)"
        program_output
    fi

    echo "== 64-bit Windows: /S installs and makes it the current screen saver (at ${SECONDS} s)"
    # The uninstall gives back the one before, and whether screen savers were on.
    choose_other_screen_saver
    common_rows
    set_current_rows "$other_exported" 0
    install_and_uninstall "/S"

    echo "== 64-bit Windows: /S twice, then the uninstall gives back the one before (at ${SECONDS} s)"
    # The second install finds this one current and must not remember it as the one before.
    choose_other_screen_saver
    common_rows
    set_current_rows "$other_exported" 0
    installs=2 install_and_uninstall "/S twice"

    echo "== 64-bit Windows: /S with no screen saver before, none after (at ${SECONDS} s)"
    choose_no_screen_saver
    common_rows
    set_current_rows "(absent)" "(absent)"
    install_and_uninstall "/S over none"

    echo "== 64-bit Windows: /S /SETCURRENT=0 leaves the current screen saver (at ${SECONDS} s)"
    choose_other_screen_saver
    common_rows
    values+=(
        "desktop SCRNSAVE.EXE|$other_exported|$other_exported"
        'desktop ScreenSaveActive|"0"|"0"'
        "previous PreviousSaver|(no key)|(no key)"
    )
    install_and_uninstall "/S /SETCURRENT=0" /SETCURRENT=0
    wineserver -k >/dev/null 2>&1 || true
fi

echo "== 32-bit Windows: a fresh prefix (at ${SECONDS} s)"
if ! $wine32; then
    echo "skipped: 32-bit Windows (the installer, the 32-bit program's /c and /s): no wine32"
    skipped=1
elif ! make_wine_prefix "$work/prefix32" win32; then
    fail "32-bit Windows: no wine prefix"
else
    data=$(data_file_under_drive_c)
    installed_program="the 32-bit build"
    choose_other_screen_saver
    common_rows
    set_current_rows "$other_exported" 0
    put_data_file
    run_program "$setup" /S
    if [ "$status" -ne 0 ]; then
        fail "32-bit Windows: kugidama-setup.exe /S: exit status $status"
        program_output
    fi
    installed='C:\windows\system32\kugidama.scr'

    echo "== 32-bit Windows: the installed program's settings dialog, /c (at ${SECONDS} s)"
    export KUGIDAMA_DIR
    KUGIDAMA_DIR=$(winepath -w "$work/data32" 2>/dev/null)
    mkdir -p "$work/data32"
    wine "$installed" /c >"$work/program.log" 2>&1 &
    session=$!
    dialog_title="くぎだまホール Ver. $version"
    window=$(wait_for_window "$dialog_title")
    if [ -z "$window" ]; then
        fail "32-bit /c: no window titled \"$dialog_title\" appeared"
        program_output
    else
        pass "32-bit /c: the settings dialog \"$dialog_title\" appeared"
        # ｷｬﾝｾﾙ, 69 x 25 at 200,316 in the client area; wine's frame is 3 pixels wide with a
        # caption of 19 (no window manager).
        read -r left top < <(xdotool getwindowgeometry "$window" |
            sed -n 's/^ *Position: \([0-9]*\),\([0-9]*\).*/\1 \2/p')
        xdotool mousemove $((left + 3 + 200 + 34)) $((top + 22 + 316 + 12)) click 1
        xdotool mousemove 0 0
    fi
    wait_for_exit "$session"
    if [ "$status" -eq 0 ]; then
        pass "32-bit /c: ｷｬﾝｾﾙ ends it"
    else
        fail "32-bit /c: exit status $status"
        program_output
    fi

    echo "== 32-bit Windows: the installed program's saver, /s (at ${SECONDS} s)"
    wine "$installed" /s >"$work/program.log" 2>&1 &
    session=$!
    window=$(wait_for_window SSaver)
    if [ -z "$window" ]; then
        fail "32-bit /s: no saver window appeared"
        program_output
    else
        pass "32-bit /s: the saver window appeared"
        xdotool key x
    fi
    wait_for_exit "$session"
    if [ "$status" -eq 0 ]; then
        pass "32-bit /s: a key ends it"
    else
        fail "32-bit /s: exit status $status"
        program_output
    fi
    unset KUGIDAMA_DIR

    echo "== 32-bit Windows: the tables (at ${SECONDS} s)"
    check_state 1 "32-bit (installed)"
    check_estimated_size "32-bit" "$program32" "$PWD/build-windows-32/kugidama-data.exe"
    run_program 'C:\Program Files\kugidama\uninstall.exe' /S
    if [ "$status" -ne 0 ]; then
        fail "32-bit: uninstall.exe /S: exit status $status"
        program_output
    fi
    if ! wait_for_prefix_idle; then
        fail "32-bit: the uninstaller did not end within ${wine_exit_seconds} s"
    fi
    check_state 2 "32-bit (uninstalled)"
fi

echo "windows installer: $passed passed, $failed failed, $skipped sessions skipped ($SECONDS s)"
[ "$failed" -eq 0 ]
