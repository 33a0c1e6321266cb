/*
 * Writes days in the Windows user's short date form and reads the local clock. The constructor
 * fetches the form's picture once; Text formats with that stored picture and falls back to
 * PlainShortDateText when there is none or the system refuses the date.
 */
#include "windows/platform/local_date_form.h"

#include <windows.h>

#include "core/storage/day_text.h"
#include "windows/platform/wide_text.h"

namespace kugidama::win {

UserShortDateForm::UserShortDateForm() {
    wchar_t picture[LOCALE_NAME_MAX_LENGTH + 80] = {};
    const int length = GetLocaleInfoEx(LOCALE_NAME_USER_DEFAULT, LOCALE_SSHORTDATE, picture,
                                       static_cast<int>(std::size(picture)));
    // The length counts the closing null: "yyyy/MM/dd" gives 11 and 10 characters are kept. 0
    // means failure and 1 an empty picture; both leave picture_ empty.
    if (length > 1) {
        picture_.assign(picture, static_cast<std::size_t>(length - 1));
    }
}

std::string UserShortDateForm::Text(const CalendarDate& day) const {
    if (picture_.empty()) {
        return PlainShortDateText(day);
    }
    SYSTEMTIME time{};
    time.wYear = static_cast<WORD>(day.year);
    time.wMonth = static_cast<WORD>(day.month);
    time.wDay = static_cast<WORD>(day.day);
    wchar_t text[128] = {};
    const int length = GetDateFormatEx(LOCALE_NAME_USER_DEFAULT, 0, &time, picture_.c_str(), text,
                                       static_cast<int>(std::size(text)), nullptr);
    if (length <= 1) {
        return PlainShortDateText(day);
    }
    return Utf8FromWide(std::wstring_view(text, static_cast<std::size_t>(length - 1)));
}

LocalDateTime LocalNow() {
    SYSTEMTIME now{};
    GetLocalTime(&now);
    return {{now.wYear, now.wMonth, now.wDay}, {now.wHour, now.wMinute, now.wSecond}};
}

}  // namespace kugidama::win
