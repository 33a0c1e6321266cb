// The run mode, decided once from the command line before any window exists.
#pragma once

#include <cstdint>

namespace kugidama {

enum class RunMode : std::uint8_t {
    rmSaver = 0,
    rmPreview = 1,
    rmPassword = 2,
    rmConfig = 3,
};

}  // namespace kugidama
