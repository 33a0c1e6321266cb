// A day and a time of day on the local clock, and the short date form a session writes a day in.
// The core never reads a clock: the front end reads the time zone's date and time and hands them
// in, so a test can play any day.
#pragma once

#include <chrono>
#include <compare>
#include <string>

namespace kugidama {

struct CalendarDate {
    int year = 2000;
    int month = 1;  // 1 to 12
    int day = 1;    // 1 to the month's last day
    friend auto operator<=>(const CalendarDate&, const CalendarDate&) = default;
};

// The day `days` after `date` (before it when negative).
inline CalendarDate AddDays(const CalendarDate& date, int days) {
    using namespace std::chrono;
    const year_month_day moved{sys_days{year{date.year} / month{static_cast<unsigned>(date.month)} /
                                        day{static_cast<unsigned>(date.day)}} +
                               std::chrono::days{days}};
    return {static_cast<int>(moved.year()), static_cast<int>(static_cast<unsigned>(moved.month())),
            static_cast<int>(static_cast<unsigned>(moved.day()))};
}

// How many days `to` lies after `from` (negative when before).
inline int DaysBetween(const CalendarDate& from, const CalendarDate& to) {
    using namespace std::chrono;
    const auto daysOf = [](const CalendarDate& d) {
        return sys_days{year{d.year} / month{static_cast<unsigned>(d.month)} /
                        day{static_cast<unsigned>(d.day)}};
    };
    return static_cast<int>((daysOf(to) - daysOf(from)).count());
}

struct TimeOfDay {
    int hour = 0;  // 0 to 23
    int minute = 0;
    int second = 0;
    friend auto operator<=>(const TimeOfDay&, const TimeOfDay&) = default;
};

struct LocalDateTime {
    CalendarDate date;
    TimeOfDay time;
    friend auto operator<=>(const LocalDateTime&, const LocalDateTime&) = default;
};

// The system's short date form, which the language settings of the session decide ("2026/01/05"
// in Japanese, "1/5/26" in American English): the stored day is written in it. Only the platform
// knows the form, so the front end supplies it.
class ShortDateForm {
  public:
    virtual ~ShortDateForm() = default;
    virtual std::string Text(const CalendarDate& day) const = 0;
};

}  // namespace kugidama
