#!/usr/bin/env bash
# Checks the Windows build of the standard-library core (which also reads Boost's header-only
# Multiprecision): builds the engine, the odds sheet, the compositor, the storage with its Win32
# file calls and kugidama-sim natively
# (build-core-linux/) and for 64-bit Windows with mingw-w64
# (build-core-windows/, with their tests), runs those tests under wine, then runs the Windows
# kugidama-sim.exe under wine and compares its traces with the native ones byte for byte, for
# several machine types, seeds and starting states, and its odds sheet with the native one.
# Installs mingw-w64, wine and GoogleTest's sources when they are missing. Needs no display: wine
# runs headless in a wine prefix of its own that is removed at the end.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-packages.sh g++-mingw-w64-x86-64-posix wine wine64 googletest

echo "== standard-library core, native build"
scripts/build.sh build-core-linux -DKUGIDAMA_CORE_ONLY=ON -DKUGIDAMA_WERROR=ON \
    -DKUGIDAMA_BUILD_TESTS=OFF
echo "== standard-library core, Windows build (mingw-w64)"
# No GoogleTest is installed for Windows: its sources are built along.
windows_options=(-DKUGIDAMA_CORE_ONLY=ON -DKUGIDAMA_WERROR=ON
    -DKUGIDAMA_GOOGLETEST_SOURCE=/usr/src/googletest)
# Boost is used header-only, and Debian has no Boost for mingw: the Windows build reads the host's
# headers through a folder that holds nothing but a link to /usr/include/boost, so that nothing
# else of the host's /usr/include (its C library's headers above all) can stand in for mingw's.
boost_headers=$PWD/build-core-windows/host-boost-headers
mkdir -p "$boost_headers"
ln -sfn /usr/include/boost "$boost_headers/boost"
windows_options+=(-DBoost_INCLUDE_DIR="$boost_headers")
# The toolchain counts only when a build folder is made; CMake warns of it on a later run.
if [ ! -f build-core-windows/CMakeCache.txt ]; then
    windows_options+=(-DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64-toolchain.cmake)
fi
scripts/build.sh build-core-windows "${windows_options[@]}"

native_sim=build-core-linux/kugidama-sim
windows_sim=build-core-windows/kugidama-sim.exe

# Debian 12 has the "wine" launcher, which picks the 64-bit loader when no 32-bit one is there.
wine=$(command -v wine || command -v wine64 || true)
if [ -z "$wine" ]; then
    echo "error: neither wine nor wine64 is on PATH" >&2
    exit 1
fi

work=$(mktemp -d)
export WINEPREFIX="$work/wine-prefix"
export WINEDEBUG=-all
# No Mono or Gecko: a console program needs neither, and fetching them would ask on a dialog.
export WINEDLLOVERRIDES="mscoree,mshtml="
unset DISPLAY WAYLAND_DISPLAY
cleanup() {
    # The wine server outlives the last program by a few seconds; end it before its prefix goes.
    wineserver -k >/dev/null 2>&1 || true
    rm -rf "$work"
}
trap cleanup EXIT

echo "== preparing a wine prefix"
if ! "$wine" wineboot --init >"$work/wineboot.log" 2>&1; then
    cat "$work/wineboot.log" >&2
    echo "error: wine could not prepare its prefix" >&2
    exit 1
fi

passed=0
failed=0

