#!/usr/bin/env bash
# Builds the Debian packages from the checkout (committed or not): kugidama, and kugidama-sound with
# the sound player and Qt Multimedia behind it, and checks both with lintian; any lintian error
# fails. The packages and the build log stay in build-package/.
# Usage: scripts/build-debian-package.sh
set -euo pipefail
cd "$(dirname "$0")/.."

# Only what the package build needs (debian/control's Build-Depends), not the development and
# test tools.
scripts/install-packages.sh --build-depends

out="$PWD/build-package"
version=$(dpkg-parsechangelog -l debian/changelog -S Version)
# A fixed folder per checkout: dpkg-buildpackage writes the package beside the source, and the
# compiler sees the same paths every time, so ccache finds its earlier work.
source="$out/kugidama-$version"
rm -rf "$source"
mkdir -p "$source"
rm -f "$out"/*.deb "$out"/kugidama_*.changes "$out"/kugidama_*.buildinfo

# The checkout's own files, without build folders or anything else .gitignore leaves out.
if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
    git ls-files -z --cached --others --exclude-standard |
        while IFS= read -r -d '' file; do
            [ -e "$file" ] && printf '%s\0' "$file"
        done |
        tar --null -T - -cf - | tar -xf - -C "$source"
else
    tar --exclude='./build*' --exclude=./screenshots -cf - . | tar -xf - -C "$source"
fi

if command -v ccache >/dev/null 2>&1; then
    export CMAKE_CXX_COMPILER_LAUNCHER=ccache
    export CCACHE_BASEDIR="$source"
fi
export DEB_BUILD_OPTIONS="${DEB_BUILD_OPTIONS:-parallel=${KUGIDAMA_JOBS:-$(nproc)}}"

echo "== building the Debian packages (log: build-package/build.log)"
if ! (cd "$source" && dpkg-buildpackage -us -uc -b) >"$out/build.log" 2>&1; then
    tail -n 60 "$out/build.log"
    echo "FAILED: the Debian packages did not build" >&2
    exit 1
fi
changes=$(ls "$out"/kugidama_"$version"_*.changes)
ls -1 "$out"/*.deb

echo "== lintian"
# Everything lintian says about each package is shown; only errors fail.
lintian --fail-on error --info --display-level '>=pedantic' "$changes"
echo "the Debian packages built and lintian found no errors"
