// Reading one of the program's data files (the settings file, the day's history, a sound) whole,
// with a ceiling. Each of them is small; a file far larger than the program ever writes, or a name
// that leads to a device or a pipe instead of a file, is refused with a reason, quickly, instead of
// being read until memory runs out or waiting for ever.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

#include "core/os/file_system.h"

namespace kugidama {

// Ceilings far above anything the program itself writes: the settings file holds twenty short keys
// (plus whatever lines other programs keep in it), the history at most 1000 lines of some thirty
// bytes; a sound effect lasts seconds.
inline constexpr std::int64_t kIniFileSizeLimit = 4 * 1024 * 1024;
inline constexpr std::int64_t kHistoryFileSizeLimit = 4 * 1024 * 1024;
inline constexpr std::int64_t kSoundFileSizeLimit = 64 * 1024 * 1024;

struct DataFileRead {
    enum class Outcome {
        kMissing,  // nothing of that name (a link that leads nowhere included)
        kRead,     // `bytes` holds the whole file
        kRefused,  // there is something, but it cannot be read: `reason` says why
    };
    Outcome outcome = Outcome::kMissing;
    std::string bytes;
    std::string reason;  // UTF-8
};

// Reads the regular file at `path` (links are followed, as far as they may be) when it holds at
// most `limit` bytes.
DataFileRead ReadDataFile(const std::filesystem::path& path, std::int64_t limit);

// The reason given for a name that is there but is no regular file.
std::string NotARegularFileReason();

// The reason given for a link that is not followed: another user's, where others can write too
// (see "Links" in core/os/file_system.h). `link` names it.
std::string OthersLinkReason(const std::string& link);

// One version of a file, told apart without reading it (see core/os/file_system.h).
using platform::FileStamp;
using platform::StampOf;

}  // namespace kugidama
