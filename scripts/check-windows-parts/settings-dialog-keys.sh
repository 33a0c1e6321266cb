# A part of scripts/check-windows.sh: the settings dialog's keys for its pages. Ctrl+Tab and
# Ctrl+PageDown turn to the next page, Ctrl+Shift+Tab and Ctrl+PageUp to the one before, round
# at either end, as in every property sheet, instead of moving the keyboard to another control;
# from a control on a page too, after which the notebook has the keyboard. Each page is compared
# with its reference picture (the notebook holding the keyboard, as there).
# shellcheck shell=bash
# The driver and the helpers it sources define what is used here and use what is defined here.
# shellcheck disable=SC2034,SC2154

echo "== /c: Ctrl+Tab turns the settings dialog's pages (at ${SECONDS} s)"
start_session /c
window=$(wait_for_window "$dialog_title")
if [ -z "$window" ]; then
    fail "Ctrl+Tab: no settings dialog appeared"
    session_output
else
    # It opens on the version page (4), the notebook holding the keyboard, once it is drawn.
    matches_reference "$window" settings-page-4.png || true
    # keys | the page they lead to, from the one before
    page_keys=(
        "ctrl+Tab|0"
        "ctrl+Tab|1"
        "ctrl+shift+Tab|0"
        "ctrl+shift+Tab|4"
        "ctrl+Next|0"
        "ctrl+Prior|4"
        "Left Tab ctrl+Tab|4"
    )
    for page_case in "${page_keys[@]}"; do
        read -r -a keys <<<"${page_case%%|*}"
        page=${page_case#*|}
        xdotool key "${keys[@]}"
        if matches_reference "$window" "settings-page-$page.png"; then
            pass "Ctrl+Tab: ${keys[*]} turns to page $page"
        else
            fail "Ctrl+Tab: ${keys[*]} did not turn to page $page"
        fi
    done
fi
end_session
