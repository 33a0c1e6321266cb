#!/usr/bin/env bash
# Builds the Windows program kugidama.scr with mingw-w64, for 64-bit Windows
# (build-windows/kugidama.scr, with the front end's tests, windows_shell_tests.exe) and for 32-bit
# Windows (build-windows-32/kugidama.scr): one stripped file each, the C and C++ runtimes linked
# in, and checks that each imports nothing but the system's own DLLs, so the one file is all a
# Windows machine needs. Then packages them (scripts/build-windows-installer.sh): the installer
# build-windows/kugidama-setup.exe and build-windows/kugidama-<version>-windows.zip. Installs the
# two mingw-w64 compilers and GoogleTest's sources when they are missing.
# Usage: scripts/build-windows.sh [cmake options...]
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-packages.sh g++-mingw-w64-x86-64-posix g++-mingw-w64-i686-posix googletest

# What every Windows since 7 has in its system folder. Anything else (a mingw runtime DLL above
# all) would have to be shipped beside the program.
system_dlls=(advapi32.dll comctl32.dll comdlg32.dll gdi32.dll imm32.dll kernel32.dll msimg32.dll msvcrt.dll
    ole32.dll oleaut32.dll shell32.dll user32.dll uxtheme.dll windowscodecs.dll winmm.dll)

build_one() {
    local folder=$1 architecture=$2
    shift 2
    local options=(-DKUGIDAMA_WERROR=ON "$@")
    # The toolchain counts only when a build folder is made; CMake warns of it on a later run.
    if [ ! -f "$folder/CMakeCache.txt" ]; then
        options+=(-DCMAKE_TOOLCHAIN_FILE="cmake/mingw-w64-$architecture-toolchain.cmake"
            -DCMAKE_BUILD_TYPE=MinSizeRel)
    fi
    echo "== kugidama.scr for $architecture ($folder)"
    scripts/build.sh "$folder" "${options[@]}"

    local program=$folder/kugidama.scr
    local dlls
    dlls=$("$architecture-w64-mingw32-objdump" -p "$program" | sed -n 's/^\s*DLL Name: //p')
    local dll foreign=()
    for dll in $dlls; do
        if [[ " ${system_dlls[*]} " != *" ${dll,,} "* ]]; then
            foreign+=("$dll")
        fi
    done
    if [ ${#foreign[@]} -gt 0 ]; then
        echo "error: $program imports DLLs that are not part of Windows: ${foreign[*]}" >&2
        exit 1
    fi
    echo "$program: $(stat -c %s "$program") bytes, imports $(echo $dlls | tr ' ' ',')"
}

# No GoogleTest is installed for Windows: its sources are built along. The tests run under wine,
# which here has no 32-bit half, so only the 64-bit build has them.
build_one build-windows x86_64 -DKUGIDAMA_GOOGLETEST_SOURCE=/usr/src/googletest "$@"
build_one build-windows-32 i686 -DKUGIDAMA_BUILD_TESTS=OFF "$@"

scripts/build-windows-installer.sh
