// The date text that ties the stored counters and big-hit list to their day. It is written in the
// system's short date form, which depends on the language settings of the session that wrote it.
#pragma once

#include <string>

#include "core/records/calendar.h"

namespace kugidama {

// `day` in the session's short date form: what a new day stores.
std::string ShortDateText(const CalendarDate& day, const ShortDateForm& form);

// `day` as a session without language settings writes it ("16 Dec 2026").
std::string PlainShortDateText(const CalendarDate& day);

// Whether `stored` names `day`, written in the session's short form or in the plain one. A
// session started with another language setting (a terminal with LANG=C beside a Japanese
// desktop) writes the same day differently; that must not count as a new day and clear the day's
// counters.
bool DateTextNamesDay(const std::string& stored, const CalendarDate& day,
                      const ShortDateForm& form);

}  // namespace kugidama
