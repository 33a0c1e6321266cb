// The day's counters in the settings record: the saver starts them again when the day rolls over,
// the settings dialog when the viewer saves new settings.
#pragma once

#include "core/records/settings_record.h"

namespace kugidama {

// A new day's play: the counters and the probability-change mode start again. The date is the
// caller's business: a day that rolled over moves it to today, while new settings keep it.
inline void ResetDayCounters(Settings& settings) {
    settings.kakustatus = false;
    settings.fevercount = 0;
    settings.hamaricount = 0;
    settings.allcount = 0;
}

}  // namespace kugidama
