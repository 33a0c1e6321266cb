// The day's big-hit lines, oldest first. Each line is kept as the Shift-JIS (code page 932) bytes
// it is stored with in the history file; only the list box decodes them for display.
#pragma once

#include <array>
#include <string>

namespace kugidama {

struct HitHistory {
    static constexpr int kCapacity = 1000;

    std::array<std::string, kCapacity> lines;
    int count = 0;  // HitHistoryCount: the first `count` entries are in use
};

}  // namespace kugidama
