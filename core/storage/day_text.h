// The date text that ties the stored counters and big-hit list to their day. It is written in the
// system's short date form, which depends on the language settings of the session that wrote it.
#pragma once

#include <QDate>
#include <QLocale>
#include <string>

namespace kugidama {

// `day` in the short date form of `locale`: what a new day stores.
std::string ShortDateText(const QDate& day, const QLocale& locale);

// Whether `stored` names `day`, written in the short form of `locale` or of the C locale. A session
// started with another language setting (a terminal with LANG=C beside a Japanese desktop) writes
// the same day differently; that must not count as a new day and clear the day's counters.
bool DateTextNamesDay(const std::string& stored, const QDate& day, const QLocale& locale);

}  // namespace kugidama