echo "== the core's tests under wine"
test_programs=(build-core-windows/*_tests.exe)
if [ ! -e "${test_programs[0]}" ]; then
    echo "FAIL: the Windows build made no test programs"
    failed=$((failed + 1))
    test_programs=()
fi
for program in "${test_programs[@]}"; do
    status=0
    "$wine" "$program" >"$work/test.log" 2>&1 || status=$?
    if [ "$status" -eq 0 ] && grep -q '^\[  PASSED  \]' "$work/test.log"; then
        echo "passed $(basename "$program"): $(grep '^\[  PASSED  \]' "$work/test.log")"
        passed=$((passed + 1))
    else
        cat "$work/test.log"
        echo "FAIL $(basename "$program"): exit status $status under wine"
        failed=$((failed + 1))
    fi
done

echo "== kugidama-sim traces, native and under wine"
# One case a line: the kugidama-sim options after --trace. Every machine type (9 is the hidden
# one, 7 an unknown number that makes every spin a big hit), seeds at both ends of the range, the
# probability-change mode restored at start, counters carried over from earlier in the day, a
# small screen.
cases=(
    "--speck 1 --seed 0 --ticks 300000"
    "--speck 2 --seed 1 --ticks 300000"
    "--speck 3 --seed 4294967295 --ticks 300000"
    "--speck 4 --seed 20261216 --ticks 300000 --kakuhen 1"
    "--speck 5 --seed 12345 --ticks 300000 --counters 3,150,2000"
    "--speck 9 --seed 777 --ticks 300000 --screen 800x600"
    "--speck 7 --seed 42 --ticks 50000"
)

for case in "${cases[@]}"; do
    read -r -a options <<<"$case"
    native_status=0
    windows_status=0
    "$native_sim" --trace "${options[@]}" >"$work/native.trace" || native_status=$?
    "$wine" "$windows_sim" --trace "${options[@]}" >"$work/windows.trace" || windows_status=$?
    lines=$(wc -l <"$work/native.trace")
    hits=$(grep -c ' hit-line$' "$work/native.trace" || true)
    if [ "$native_status" -ne 0 ] || [ "$windows_status" -ne 0 ]; then
        echo "FAIL $case: exit status $native_status natively, $windows_status under wine"
        failed=$((failed + 1))
    elif ! cmp -s "$work/native.trace" "$work/windows.trace"; then
        echo "FAIL $case: the traces differ; first difference:"
        cmp "$work/native.trace" "$work/windows.trace" || true
        diff "$work/native.trace" "$work/windows.trace" | head -n 6 || true
        failed=$((failed + 1))
    elif [ "$lines" -eq 0 ]; then
        echo "FAIL $case: empty trace"
        failed=$((failed + 1))
    else
        echo "same $case: $lines lines, $hits big hits"
        passed=$((passed + 1))
    fi
done

echo "== kugidama-sim odds sheet, native and under wine"
# The report and the plot must agree to the byte; the report is text, which Windows writes with
# CR LF line ends. The JSON file is left out: it holds full-precision values computed through the
# C library's erfc and log, whose last digits differ between C libraries.
stats_options=(--stats --speck all --days 3 --seed 1 --jobs 2)
native_status=0
windows_status=0
"$native_sim" "${stats_options[@]}" --plot "$work/native.svg" >"$work/native.report" ||
    native_status=$?
"$wine" "$windows_sim" "${stats_options[@]}" --plot "$work/windows.svg" >"$work/windows.report" ||
    windows_status=$?
tr -d '\r' <"$work/windows.report" >"$work/windows-lf.report"
if [ "$native_status" -ne 0 ] || [ "$windows_status" -ne 0 ]; then
    echo "FAIL ${stats_options[*]}: exit status $native_status natively, $windows_status under wine"
    failed=$((failed + 1))
elif ! cmp -s "$work/native.report" "$work/windows-lf.report" ||
    ! cmp -s "$work/native.svg" "$work/windows.svg"; then
    echo "FAIL ${stats_options[*]}: the odds sheets differ"
    diff "$work/native.report" "$work/windows-lf.report" | head -n 6 || true
    cmp "$work/native.svg" "$work/windows.svg" || true
    failed=$((failed + 1))
else
    echo "same ${stats_options[*]}: $(wc -l <"$work/native.report") report lines and the plot"
    passed=$((passed + 1))
fi

# A malformed command line ends both builds with the usage message and status 2.
native_status=0
windows_status=0
"$native_sim" --trace --ticks many 2>/dev/null || native_status=$?
"$wine" "$windows_sim" --trace --ticks many 2>/dev/null || windows_status=$?
if [ "$native_status" -eq 2 ] && [ "$windows_status" -eq 2 ]; then
    echo "same malformed command line: status 2"
    passed=$((passed + 1))
else
    echo "FAIL malformed command line: exit status $native_status natively, $windows_status under wine"
    failed=$((failed + 1))
fi

echo "windows-core: $passed passed, $failed failed"
[ "$failed" -eq 0 ]
