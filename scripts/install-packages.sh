#!/usr/bin/env bash
# Installs the Debian packages that building, running and testing kugidama need, and only those
# that are missing, so a second run costs a few dpkg look-ups. Works as root or through sudo; says
# what to run when it can do neither. When another package manager holds the package database
# (unattended-upgrades often does on a fresh machine), it says so and waits for it, up to five
# minutes, instead of failing.
# Usage: scripts/install-packages.sh [PACKAGE...]   (packages beyond the list below, for a script
#            that needs more, such as scripts/check-windows-core.sh; a package of another
#            architecture, such as wine32:i386 for scripts/check-windows-installer.sh --with-wine32,
#            makes dpkg accept that architecture first)
#        scripts/install-packages.sh --build-depends
#            only what building the Debian package needs: the Build-Depends in debian/control
#            (with build-essential), dpkg-dev and lintian
set -euo pipefail
cd "$(dirname "$0")/.."

build_depends=false
if [ "${1:-}" = --build-depends ]; then
    build_depends=true
    shift
fi

packages=(
    # build
    cmake ninja-build g++ ccache pkg-config
    qt6-base-dev qt6-multimedia-dev qt6-svg-dev qt6-tools-dev qt6-tools-dev-tools libxcb1-dev
    # the Wayland presenter: libwayland-client and its cursors, wayland-scanner, the stable
    # protocols, xkbcommon for the keys
    libwayland-dev libwayland-bin wayland-protocols libxkbcommon-dev
    libgtest-dev libgmock-dev libbenchmark-dev clang-format
    # the odds sheet's exact fractions (Boost.Multiprecision, header-only)
    libboost-dev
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
    # a system call held up or refused on purpose: a saver killed in the middle of its save, an X
    # server that refuses a connection
    strace
    # a real screen-saver host for the host test, and xrandr to give its display two monitors
    xscreensaver x11-xserver-utils
    # the Wayland tests: a headless compositor, its pictures of an output, keys, the idle daemon,
    # Qt's Wayland platform for another program's window; pkill for the idle daemon's resume;
    # XWayland for the saver with Qt on X11 in a Wayland session
    sway grim wtype swayidle qt6-wayland procps xwayland
    # the Windows program's installer and zip (scripts/build-windows-installer.sh)
    nsis zip
    # the Debian package and the checkers of what it installs: lintian, desktop entries,
    # AppStream metainfo, XML
    dpkg-dev debhelper lintian desktop-file-utils appstream libxml2-utils
)
packages+=("$@")
if $build_depends; then
    # The tools that build and check the package; the rest comes from debian/control below.
    packages=(dpkg-dev lintian "$@")
fi

missing=()
for package in "${packages[@]}"; do
    status=$(dpkg-query -W -f='${db:Status-Status}' "$package" 2>/dev/null || true)
    if [ "$status" != installed ]; then
        missing+=("$package")
    fi
done
# The Build-Depends (and build-essential) that are not met, as dpkg-checkbuilddeps names them;
# only known once dpkg-dev is there.
unmet_build_depends() {
    local out
    if out=$(dpkg-checkbuilddeps 2>&1); then
        return 0
    fi
    case $out in
    *"Unmet build dependencies: "*) printf '%s\n' "${out##*Unmet build dependencies: }" ;;
    *)
        echo "$out" >&2
        exit 1
        ;;
    esac
}
unmet=""
if $build_depends && command -v dpkg-checkbuilddeps >/dev/null 2>&1; then
    unmet=$(unmet_build_depends)
fi
if [ ${#missing[@]} -eq 0 ] && [ -z "$unmet" ] &&
    { ! $build_depends || command -v dpkg-checkbuilddeps >/dev/null 2>&1; }; then
    exit 0
fi

if [ ${#missing[@]} -gt 0 ]; then
    echo "Installing missing Debian packages: ${missing[*]}"
fi
if [ "$(id -u)" -eq 0 ]; then
    as_root=()
elif command -v sudo >/dev/null 2>&1 && { sudo -n true 2>/dev/null || [ -t 0 ]; }; then
    as_root=(sudo)
else
    what="${missing[*]}"
    command="apt-get update && apt-get install -y ${missing[*]}"
    for package in "${missing[@]}"; do
        if [[ $package == *:* ]]; then
            command="dpkg --add-architecture ${package##*:} && $command"
        fi
    done
    if $build_depends; then
        what="${missing[*]} and the Build-Depends of debian/control${unmet:+: $unmet}"
        command="apt-get update && apt-get install -y ${missing[*]} && apt-get build-dep -y ./"
    fi
    cat >&2 <<MESSAGE
error: these Debian packages are missing, and this script can install them neither as root
nor through sudo (no sudo, or sudo would ask for a password with no terminal to ask on):

    $what

Install them as root (in $PWD), then run this command again:

    $command
MESSAGE
    exit 1
fi

# The locks apt and dpkg take: held by another package manager, they make apt-get fail at once.
# /proc/locks names every lock held on the machine by its file's inode, for any user to read.
package_manager_busy() {
    local file inode
    for file in /var/lib/dpkg/lock-frontend /var/lib/dpkg/lock /var/lib/apt/lists/lock \
        /var/cache/apt/archives/lock; do
        inode=$(stat -c %i "$file" 2>/dev/null) || continue
        if grep -q ":$inode " /proc/locks 2>/dev/null; then
            return 0
        fi
    done
    return 1
}

# Waits (at most five minutes in all) while another package manager holds the locks, and says so.
# apt-get install waits for the dpkg lock itself, but apt-get update gives up at once on the lock
# of its lists, so a command that failed while another one came in between runs once more after
# that one is done.
lock_timeout=300
apt_get() {
    local waited=0 said=false status
    while true; do
        while package_manager_busy && [ $waited -lt $lock_timeout ]; do
            if ! $said; then
                echo "waiting for another package manager to finish (it holds the package" \
                    "database; at most $((lock_timeout / 60)) minutes)…" >&2
                said=true
            fi
            sleep 2
            waited=$((waited + 2))
        done
        status=0
        "${as_root[@]}" env DEBIAN_FRONTEND=noninteractive \
            apt-get -o DPkg::Lock::Timeout=$((lock_timeout - waited)) "$@" || status=$?
        if [ $status -eq 0 ] || [ $waited -ge $lock_timeout ] || ! package_manager_busy; then
            return $status
        fi
    done
}

# A package of another architecture (wine32:i386) needs dpkg to accept it before apt's lists
# include it.
foreign_architectures=$(dpkg --print-foreign-architectures)
for package in "${missing[@]}"; do
    architecture=${package##*:}
    if [ "$architecture" != "$package" ] && [ "$architecture" != "$(dpkg --print-architecture)" ] &&
        ! grep -qx "$architecture" <<<"$foreign_architectures"; then
        echo "Adding the package architecture $architecture (for $package)"
        "${as_root[@]}" dpkg --add-architecture "$architecture"
        foreign_architectures+=$'\n'$architecture
    fi
done

apt_get update
if [ ${#missing[@]} -gt 0 ]; then
    apt_get install -y --no-install-recommends "${missing[@]}"
fi
if $build_depends; then
    unmet=$(unmet_build_depends)
    if [ -n "$unmet" ]; then
        echo "Installing the Build-Depends of debian/control that are missing, with what they" \
            "need: $unmet"
        apt_get build-dep -y --no-install-recommends ./
    fi
fi
