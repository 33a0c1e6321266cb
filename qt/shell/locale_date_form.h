// The core's calendar types from and to Qt's, and the session's short date form from its locale.
#pragma once

#include <QDate>
#include <QDateTime>
#include <QLocale>
#include <QTime>

#include "core/records/calendar.h"

namespace kugidama {

// The short date form of `locale`: the system's, unless a test names another.
class LocaleShortDateForm : public ShortDateForm {
  public:
    explicit LocaleShortDateForm(QLocale locale = QLocale::system()) : locale_(std::move(locale)) {}
    std::string Text(const CalendarDate& day) const override;

  private:
    QLocale locale_;
};

CalendarDate CalendarDateOf(const QDate& date);
TimeOfDay TimeOfDayOf(const QTime& time);
LocalDateTime LocalDateTimeOf(const QDateTime& moment);
QDate QDateOf(const CalendarDate& date);

}  // namespace kugidama
