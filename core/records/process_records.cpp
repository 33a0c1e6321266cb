#include "core/records/process_records.h"

#include <cstdio>
#include <cstdlib>
#include <utility>

namespace kugidama {

ProcessRecords& Records() {
    static ProcessRecords records;
    return records;
}

void SaveRunOnExit() {
    const std::function<bool()> save = std::exchange(Records().saveAtExit, {});
    if (save && save()) {
        // Whoever called exit() ends the process for a failure (Qt for a broken X connection).
        std::fflush(nullptr);
        std::_Exit(1);
    }
}

}  // namespace kugidama
