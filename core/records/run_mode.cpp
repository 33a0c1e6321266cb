/*
 * Looks the first argument up in a fixed table of switch spellings and parses the second as a
 * number, keeping no state between calls.
 */
#include "core/records/run_mode.h"

#include <array>

#include "core/records/integer_text.h"

namespace kugidama {

namespace {

struct SwitchGroup {
    // A group with four spellings leaves the last four slots as empty views.
    std::array<std::string_view, 8> switches;
    RunMode mode;
};

// Checked group by group in this order; whatever matches none opens the settings dialog.
constexpr std::array<SwitchGroup, 3> kSwitchGroups{{
    {{"/s", "/S", "-s", "-S"}, RunMode::rmSaver},
    {{"/p", "/P", "-p", "-P", "/l", "/L", "-l", "-L"}, RunMode::rmPreview},
    {{"/a", "/A", "-a", "-A"}, RunMode::rmPassword},
}};

}  // namespace

RunMode RunModeForSwitch(std::string_view firstArgument) {
    for (const SwitchGroup& group : kSwitchGroups) {
        for (const std::string_view candidate : group.switches) {
            // Without the empty test, an empty first argument would match the saver group's unused
            // slots and return rmSaver instead of rmConfig.
            if (!candidate.empty() && candidate == firstArgument) {
                return group.mode;
            }
        }
    }
    return RunMode::rmConfig;
}

std::int32_t PreviewParentFromArgument(std::string_view secondArgument) {
    return IntegerFromText<std::int32_t>(secondArgument, {.sign = LeadingSign::kPlusOrMinus})
        .value_or(0);
}

}  // namespace kugidama
