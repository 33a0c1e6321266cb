#include "core/storage/data_file_writing.h"

#include "core/os/file_size_limit.h"
#include "core/os/file_system.h"
#include "core/storage/data_file_reading.h"

namespace kugidama {

DataFileWrite WriteDataFile(const std::filesystem::path& path, std::string_view bytes) {
    // Already done at the program's start; repeated here so that no writer, a tool or a test
    // included, can be ended half-way by the limit before it reports.
    platform::LetFileSizeLimitFailWrites();

    const platform::FileReplacement replacement = platform::ReplaceWholeFile(path, bytes);
    switch (replacement.outcome) {
        case platform::FileReplacement::Outcome::kReplaced:
            return {true, {}};
        case platform::FileReplacement::Outcome::kNotRegular:
            return {false, NotARegularFileReason()};
        case platform::FileReplacement::Outcome::kOthersLink:
            return {false, OthersLinkReason(replacement.reason)};
        case platform::FileReplacement::Outcome::kFailed:
            break;
    }
    return {false, replacement.reason};
}

}  // namespace kugidama
