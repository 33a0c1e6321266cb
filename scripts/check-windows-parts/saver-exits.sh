# A part of scripts/check-windows.sh: one saver session per exit method, each with the others
# off and tried first: they leave it running, it ends it; each theme's screen is the core's
# composition once.
# shellcheck shell=bash
# The driver and the helpers it sources define what is used here and use what is defined here.
# shellcheck disable=SC2034,SC2154

echo "== /s: the ways to end it, each alone (at ${SECONDS} s)"
prepare_saver_screen
saver_seed=20261216
export KUGIDAMA_SEED=$saver_seed
# Each session turns on one exit method and tries the other inputs first, which must leave it
# running, then that one, which must end it. Its screen must be the core's too, each theme's once.
# name          on: move click double key checklist  theme  must not end it          ends it
saver_exits=(
    "move               1    0     0      0   0          2      click key                moves"
    "click              0    1     0      0   0          3      moves key                click"
    "double-click       0    0     1      0   0          1      moves click key          double-click"
    "key                0    0     0      1   0          2      moves click double-click key"
)
# The pointer rests below the middle until the moves take it round the screen, away from the list
# panel's place and the information panel; clicks come where it rests.
input_action() {
    case $1 in
    moves) for place in "200 900" "1100 900" "1100 300" "200 300" "200 900"; do
        read -r x y <<<"$place"
        xdotool mousemove "$x" "$y"
        sleep 0.1
    done ;;
    click) xdotool click 1 ;;
    double-click) xdotool click --repeat 2 --delay 80 1 ;;
    key) xdotool key x ;;
    esac
}
for case_line in "${saver_exits[@]}"; do
    read -r name m c d k l theme rest <<<"$case_line"
    read -r -a words <<<"$rest"
    ending=${words[-1]}
    unset 'words[-1]'
    write_saver_settings "$m" "$c" "$d" "$k" "$l" "$theme"
    xdotool mousemove 640 1000
    start_session /s
    if [ -z "$(wait_for_window SSaver)" ]; then
        fail "/s $name: no saver window appeared"
        session_output
        continue
    fi
    if shown=$(matching_tick 0 "exit-$name"); then
        pass "/s $name: theme $theme, the screen is the core's composition of $shown"
    else
        fail "/s $name: theme $theme, the screen is no composition of the core's"
    fi
    kept=true
    for action in "${words[@]}"; do
        input_action "$action"
        if ! still_running; then
            fail "/s $name: $action ended the saver"
            kept=false
            break
        fi
    done
    $kept && [ ${#words[@]} -gt 0 ] && pass "/s $name: ${words[*]} leave it running"
    if $kept; then
        input_action "$ending"
        wait_for_exit "$session"
        if [ "$status" -eq 0 ]; then
            pass "/s $name: ended by the $ending"
        else
            fail "/s $name: exit status $status after the $ending"
            session_output
        fi
    else
        end_session
    fi
done
