# A part of scripts/check-windows.sh: the big-hit list panel (hit_list_panel_check.exe) looks
# like its reference picture, and each of its keys asks the saver for what it should.
# shellcheck shell=bash
# The driver and the helpers it sources define what is used here and use what is defined here.
# shellcheck disable=SC2034,SC2154

echo "== the big-hit list panel: its look and its keys (at ${SECONDS} s)"
# hit_list_panel_check.exe opens the panel in a black window with a line of each theme, and says
# on stdout what the panel asked the saver for. The keys, and what they ask for.
panel_cases=(
    "Return|enter end"
    "Tab Return|enter continue"
    "Tab Tab Return|enter end"
    "Escape Return|enter end"
    "alt+x|end"
    "alt+c|goOn"
    "x|end"
    "c|goOn"
    "Tab space|goOn"
)
looked=false
for panel_case in "${panel_cases[@]}"; do
    keys=${panel_case%%|*}
    expected=${panel_case#*|}
    wine build-windows/hit_list_panel_check.exe >"$work/session.log" 2>&1 &
    session=$!
    window=$(wait_for_window "hit list panel check: ready")
    if [ -z "$window" ]; then
        fail "panel: no window for the keys $keys"
        session_output
        continue
    fi
    if ! $looked; then
        looked=true
        if matches_reference "$window" hit-list-panel.png; then
            pass "panel: it looks as it should"
        else
            fail "panel: it does not look like its reference picture"
        fi
    fi
    read -r -a key_words <<<"$keys"
    xdotool key "${key_words[@]}"
    wait_for_exit "$session"
    # A Windows program's stdout ends its lines with CR LF.
    if [ "$status" -eq 0 ] && tr -d '\r' <"$work/session.log" | grep -qxF "$expected"; then
        pass "panel: $keys asks for $expected"
    else
        fail "panel: $keys should ask for $expected (exit status $status)"
        session_output
    fi
done

