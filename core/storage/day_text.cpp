/*
 * Renders a calendar day as text in the session's form or a fixed English one, and matches stored
 * text exactly against both.
 */
#include "core/storage/day_text.h"

#include <array>

namespace kugidama {

std::string ShortDateText(const CalendarDate& day, const ShortDateForm& form) {
    return form.Text(day);
}

std::string PlainShortDateText(const CalendarDate& day) {
    static constexpr std::array<const char*, 12> kMonths = {
        "Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    // A month outside 1 to 12 gets an empty name instead of indexing past the table: day 5, month
    // 13 leaves two blanks before the year.
    const char* month =
        day.month >= 1 && day.month <= 12 ? kMonths[static_cast<std::size_t>(day.month - 1)] : "";
    return std::to_string(day.day) + " " + month + " " + std::to_string(day.year);
}

bool DateTextNamesDay(const std::string& stored, const CalendarDate& day,
                      const ShortDateForm& form) {
    return stored == form.Text(day) || stored == PlainShortDateText(day);
}

}  // namespace kugidama
