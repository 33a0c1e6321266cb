#!/usr/bin/env bash
# The registration command on real files: what it leaves on disk when it adds, when it has
# nothing to do, when it cannot write, and what --remove leaves.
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

# --remove after adding, nothing else in between: the very bytes come back, and the copy kept
# beside the file goes.
remove_dir="$work/remove"
mkdir "$remove_dir"
while IFS='|' read -r name contents; do
    file="$remove_dir/$name"
    printf '%b' "$contents" >"$file"
    chmod 640 "$file"
    cp -p "$file" "$work/before"
    "$command" --file "$file" >/dev/null || fail "$name: adding"
    [ -e "$file.kugidama-before" ] || fail "$name: no copy kept beside the file"
    [ "$(stat -c %a "$file.kugidama-before")" = 640 ] ||
        fail "$name: the kept copy's mode $(stat -c %a "$file.kugidama-before")"
    "$command" --remove --file "$file" >"$work/out" || fail "$name: removing"
    cmp -s "$file" "$work/before" || fail "$name: not the same bytes after --remove"
    [ "$(stat -c %a "$file")" = 640 ] || fail "$name: mode not kept"
    [ ! -e "$file.kugidama-before" ] || fail "$name: the kept copy stays"
    grep -q 'back as it was' "$work/out" || fail "$name: says $(cat "$work/out")"
done <<'CASES'
xscreensaver-made|mode:\t\tone\nselected:\t1\n\nprograms:\t\t\t\t\t\t\t\t      \\\n\t\t\t\tmaze --root\t\t\t\t    \\n\\\n\n\npointerHysteresis:\t10\n
no-list|mode: random\ntimeout: 0:10:00
list-on-one-line|programs: qix --root\n
empty|
CASES

# A file the command made goes again.
home="$work/home-made"
mkdir "$home"
HOME=$home "$command" >/dev/null || fail "making a file"
HOME=$home "$command" --remove >"$work/out" || fail "removing a made file"
[ -z "$(ls -A "$home")" ] || fail "left in the home folder: $(ls -A "$home")"
grep -q 'had created' "$work/out" || fail "made file: says $(cat "$work/out")"

# Edited after adding (here by hand; xscreensaver-settings rewrites it likewise): the edits stay,
# only the saver's line goes.
file="$remove_dir/edited"
printf 'programs: \\\n  maze --root \\n\\\n\n' >"$file"
"$command" --file "$file" >/dev/null || fail "edited: adding"
sed -i 's/^programs:/lock: True\n&/' "$file"
"$command" --remove --file "$file" >"$work/out" || fail "edited: removing"
cmp -s "$file" <(printf 'lock: True\nprograms: \\\n  maze --root \\n\\\n\n') ||
    fail "edited: the file is now $(cat -A "$file")"
[ ! -e "$file.kugidama-before" ] || fail "edited: the kept copy stays"
grep -q 'every other line stays' "$work/out" || fail "edited: says $(cat "$work/out")"

# Through a link: the link stays, its target comes back.
printf 'mode: one\n' >"$work/dotfiles-2"
ln -s dotfiles-2 "$work/linked-2"
"$command" --file "$work/linked-2" >/dev/null || fail "link: adding"
"$command" --remove --file "$work/linked-2" >/dev/null || fail "link: removing"
[ -L "$work/linked-2" ] || fail "link: replaced by a file"
[ "$(cat "$work/dotfiles-2")" = "mode: one" ] || fail "link: target is $(cat "$work/dotfiles-2")"

# Nothing listed, or no file at all: it says so and changes nothing, status 0.
file="$remove_dir/not-listed"
printf 'programs: \\\n  maze --root \\n\\\n\n' >"$file"
cp -p "$file" "$work/before"
"$command" --remove --file "$file" >"$work/out" || fail "not listed: status"
grep -q 'not in the list' "$work/out" || fail "not listed: says $(cat "$work/out")"
cmp -s "$file" "$work/before" || fail "not listed: the file changed"
[ "$(ls "$remove_dir" | grep -c not-listed)" = 1 ] || fail "not listed: files left beside it"
"$command" --remove --file "$remove_dir/nothing-here" >"$work/out" || fail "no file: status"
grep -q 'There is no' "$work/out" || fail "no file: says $(cat "$work/out")"
[ ! -e "$remove_dir/nothing-here" ] || fail "no file: one was made"

# A read-only file stays as it is, adding or removing: an error that says so, status 1, the same
# bytes and mode, no kept copy. Run by its owner (root may write any file, so an unprivileged user
# id then).
readonly_dir="$work/read-only"
mkdir "$readonly_dir"
[ ${#unprivileged[@]} -eq 0 ] || chown 65534:65534 "$readonly_dir"
while IFS='|' read -r name option contents; do
    file="$readonly_dir/$name"
    printf '%b' "$contents" >"$file"
    chmod 444 "$file"
    [ ${#unprivileged[@]} -eq 0 ] || chown 65534:65534 "$file"
    cp -p "$file" "$work/before"
    status=0
    "${unprivileged[@]}" "$command" $option --file "$file" >/dev/null 2>"$work/error" || status=$?
    [ "$status" = 1 ] || fail "read-only, $name: status $status"
    grep -q 'read-only' "$work/error" || fail "read-only, $name: says $(cat "$work/error")"
    cmp -s "$file" "$work/before" || fail "read-only, $name: the file changed"
    [ "$(stat -c %a "$file")" = 444 ] || fail "read-only, $name: mode $(stat -c %a "$file")"
    [ ! -e "$file.kugidama-before" ] || fail "read-only, $name: a copy was kept"
done <<'CASES'
adding||mode: one\n
removing|--remove|programs: \\\n  kugidama --root \\n\\\n\n
CASES

# Root with a user's HOME, as sudo -E gives it: the user's files are not made root's. The command
# refuses, names the owner, and leaves the home folder as it was, with or without a file there; a
# link in the home folder does not lead root elsewhere either.
if [ "$(id -u)" -eq 0 ]; then
    user=64321
    while IFS='|' read -r name option setup; do
        home="$work/home-of-$name"
        mkdir "$home"
        (cd "$home" && eval "$setup")
        chown -hR "$user:$user" "$home"
        listing=$(cd "$home" && ls -lAn --time-style=+)
        status=0
        HOME=$home "$command" $option >"$work/out" 2>"$work/error" || status=$?
        [ "$status" = 1 ] || fail "root in a user's home, $name: status $status"
        grep -q "belongs to uid $user, and this command runs as root" "$work/error" ||
            fail "root in a user's home, $name: says $(cat "$work/error")"
        [ "$(cd "$home" && ls -lAn --time-style=+)" = "$listing" ] ||
            fail "root in a user's home, $name: now $(cd "$home" && ls -lAn)"
    done <<'CASES'
no file yet||:
a file of the user's||printf 'mode: one\n' >.xscreensaver
removing|--remove|printf 'programs: \\\n  kugidama --root \\n\\\n\n' >.xscreensaver
a link to a file of root's||ln -s /etc/kugidama-test-not-there .xscreensaver
CASES
    [ ! -e /etc/kugidama-test-not-there ] || fail "root followed the user's link"
fi

[ "$failures" -eq 0 ] || exit 1
echo "registration command: all checks passed"
