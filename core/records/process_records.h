// The process-wide records: the run mode and preview parent decided at start-up, the
// settings record and the day's big-hit lines. They live for the whole process; the windows get
// them by reference instead of reaching for globals of their own.
#pragma once

#include <cstdint>

#include "core/records/hit_history_record.h"
#include "core/records/run_mode.h"
#include "core/records/settings_record.h"

namespace kugidama {

struct ProcessRecords {
    RunMode runMode = RunMode::rmConfig;
    std::int32_t previewParent = 0;  // a native window id, 0 for none
    // Run by a Linux screen-saver host (xscreensaver, mate-screensaver, xsecurelock) inside a
    // window it made: the host owns the input, errors go to stderr. The run mode is rmSaver.
    bool hostMode = false;
    std::uint32_t hostWindow = 0;  // the host's window; 0 for the root window
    Settings settings;
    HitHistory hitHistory;
};

// The one instance for the process.
ProcessRecords& Records();

}  // namespace kugidama
