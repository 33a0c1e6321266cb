#!/usr/bin/env bash
# Installs what is missing, then builds and runs every test twice: a plain build (build/) and one
# with AddressSanitizer and UndefinedBehaviorSanitizer (build-sanitize/). Any failing test or any
# sanitizer report, in a test or in a program a test started, fails the run. Last, the fuzz targets
# (build-fuzz/, clang) replay their seed corpora, so that a fault fuzzing once found stays fixed.
set -euo pipefail
cd "$(dirname "$0")"

scripts/install-packages.sh
source scripts/test-services.sh
start_test_display
start_test_sound

jobs=${KUGIDAMA_JOBS:-$(nproc)}
failed=()

# The core includes no Qt, no front end and no system header outside its OS folder.
echo "== layering"
scripts/check-layering.sh || failed+=("layering")

# Both builds treat warnings as errors, so a new warning fails the run where it is made.
echo "== plain build"
scripts/build.sh build -DKUGIDAMA_WERROR=ON
ctest --test-dir build --output-on-failure -j "$jobs" || failed+=("tests (plain build)")

echo "== AddressSanitizer + UndefinedBehaviorSanitizer build"
scripts/build.sh build-sanitize -DKUGIDAMA_SANITIZE=ON -DKUGIDAMA_BUILD_BENCHMARKS=OFF \
    -DKUGIDAMA_WERROR=ON
reports="$test_services_dir/sanitizer-reports"
mkdir -p "$reports"
ASAN_OPTIONS="halt_on_error=1:abort_on_error=1:detect_leaks=1:log_path=$reports/asan" \
    UBSAN_OPTIONS="halt_on_error=1:abort_on_error=1:print_stacktrace=1:log_path=$reports/ubsan" \
    LSAN_OPTIONS="suppressions=$PWD/scripts/lsan-suppressions.txt:print_suppressions=0" \
    ctest --test-dir build-sanitize --output-on-failure -j "$jobs" ||
    failed+=("tests (sanitizer build)")
# Reports land in files (one per process), so that those of programs a test started count too. A
# file that only lists the suppressions used is no report.
found_report=no
for report in "$reports"/*; do
    [ -e "$report" ] || continue
    if grep -qE 'ERROR: (Address|Leak|UndefinedBehavior)Sanitizer|runtime error:' "$report"; then
        echo "---- sanitizer report $(basename "$report")"
        cat "$report"
        found_report=yes
    fi
done
if [ "$found_report" = yes ]; then
    failed+=("sanitizer reports")
fi

echo "== fuzz targets replaying their corpora"
scripts/build.sh build-fuzz -DKUGIDAMA_FUZZ=ON -DCMAKE_CXX_COMPILER=clang++
ctest --test-dir build-fuzz --output-on-failure -j "$jobs" || failed+=("fuzz corpus replay")

if [ ${#failed[@]} -gt 0 ]; then
    printf 'FAILED: %s\n' "${failed[@]}"
    exit 1
fi
echo "all tests passed in both builds, and the fuzz targets replayed their corpora"
