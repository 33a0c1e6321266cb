#!/usr/bin/env bash
# Installs the Debian packages that building, running and testing kugidama need, and only those
# that are missing, so a second run costs a few dpkg look-ups. Works as root or through sudo; says
# what to run when it can do neither.
# Usage: scripts/install-packages.sh [PACKAGE...]   (packages beyond the list below, for a script
# that needs more, such as scripts/check-windows-core.sh)
set -euo pipefail

packages=(
    # build
    cmake ninja-build g++ ccache pkg-config
    qt6-base-dev qt6-multimedia-dev qt6-svg-dev qt6-tools-dev qt6-tools-dev-tools libxcb1-dev
    libgtest-dev libgmock-dev libbenchmark-dev clang-format
    # the fuzz targets and their corpus replay: clang with libFuzzer and the sanitizer runtimes
    clang libclang-rt-dev
    # run: the X11 and offscreen platform plugins, sound through GStreamer into PulseAudio
    qt6-qpa-plugins libqt6multimedia6 libqt6svg6
    gstreamer1.0-plugins-base gstreamer1.0-plugins-good gstreamer1.0-pulseaudio
    fonts-ipafont-gothic
    # the picture generator (its test draws every picture again): blackletter, heavy serif, sans
    fonts-blankenburg fonts-urw-base35 fonts-dejavu-core
    # headless runs and tests: a virtual display, screenshots, a sound server with a null sink
    xvfb x11-apps xauth imagemagick pulseaudio pulseaudio-utils sox
    # a key press on the virtual display, so a headless saver run ends as a viewer ends it
    xdotool
    # another day's clock for one saver process, for savers of two days sharing the files
    faketime
    # a real screen-saver host for the host test, and xrandr to give its display two monitors
    xscreensaver x11-xserver-utils
    # the Debian package and the checkers of what it installs: lintian, desktop entries,
    # AppStream metainfo, XML
    dpkg-dev debhelper lintian desktop-file-utils appstream libxml2-utils
)
packages+=("$@")

missing=()
for package in "${packages[@]}"; do
    status=$(dpkg-query -W -f='${db:Status-Status}' "$package" 2>/dev/null || true)
    if [ "$status" != installed ]; then
        missing+=("$package")
    fi
done
if [ ${#missing[@]} -eq 0 ]; then
    exit 0
fi

echo "Installing missing Debian packages: ${missing[*]}"
if [ "$(id -u)" -eq 0 ]; then
    as_root=()
elif command -v sudo >/dev/null 2>&1 && { sudo -n true 2>/dev/null || [ -t 0 ]; }; then
    as_root=(sudo)
else
    cat >&2 <<MESSAGE
error: these Debian packages are missing, and this script can install them neither as root
nor through sudo (no sudo, or sudo would ask for a password with no terminal to ask on):

    ${missing[*]}

Install them as root, then run this command again:

    apt-get update && apt-get install -y ${missing[*]}
MESSAGE
    exit 1
fi

"${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update
"${as_root[@]}" env DEBIAN_FRONTEND=noninteractive \
    apt-get install -y --no-install-recommends "${missing[@]}"
