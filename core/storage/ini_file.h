// KUGIDAMA.INI on disk. Writing is one locked read-modify-write that replaces the file in a single
// step, so a reader sees the old file or the new one and never half of one, and a saver and a
// settings dialog saving at the same moment keep each other's keys.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <utility>

namespace kugidama::platform {
class ExclusiveFileLock;
}

#include "core/records/program_error.h"
#include "core/storage/ini_text.h"

namespace kugidama {

// The file's text; empty when there is no file. Throws ProgramError ("<file name> を読み込めません
// (<path>: <reason>)") when something is there but cannot be read: a directory or a device in its
// place, a file the user may not read, or one far larger than any settings file.
IniText ReadIniFile(const std::filesystem::path& path);

// Under the file's lock: reads the file, lets `edit` change the text, and replaces the file with
// the result in one step, creating the data directory first when it does not exist. Throws
// ProgramError ("<file name> に書き込めません (<path>: <reason>)") when any step is refused; the
// file then stays as it was. Something that exists but cannot be read is refused too, rather than
// being replaced by a text that has lost its other lines.
void UpdateIniFile(const std::filesystem::path& path, const std::function<void(IniText&)>& edit);

// Why the settings file's lock could not be had. Besides the settings file's message, the cause
// alone: what else is written under the lock (the big-hit list at a close) fails for it too, and
// its own message names that file with the same cause.
class IniFileLockRefused : public ProgramError {
  public:
    IniFileLockRefused(const std::string& message, std::string cause)
        : ProgramError(message), cause_(std::move(cause)) {}
    // The folder that cannot be made, the system's words on the lock file, that another program
    // holds it, or why a save cut off before cannot be finished.
    const std::string& Cause() const { return cause_; }

  private:
    std::string cause_;
};

// The settings file's lock (the file's name with ".lock"), held while the object lives. Every
// writer of the settings file takes it; the saver's close also writes the history file under it,
// so that a day's counters and its big-hit list change together and no two closes interleave.
class IniFileLock {
  public:
    // Creates the data directory when it does not exist, then waits a few seconds at most for the
    // lock; once it has it, finishes a save that was cut off (FinishInterruptedSave). Throws
    // IniFileLockRefused ("<file name> に書き込めません (<path>: <reason>)") when it cannot be had
    // or that save cannot be finished.
    explicit IniFileLock(const std::filesystem::path& iniPath);
    ~IniFileLock();
    IniFileLock(const IniFileLock&) = delete;
    IniFileLock& operator=(const IniFileLock&) = delete;

  private:
    std::unique_ptr<platform::ExclusiveFileLock> lock_;
};

// The text an update starts from, for a caller that holds the file's lock and writes the result
// itself (with other files, see core/storage/save_journal.h). Throws ProgramError as UpdateIniFile
// does when something is there that cannot be read whole.
IniText ReadLockedIniFileForUpdate(const IniFileLock& held, const std::filesystem::path& path);

// "<file name> に書き込めません (<path>: <reason>)": how a refused write of the file is reported.
std::string IniWriteError(const std::filesystem::path& path, const std::string& reason);

// UpdateIniFile for a caller that holds the file's lock already.
void UpdateLockedIniFile(const IniFileLock& held, const std::filesystem::path& path,
                         const std::function<void(IniText&)>& edit);

}  // namespace kugidama
