// The Windows user's calendar for the core: the session's short date form (the stored day is
// written in it) and the local date and time.
#pragma once

#include <string>

#include "core/records/calendar.h"

namespace kugidama::win {

// The user's short date form as it stands when the form is made ("yyyy/MM/dd" in Japanese,
// "M/d/yyyy" in American English); a change in the control panel later in the run does not
// change the day the run counts for.
class UserShortDateForm : public ShortDateForm {
  public:
    UserShortDateForm();
    // The day written in the form, in the user's language and calendar; the plain form
    // ("16 Dec 2026") when the system cannot write it.
    std::string Text(const CalendarDate& day) const override;

    const std::wstring& Picture() const { return picture_; }

  private:
    std::wstring picture_;
};

// The local date and time, to the second.
LocalDateTime LocalNow();

}  // namespace kugidama::win
