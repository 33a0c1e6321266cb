/*
 * Converts dates and times field by field between Qt's types and the core's, and writes a day in
 * the locale's short form by way of QDate.
 */
#include "qt/shell/locale_date_form.h"

namespace kugidama {

std::string LocaleShortDateForm::Text(const CalendarDate& day) const {
    // A day that does not exist, such as 30 February, becomes an invalid QDate and gives an empty
    // text.
    return locale_.toString(QDateOf(day), QLocale::ShortFormat).toStdString();
}

CalendarDate CalendarDateOf(const QDate& date) {
    return {date.year(), date.month(), date.day()};
}

TimeOfDay TimeOfDayOf(const QTime& time) {
    return {time.hour(), time.minute(), time.second()};
}

LocalDateTime LocalDateTimeOf(const QDateTime& moment) {
    return {CalendarDateOf(moment.date()), TimeOfDayOf(moment.time())};
}

QDate QDateOf(const CalendarDate& date) {
    return QDate(date.year, date.month, date.day);
}

}  // namespace kugidama
