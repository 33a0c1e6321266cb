# A part of scripts/check-windows.sh: the settings dialog at 144 and 192 DPI (wine's LogPixels)
# grows by half and to twice its size, and its version page looks like its reference.
# shellcheck shell=bash
# The driver and the helpers it sources define what is used here and use what is defined here.
# shellcheck disable=SC2034,SC2154

echo "== /c at 150 % and 200 %: the dialog grows with the system's scale (at ${SECONDS} s)"
# The dialog is laid out for 96 DPI and scales with the system's DPI, fonts and all; wine's frame
# grows with it. The pictures show that the texts stay whole and readable.
for scale in "144 714x558" "192 950x741"; do
    read -r dpi scaled_size <<<"$scale"
    wine reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d "$dpi" /f \
        >>"$work/wine-prefix.log" 2>&1
    start_session /c
    window=$(wait_for_window "$dialog_title")
    if [ -z "$window" ]; then
        fail "/c at $dpi DPI: no settings dialog appeared"
        session_output
        continue
    fi
    size=$(window_size "$window")
    if [ "$size" != "$scaled_size" ]; then
        fail "/c at $dpi DPI: the dialog is $size, not $scaled_size"
    elif ! matches_reference "$window" "settings-page-4-dpi$dpi.png"; then
        fail "/c at $dpi DPI: the version page does not look like its reference picture"
    else
        pass "/c at $dpi DPI: the dialog is $size and looks as it should"
    fi
    end_session
done
