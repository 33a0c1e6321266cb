// The run mode, decided once from the command line before any window exists, and the two
// arguments the screen-saver control passes that decide it. Both front ends read them alike.
#pragma once

#include <cstdint>
#include <string_view>

namespace kugidama {

enum class RunMode : std::uint8_t {
    rmSaver = 0,
    rmPreview = 1,
    rmPassword = 2,
    rmConfig = 3,
};

// The first argument as the screen-saver control passes it: compared whole and case-sensitively,
// so "/S" and "-s" run the saver but "/s1", "--s" or "/c:1234" open the settings dialog.
RunMode RunModeForSwitch(std::string_view firstArgument);

// The second argument as a signed 32-bit decimal number (an optional sign, then ASCII digits
// only); anything else, including a number outside 32 bits, is 0.
std::int32_t PreviewParentFromArgument(std::string_view secondArgument);

}  // namespace kugidama
