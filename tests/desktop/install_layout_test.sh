#!/usr/bin/env bash
# `cmake --install` into an empty prefix puts every file where the screen-saver hosts, the menus
# and man look for it, and each file passes its format's checker when that is installed.
# Usage: install_layout_test.sh BUILD-FOLDER [SOUND-MODULE-FOLDER]
# SOUND-MODULE-FOLDER: where the program looks for its sound module, from the program's folder.
set -euo pipefail
build=$1
sound_module_folder=${2:-}
prefix=$(mktemp -d "${TMPDIR:-/tmp}/kugidama-install.XXXXXX")
trap 'rm -rf "$prefix"' EXIT
failures=0
fail() {
    echo "FAIL: $*" >&2
    failures=$((failures + 1))
}

cmake --install "$build" --prefix "$prefix" >/dev/null

expected=(
    bin/kugidama
    bin/kugidama-register-xscreensaver
    libexec/xscreensaver/kugidama
    share/xscreensaver/config/kugidama.xml
    share/applications/screensavers/kugidama.desktop
    share/applications/kugidama.desktop
    share/applications/kugidama-data-counter.desktop
    share/metainfo/invalid.kugidama.kugidama.metainfo.xml
    share/icons/hicolor/32x32/apps/kugidama.png
    share/icons/hicolor/scalable/apps/kugidama.svg
    share/man/man6/kugidama.6
    share/man/man1/kugidama-register-xscreensaver.1
)
for file in "${expected[@]}"; do
    [ -e "$prefix/$file" ] || fail "missing $file"
done
# The sound module lies where the installed program looks for it.
if [ -n "$sound_module_folder" ]; then
    [ -f "$prefix/bin/$sound_module_folder/kugidama-sound.so" ] ||
        fail "the sound module is not in bin/$sound_module_folder"
fi
for program in bin/kugidama bin/kugidama-register-xscreensaver; do
    [ -x "$prefix/$program" ] || fail "$program is not executable"
done

# The hosts' entry is a relative link to the program, so the tree can move as a whole.
hack="$prefix/libexec/xscreensaver/kugidama"
[ -L "$hack" ] || fail "the hack entry is no link"
case "$(readlink "$hack")" in
    /*) fail "the hack entry links absolutely: $(readlink "$hack")" ;;
esac
[ "$(readlink -f "$hack")" = "$(readlink -f "$prefix/bin/kugidama")" ] ||
    fail "the hack entry leads to $(readlink -f "$hack")"

grep -qx 'Exec=kugidama --data-counter' "$prefix/share/applications/kugidama-data-counter.desktop" ||
    fail "the data counter's menu entry does not open the counter"
grep -qx 'Exec=kugidama --root' "$prefix/share/applications/screensavers/kugidama.desktop" ||
    fail "mate's theme does not start the saver in its window"
[ "$(head -c 4 "$prefix/share/icons/hicolor/32x32/apps/kugidama.png" | tail -c 3)" = PNG ] ||
    fail "the icon is no PNG"

if command -v desktop-file-validate >/dev/null; then
    for entry in "$prefix"/share/applications/kugidama.desktop \
        "$prefix"/share/applications/kugidama-data-counter.desktop \
        "$prefix"/share/applications/screensavers/kugidama.desktop; do
        # Hints are advice (a screen-saver theme has no main menu category by design).
        output=$(desktop-file-validate --no-hints "$entry" 2>&1) || fail "$entry: $output"
        [ -z "$output" ] || fail "$entry: $output"
    done
fi
if command -v appstreamcli >/dev/null; then
    output=$(appstreamcli validate --no-net "$prefix"/share/metainfo/*.metainfo.xml 2>&1) ||
        fail "metainfo: $output"
fi
if command -v xmllint >/dev/null; then
    xmllint --noout "$prefix/share/xscreensaver/config/kugidama.xml" ||
        fail "xscreensaver description is no well-formed XML"
fi
if command -v man >/dev/null; then
    for page in "$prefix"/share/man/man*/*; do
        warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -E UTF-8 -l -Tutf8 -Z "$page" 2>&1 \
            >/dev/null) || fail "$page does not format"
        [ -z "$warnings" ] || fail "$page: $warnings"
    done
fi

[ "$failures" -eq 0 ] || exit 1
echo "install layout: all checks passed"
