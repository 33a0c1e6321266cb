# A part of scripts/check-windows.sh: the settings dialog. With /c: its size, each page compared
# with a reference picture (tests/windows/), type X after a double click on the icon, the error
# box when no exit method is chosen, ｷｬﾝｾﾙ ends it without writing the settings file. With no
# argument and a reach sound file in the data folder: the sound option is offered, Esc does
# nothing, Alt+A saves and stays open, Enter presses ＯＫ, which saves and ends.
# shellcheck shell=bash
# The driver and the helpers it sources define what is used here and use what is defined here.
# shellcheck disable=SC2034,SC2154

echo "== /c: the settings dialog (at ${SECONDS} s)"
start_session /c
window=$(wait_for_window "$dialog_title")
if [ -z "$window" ]; then
    fail "/c: no settings dialog appeared"
    session_output
else
    size=$(window_size "$window")
    if [ "$size" = "$dialog_size" ]; then
        pass "/c: the dialog is $size with its frame (client 472 x 349)"
    else
        fail "/c: the dialog is $size, not $dialog_size"
    fi
    # It opens on the version page; the notebook has the keyboard, and Left turns to the page
    # before.
    for page in 4 3 2 1 0; do
        if [ "$page" -ne 4 ]; then
            xdotool key Left
        fi
        if matches_reference "$window" "settings-page-$page.png"; then
            pass "/c: page $page looks as it should"
        else
            fail "/c: page $page does not look like its reference picture"
        fi
    done
    # Places in the client area, on the screen.
    read -r client_x client_y < <(client_origin "$window")
    # A double click on the program icon of the version page (32 x 32 at 40,40 on the page, whose
    # body starts at 9,33 in the client area) uncovers type X on the machine-type page (スペック).
    xdotool key Right Right Right Right
    xdotool mousemove $((client_x + 9 + 40 + 16)) $((client_y + 33 + 40 + 16))
    xdotool click --repeat 2 --delay 80 1
    xdotool mousemove 0 0
    xdotool key Left Left Left
    if matches_reference "$window" settings-page-1-type-x.png; then
        pass "/c: a double click on the icon uncovers type X"
    else
        fail "/c: type X did not turn up after a double click on the icon"
    fi
    # All four exit methods off (check boxes at 40,36 .. 40,108 on the exit-method page), then
    # ＯＫ from the version page: the error box, and once it is dismissed the exit-method page.
    xdotool key Right Right
    for box_top in 36 60 84 108; do
        xdotool mousemove $((client_x + 9 + 40 + 8)) $((client_y + 33 + box_top + 10)) click 1
    done
    # The version page's tab, at the right end of the row of tabs.
    xdotool mousemove $((client_x + 300)) $((client_y + 20)) click 1
    xdotool mousemove 0 0
    xdotool key Return
    box=$(wait_for_window kugidama)
    if [ -z "$box" ]; then
        fail "/c: no error box when no exit method is chosen"
    else
        if matches_reference "$box" no-exit-method-box.png; then
            pass "/c: ＯＫ without an exit method shows the error box"
        else
            fail "/c: the error box does not look like its reference picture"
        fi
        xdotool key Return
        if matches_reference "$window" settings-page-3-no-exit-method.png; then
            pass "/c: after the error box the exit-method page comes up"
        else
            fail "/c: the exit-method page did not come up after the error box"
        fi
    fi
    # ｷｬﾝｾﾙ, 69 x 25 at 200,316.
    xdotool mousemove $((client_x + 200 + 34)) $((client_y + 316 + 12)) click 1
    xdotool mousemove 0 0
    wait_for_exit "$session"
    if [ "$status" -ne 0 ]; then
        fail "/c: exit status $status after ｷｬﾝｾﾙ"
        session_output
    elif [ -e "$work/data/KUGIDAMA.INI" ]; then
        fail "/c: ｷｬﾝｾﾙ wrote the settings file"
    else
        pass "/c: ｷｬﾝｾﾙ ends the program without saving"
    fi
fi

echo "== no argument: the settings dialog, saved with 更新(A) and ＯＫ (at ${SECONDS} s)"
# With a reach sound in the data folder, the sound option is offered.
: >"$work/data/KUGIDAMA_REACH.WAV"
start_session
window=$(wait_for_window "$dialog_title")
settings_file=$work/data/KUGIDAMA.INI
if [ -z "$window" ]; then
    fail "no argument: no settings dialog appeared"
    session_output
else
    # The dialog is shown before its notebook takes the keyboard; once the version page is drawn,
    # the keys reach the notebook.
    matches_reference "$window" settings-page-4.png || true
    xdotool key Left Left
    if matches_reference "$window" settings-page-2-reach-sound.png; then
        pass "no argument: a reach sound file in the data folder offers the sound option"
    else
        fail "no argument: the sound option does not follow the sound file in the data folder"
    fi
    # Esc is answered by no button; Alt+A presses 更新(A), which saves and leaves the dialog open.
    # The keys are handled in order, so once the file is there, Esc has had its turn.
    xdotool key Escape
    xdotool key alt+a
    for _ in $(seq $((wine_window_seconds * 10))); do
        [ -s "$settings_file" ] && break
        sleep 0.1
    done
    if ! grep -q '^\[KUGIDAMA-CONFIG\]' "$settings_file" 2>/dev/null; then
        fail "no argument: 更新(A) wrote no settings file"
    elif ! xdotool getwindowname "$window" >/dev/null 2>&1; then
        fail "no argument: Esc or 更新(A) closed the dialog"
    else
        pass "no argument: Esc leaves the dialog open, 更新(A) saves and stays"
    fi
    rm -f "$settings_file"
    # Enter presses the default button, ＯＫ.
    xdotool key Return
    wait_for_exit "$session"
    if [ "$status" -ne 0 ]; then
        fail "no argument: exit status $status after ＯＫ"
        session_output
    elif ! grep -q '^\[KUGIDAMA-CONFIG\]' "$settings_file" 2>/dev/null; then
        fail "no argument: ＯＫ wrote no settings file"
    else
        pass "no argument: ＯＫ saves the settings and ends the program"
    fi
fi
rm -f "$work/data/KUGIDAMA_REACH.WAV"
