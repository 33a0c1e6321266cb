# A part of scripts/check-windows.sh: the error boxes say which file and why, the system's reason
# in the user's language. Each box is read by message_box_text.exe, which also presses its OK.
#   a data folder where no file can be made (a folder stands where the settings file's lock would
#   be made: the system refuses it as it refuses new files in a read-only folder, which root's
#   wine cannot be shown): at the close, the settings file's box and the history file's box each
#   name their own file with the system's reason, in Japanese for a user whose language for
#   messages is Japanese and in English for an English one, whatever the formats of dates
#   a reach sound file that is no sound: its box names the file, with the media system's reason
# shellcheck shell=bash
# The driver and the helpers it sources define what is used here and use what is defined here.
# shellcheck disable=SC2034,SC2154

echo "== error boxes: which file and why, in the user's language (at ${SECONDS} s)"
# A Japanese user, for wine: its languages come from the C library's locale, made here in a
# folder of the check's own (LOCPATH), so nothing of the machine's changes.
for locale_name in ja_JP en_US; do
    if [ ! -d "$work/locales/$locale_name.UTF-8" ]; then
        mkdir -p "$work/locales"
        localedef -i "$locale_name" -c -f UTF-8 "$work/locales/$locale_name.UTF-8"
    fi
done

# Prints the next error box's message; nothing, and false, when none came within the bound.
next_box_text() {
    wine build-windows/message_box_text.exe "$wine_window_seconds" 2>/dev/null | tr -d '\r'
}

# The folder's settings as the saver reads them: the information panel on, so the close writes
# the settings file too, and a key ends it.
printf '[KUGIDAMA-CONFIG]\r\ndigital=1\r\ndispinf=1\r\n[KUGIDAMA-END]\r\nkeydown=1\r\n' >"$work/data/KUGIDAMA.INI"
mkdir "$work/data/KUGIDAMA.INI.lock"
ini_path="$KUGIDAMA_DIR\\KUGIDAMA.INI"
history_path="$KUGIDAMA_DIR\\KUGIDAMA.DAT"
# The user | the C library's locale for wine: the user's language for messages (LC_MESSAGES) and
# for dates and numbers (the rest) | the language the system's reasons must be in: Japanese
# (some character outside ASCII) or English (ASCII only)
language_cases=(
    "Japanese|LANG=ja_JP.UTF-8|japanese"
    "English|LANG=en_US.UTF-8|english"
    "Japanese, with English formats|LANG=en_US.UTF-8 LC_MESSAGES=ja_JP.UTF-8|japanese"
    "English, with Japanese formats|LANG=ja_JP.UTF-8 LC_MESSAGES=en_US.UTF-8|english"
)
for language_case in "${language_cases[@]}"; do
    IFS='|' read -r language locale words <<<"$language_case"
    read -r -a locale_words <<<"$locale"
    env -u LC_ALL LOCPATH="$work/locales" "${locale_words[@]}" wine "$program" /s \
        >"$work/session.log" 2>&1 &
    session=$!
    if [ -z "$(wait_for_window SSaver)" ]; then
        fail "read-only folder ($language): no saver window appeared"
        session_output
        end_session
        continue
    fi
    xdotool key x
    ini_box=$(next_box_text) || true
    history_box=$(next_box_text) || true
    wait_for_exit "$session"
    ini_lead="KUGIDAMA.INI に書き込めません ($ini_path: "
    history_lead="KUGIDAMA.DAT に書き込めません ($history_path: "
    reason=${ini_box#"$ini_lead"}
    if [ "${ini_box:0:${#ini_lead}}" != "$ini_lead" ] || [ "${ini_box: -1}" != ")" ]; then
        fail "read-only folder ($language): the settings file's box says: $ini_box"
    elif [ "$history_box" != "$history_lead$reason" ]; then
        fail "read-only folder ($language): the history file's box says: $history_box" \
            "(expected: $history_lead$reason)"
    elif [ "$words" = japanese ] && ! LC_ALL=C.UTF-8 grep -qP '[^\x00-\x7F]' <<<"${reason#*: }"; then
        fail "read-only folder ($language): the system's reason is not in Japanese: $reason"
    elif [ "$words" = english ] && LC_ALL=C.UTF-8 grep -qP '[^\x00-\x7F]' <<<"${reason#*: }"; then
        fail "read-only folder ($language): the system's reason is not in English: $reason"
    elif [ "$status" -ne 0 ]; then
        fail "read-only folder ($language): exit status $status after the boxes"
        session_output
    else
        pass "read-only folder ($language): each box names its own file: $history_box"
    fi
done
rmdir "$work/data/KUGIDAMA.INI.lock"

# A reach sound file that the media system cannot play.
printf '[KUGIDAMA-CONFIG]\r\ndigital=1\r\nsound=1\r\nsoundreach=1\r\n[KUGIDAMA-END]\r\nkeydown=1\r\n' \
    >"$work/data/KUGIDAMA.INI"
printf 'this is no sound' >"$work/data/KUGIDAMA_REACH.WAV"
start_session /s
sound_box=$(next_box_text) || true
sound_lead="KUGIDAMA_REACH.WAV を開けません ($KUGIDAMA_DIR\\KUGIDAMA_REACH.WAV: "
if [ "${sound_box:0:${#sound_lead}}" = "$sound_lead" ] && [ "${#sound_box}" -gt $((${#sound_lead} + 1)) ] &&
    [ "${sound_box: -1}" = ")" ]; then
    pass "sound file that is no sound: the box names it: $sound_box"
else
    fail "sound file that is no sound: the box says: $sound_box"
    session_output
fi
end_session
