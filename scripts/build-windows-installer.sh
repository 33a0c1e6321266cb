#!/usr/bin/env bash
# Packages the Windows program that scripts/build-windows.sh built (it calls this script last):
#   build-windows/kugidama-setup.exe                 the installer (NSIS, windows/installer/)
#   build-windows/kugidama-<version>-windows.zip     kugidama.scr and kugidama-data.exe (64-bit),
#                                                    32bit/ with the same two, README-windows.txt
# The version is the project's (CMakeLists.txt), as the 64-bit build's configuration recorded it,
# the same one the program shows. Installs NSIS and zip when they are missing.
# With KUGIDAMA_SIGN_CERT and KUGIDAMA_SIGN_KEY set (and KUGIDAMA_SIGN_KEY_PASSWORD, when the key
# has one; see scripts/sign-windows-file.sh), both kugidama.scr and kugidama-data.exe, the
# installer and its uninstaller are signed with that certificate (osslsigncode); without them,
# they are not, and it says so.
# Usage: scripts/build-windows-installer.sh [--amd64-for-check]
#   --amd64-for-check  makes only build-windows/check-installer/kugidama-setup.exe (from the
#                      programs copied into build-windows/check-installer/package/), the same
#                      installer as a 64-bit program, for scripts/check-windows-installer.sh
#                      where wine cannot run 32-bit programs; it is not for users (it does not
#                      start on 32-bit Windows)
set -euo pipefail
cd "$(dirname "$0")/.."

amd64_for_check=false
case "${1:-}" in
"") ;;
--amd64-for-check) amd64_for_check=true ;;
*)
    echo "error: unknown option \"$1\" (scripts/build-windows-installer.sh [--amd64-for-check])" >&2
    exit 2
    ;;
esac

scripts/install-packages.sh nsis zip

# Signing needs both the certificate and its key: with one of them alone the files would come out
# unsigned although signing was asked for.
signing=false
if [ -n "${KUGIDAMA_SIGN_CERT:-}" ] || [ -n "${KUGIDAMA_SIGN_KEY:-}" ]; then
    if [ -z "${KUGIDAMA_SIGN_CERT:-}" ] || [ -z "${KUGIDAMA_SIGN_KEY:-}" ]; then
        echo "error: to sign, set both KUGIDAMA_SIGN_CERT (the certificate) and" \
            "KUGIDAMA_SIGN_KEY (its private key); to build unsigned, set neither" >&2
        exit 1
    fi
    signing=true
    scripts/install-packages.sh osslsigncode
elif [ -n "${KUGIDAMA_SIGN_KEY_PASSWORD:-}" ]; then
    echo "error: KUGIDAMA_SIGN_KEY_PASSWORD is set, but no KUGIDAMA_SIGN_CERT and" \
        "KUGIDAMA_SIGN_KEY to sign with" >&2
    exit 1
fi

program64=build-windows/kugidama.scr
program32=build-windows-32/kugidama.scr
counter64=build-windows/kugidama-data.exe
counter32=build-windows-32/kugidama-data.exe
for program in "$program64" "$program32" "$counter64" "$counter32"; do
    if [ ! -f "$program" ]; then
        echo "error: $program is missing; build it with scripts/build-windows.sh" >&2
        exit 1
    fi
done
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' build-windows/CMakeCache.txt)
if ! [[ $version =~ ^[0-9]+\.[0-9]+\.[0-9]+$ ]]; then
    echo "error: no version of the form 1.2.3 in build-windows/CMakeCache.txt (found" \
        "\"$version\")" >&2
    exit 1
fi

staging=build-windows/package
if $amd64_for_check; then
    staging=build-windows/check-installer/package
fi
rm -rf "$staging"
mkdir -p "$staging/32bit"
# Notepad on every Windows since 7 reads UTF-8 with a byte-order mark and CRLF line ends; the
# file in the tree stays plain UTF-8 for editing.
readme=$staging/README-windows.txt
{
    printf '\xef\xbb\xbf'
    sed 's/$/\r/' windows/installer/README-windows.txt
} >"$readme"
cp "$program64" "$staging/kugidama.scr"
cp "$program32" "$staging/32bit/kugidama.scr"
cp "$counter64" "$staging/kugidama-data.exe"
cp "$counter32" "$staging/32bit/kugidama-data.exe"
# The copies are signed, before they go into the installer and the zip; the builds stay as the
# linker made them.
sign_command=()
if $signing; then
    scripts/sign-windows-file.sh "$staging/kugidama.scr" "$staging/32bit/kugidama.scr" \
        "$staging/kugidama-data.exe" "$staging/32bit/kugidama-data.exe"
    # makensis signs the uninstaller it writes into the installer, then the installer itself.
    sign_command=(-DSIGN_COMMAND="$PWD/scripts/sign-windows-file.sh")
fi

# What the files take, in KiB, rounded up.
kibibytes() {
    local total=0 size
    for size in $(stat -c %s "$@"); do
        total=$((total + size))
    done
    echo $(((total + 1023) / 1024))
}

installer=build-windows/kugidama-setup.exe
target=()
if $amd64_for_check; then
    mkdir -p build-windows/check-installer
    installer=build-windows/check-installer/kugidama-setup.exe
    target=(-DAMD64_INSTALLER)
fi
rm -f "$installer"
# -V2: warnings and errors only; every warning fails the build, as the compilers' do.
makensis -V2 -WX -INPUTCHARSET UTF8 "${target[@]}" "${sign_command[@]}" \
    -DVERSION="$version" \
    -DPROGRAM64="$PWD/$staging/kugidama.scr" \
    -DPROGRAM32="$PWD/$staging/32bit/kugidama.scr" \
    -DCOUNTER64="$PWD/$staging/kugidama-data.exe" \
    -DCOUNTER32="$PWD/$staging/32bit/kugidama-data.exe" \
    -DREADME="$PWD/$readme" \
    -DSIZE64_KIB="$(kibibytes "$staging/kugidama.scr" "$staging/kugidama-data.exe" "$readme")" \
    -DSIZE32_KIB="$(kibibytes "$staging/32bit/kugidama.scr" "$staging/32bit/kugidama-data.exe" \
        "$readme")" \
    -DICON="$PWD/art/rendered/program_icon.ico" \
    -DOUTFILE="$PWD/$installer" \
    windows/installer/kugidama_setup.nsi
echo "$installer: $(stat -c %s "$installer") bytes, version $version"
# Plainly, at the end of the build: Windows SmartScreen and Defender warn of, or block, programs
# that carry no signature.
if $signing; then
    signed_note="signed with $KUGIDAMA_SIGN_CERT"
else
    signed_note="NOT SIGNED (set KUGIDAMA_SIGN_CERT and KUGIDAMA_SIGN_KEY to sign; see docs/windows.md)"
fi
if $amd64_for_check; then
    echo "$installer and the programs in it: $signed_note"
    exit 0
fi

archive=build-windows/kugidama-$version-windows.zip
rm -f "$archive"
# -X: no Unix owners and permissions, which mean nothing on Windows.
(cd "$staging" && zip -q -X -r "$OLDPWD/$archive" kugidama.scr kugidama-data.exe 32bit \
    README-windows.txt)
echo "$archive: $(stat -c %s "$archive") bytes"
echo "kugidama.scr and kugidama-data.exe (64-bit and 32-bit, in $staging/, the installer and" \
    "the zip), kugidama-setup.exe and its uninstaller: $signed_note"
