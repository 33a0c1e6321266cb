#!/usr/bin/env bash
# Checks what may include what, from the include lines of the sources:
#   core/     the program's rules: the standard library and the core's own headers only; the
#             operating system's headers only in core/os/, and no Qt anywhere in it;
#   anywhere  windows.h, X11 and xcb headers only in core/os/ and in the front ends (qt/, windows/),
#             their tests and the X11 benchmark floor.
# Prints each line that breaks a rule and fails when there is one.
set -euo pipefail
cd "$(dirname "$0")/.."

broken=0
report() {
    echo "layering: $1: $2" >&2
    broken=1
}

sources() {
    git ls-files -- "$@" | grep -E '\.(h|cpp)$' || true
}

# The core: no Qt, no front end, no art or tools; system headers only in its OS folder.
while IFS= read -r file; do
    while IFS= read -r line; do
        header=$(sed -E 's/^[[:space:]]*#[[:space:]]*include[[:space:]]*[<"]([^>"]+)[>"].*/\1/' <<<"$line")
        case "$header" in
            Q* | qt/* | art/* | tools/* | windows/* | ui_*)
                report "$file" "includes $header (the core is free of front ends and Qt)" ;;
        esac
        if [[ "$file" != core/os/* ]]; then
            case "$header" in
                unistd.h | fcntl.h | sys/* | windows.h | Windows.h | io.h | xcb/* | X11/* | \
                    signal.h | dirent.h | pwd.h | dlfcn.h | share.h)
                    report "$file" "includes $header (system calls belong in core/os/)" ;;
            esac
        fi
    done < <(grep -E '^[[:space:]]*#[[:space:]]*include' "$file" || true)
done < <(sources core)

# Window-system and Windows headers outside the core's OS folder and the front ends.
while IFS= read -r file; do
    case "$file" in
        core/os/* | qt/* | windows/* | tests/qt/* | tests/windows/* | bench/saver/x11_tick_floor.cpp) continue ;;
    esac
    while IFS= read -r line; do
        report "$file" "${line#*:} (windows.h, X11 and xcb belong in core/os/ and the front ends)"
    done < <(grep -nE '^[[:space:]]*#[[:space:]]*include[[:space:]]*<(windows\.h|Windows\.h|X11/|xcb/)' "$file" || true)
done < <(sources .)

if [ "$broken" -ne 0 ]; then
    exit 1
fi
echo "layering: every include is where it belongs"
