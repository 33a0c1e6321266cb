#!/usr/bin/env bash
# Packages the Windows program that scripts/build-windows.sh built (it calls this script last):
#   build-windows/kugidama-setup.exe                 the installer (NSIS, windows/installer/)
#   build-windows/kugidama-<version>-windows.zip     kugidama.scr and kugidama-data.exe (64-bit),
#                                                    32bit/ with the same two, README-windows.txt
# The version is the project's (CMakeLists.txt), as the 64-bit build's configuration recorded it,
# the same one the program shows. Installs NSIS and zip when they are missing.
# Usage: scripts/build-windows-installer.sh [--amd64-for-check]
#   --amd64-for-check  makes only build-windows/check-installer/kugidama-setup.exe, the same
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
makensis -V2 -WX -INPUTCHARSET UTF8 "${target[@]}" \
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
if $amd64_for_check; then
    exit 0
fi

archive=build-windows/kugidama-$version-windows.zip
rm -f "$archive"
# -X: no Unix owners and permissions, which mean nothing on Windows.
(cd "$staging" && zip -q -X -r "$OLDPWD/$archive" kugidama.scr kugidama-data.exe 32bit \
    README-windows.txt)
echo "$archive: $(stat -c %s "$archive") bytes"
