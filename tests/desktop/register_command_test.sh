#!/usr/bin/env bash
# The registration command on real files: what it leaves on disk when it adds, when it has
# nothing to do, and when it cannot write.
# Usage: register_command_test.sh PATH-TO-kugidama-register-xscreensaver
set -euo pipefail
work=$(mktemp -d "${TMPDIR:-/tmp}/kugidama-register.XXXXXX")
trap 'chmod -R u+w "$work"; rm -rf "$work"' EXIT
# A copy of its own, so that an unprivileged user can run it wherever the build lies.
command="$work/kugidama-register-xscreensaver"
cp "$1" "$command"
failures=0
fail() {
    echo "FAIL: $*" >&2
    failures=$((failures + 1))
}

# A missing file is made, readable like any new file; the second run changes nothing at all.
home="$work/home"
mkdir "$home"
(umask 022 && HOME=$home "$command" >/dev/null) || fail "first run on a missing file"
[ "$(stat -c %a "$home/.xscreensaver")" = 644 ] || fail "new file's mode $(stat -c %a "$home/.xscreensaver")"
cp -p "$home/.xscreensaver" "$work/first"
HOME=$home "$command" | grep -q 'already' || fail "second run does not say it is listed"
cmp -s "$home/.xscreensaver" "$work/first" || fail "second run changed the file"

# An existing file keeps its mode; a link stays a link and its target gets the line.
printf 'mode: one\nselected: 3\n' >"$work/dotfiles-xscreensaver"
chmod 600 "$work/dotfiles-xscreensaver"
ln -s dotfiles-xscreensaver "$work/linked"
"$command" --file "$work/linked" >/dev/null || fail "run on a link"
[ -L "$work/linked" ] || fail "the link was replaced by a file"
[ "$(stat -c %a "$work/dotfiles-xscreensaver")" = 600 ] || fail "mode not kept"
grep -q 'kugidama --root' "$work/dotfiles-xscreensaver" || fail "target does not list the saver"
head -2 "$work/dotfiles-xscreensaver" | cmp -s - <(printf 'mode: one\nselected: 3\n') ||
    fail "the lines before the list changed"

# A folder it may not write to: an error, the old file as it was, nothing left beside it. As root
# every folder is writable, so the command runs as an unprivileged user then.
unprivileged=()
if [ "$(id -u)" -eq 0 ]; then
    unprivileged=(setpriv --reuid=65534 --regid=65534 --clear-groups)
    chmod 755 "$work"
fi
mkdir "$work/locked"
printf 'mode: one\n' >"$work/locked/.xscreensaver"
chmod 555 "$work/locked"
if "${unprivileged[@]}" "$command" --file "$work/locked/.xscreensaver" 2>"$work/error"; then
    fail "reports success without writing"
fi
grep -q 'cannot write' "$work/error" || fail "no message: $(cat "$work/error")"
[ "$(cat "$work/locked/.xscreensaver")" = "mode: one" ] || fail "old file changed"
[ "$(ls -A "$work/locked")" = .xscreensaver ] || fail "left files: $(ls -A "$work/locked")"
# What is no file: an error and exit status 1; an unknown argument: status 2.
mkdir "$work/folder"
status=0
"$command" --file "$work/folder" 2>/dev/null || status=$?
[ "$status" = 1 ] || fail "a folder gives status $status"
status=0
"$command" --no-such-option 2>/dev/null || status=$?
[ "$status" = 2 ] || fail "an unknown argument gives status $status"

[ "$failures" -eq 0 ] || exit 1
echo "registration command: all checks passed"
