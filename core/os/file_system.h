// The few file calls the core makes of the operating system. One implementation per system:
// core/os/posix/file_system.cpp and core/os/win32/file_system.cpp; the build picks one. Nothing
// here knows what the files mean: the storage (core/storage/) words the refusals for the viewer.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace kugidama::platform {

// Links: which links the name of a data file is followed through. The data folder may be one that
// other users can write too (a shared folder, or /tmp); another user's link there could make the
// program read, or replace, any file of the user's that it leads to. So a link is followed only
// where it cannot have been planted: it is the user's own (or the administrator's), or it lies in a
// folder that nobody but the user (and the administrator) can write. Any other link, at the name or
// on the way the links lead, is not followed, and the read or the save is refused naming it. Links
// in the data folder's own name are the user's choice and are not looked at. On Windows, where a
// link takes a privilege to make, links are followed as the system does.

// What reading a file whole found.
struct WholeFileRead {
    enum class Outcome {
        kMissing,  // nothing of that name: a link that leads nowhere, a missing folder on the way
        kRead,     // `bytes` holds the whole file
        kNotRegular,  // a folder, a device, a pipe: nothing to read as a file
        kTooLarge,    // more than the ceiling
        kFailed,      // the system refused: `reason` holds its words
        kOthersLink,  // a link another user put where others can write (see "Links" below):
                      // `reason` names that link, and nothing is read through it
    };
    Outcome outcome = Outcome::kMissing;
    std::string bytes;
    std::string reason;
};

// Called by the storage for each of the day's files. Reads the regular file at `path` (links are
// followed as far as they may be: see "Links" below) when it holds at most `ceiling` bytes; a pipe
// or a device is never opened for reading, so neither can hold the read for ever. The file may grow
// while it is read; it is read up to one byte past the ceiling and no further.
WholeFileRead ReadWholeFile(const std::filesystem::path& path, std::int64_t ceiling);

// What replacing a file did.
struct FileReplacement {
    enum class Outcome {
        kReplaced,
        kNotRegular,  // the name leads to a folder, a device or a pipe, which is left alone
        kFailed,      // the system refused: `reason` holds its words; the old file stands
        kOthersLink,  // as for reading: `reason` names the link, and nothing is written anywhere
    };
    Outcome outcome = Outcome::kReplaced;
    std::string reason;
};

// Called by the storage for every save. Replaces the file at `path` with `bytes` in one step, or
// creates it, making its folder first when that is missing: the bytes go to a new file beside it,
// are flushed to the disk, and the new file is renamed over the name. A reader sees the old file
// or the new one, never half of one, and a write that runs out of room leaves the old file whole.
// A name that is a link is followed (see "Links" below): the file it leads to is replaced, the link
// stays.
FileReplacement ReplaceWholeFile(const std::filesystem::path& path, std::string_view bytes);

// ReplaceWholeFile in its two steps, for a save of several files that must land together (see
// core/storage/save_journal.h). The first writes the new file beside the one it replaces and
// flushes it to the disk; `outcome` is kReplaced once that is done, with `temporary` the new
// file and `target` the name it is to take (where a link at `path` leads).
struct PreparedFile {
    FileReplacement::Outcome outcome = FileReplacement::Outcome::kReplaced;
    std::string reason;
    std::filesystem::path temporary;
    std::filesystem::path target;
};
PreparedFile WriteBeside(const std::filesystem::path& path, std::string_view bytes);
// The second: renames the new file over `target` in one step and waits until the rename is on the
// disk. Also finishes a save that a killed process left half-way (its new file still waiting).
FileReplacement MoveIntoPlace(const std::filesystem::path& temporary,
                              const std::filesystem::path& target);
// The name WriteBeside would replace for `path`: the file a link there leads to, or `path`.
std::filesystem::path ReplacementTarget(const std::filesystem::path& path);
// Waits until what was renamed or removed in the folder of `path` is on the disk, where the
// system lets a folder be synced.
void SyncFolderOf(const std::filesystem::path& path);

// One version of a file, told apart without reading it. Every save replaces the file by renaming a
// new one over it, so a save by anyone gives the name a new identity, even with the same bytes.
struct FileStamp {
    bool exists = false;
    std::int64_t size = 0;
    std::int64_t modifiedNanoseconds = 0;  // since the system's own epoch
    // The file's identity: device and inode on POSIX, volume serial and file index on Windows.
    std::uint64_t volume = 0;
    std::uint64_t index = 0;

    friend bool operator==(const FileStamp&, const FileStamp&) = default;
};

// Called at a saver run's start and close: the stamp of what `path` names now (links are
// followed); a default stamp when nothing is there.
FileStamp StampOf(const std::filesystem::path& path);

// A path as the viewer reads it in a message: UTF-8 text, with the system's own separators
// (backslashes on Windows).
std::string PathText(const std::filesystem::path& path);

// The system's words for an error number: an errno value on POSIX, a GetLastError() code on
// Windows. UTF-8, without a line end.
std::string SystemErrorText(std::uint32_t code);

}  // namespace kugidama::platform
