#include "core/storage/ini_file.h"

#include <chrono>
#include <string>
#include <system_error>

#include "core/os/exclusive_file_lock.h"
#include "core/records/program_error.h"
#include "core/storage/data_file_reading.h"
#include "core/storage/data_file_writing.h"
#include "core/storage/data_files.h"

namespace kugidama {

namespace {

// A read-modify-write takes milliseconds; a lock held longer than this belongs to a process that
// hangs, and the save is refused instead of waiting for ever.
constexpr std::chrono::milliseconds kLockWait{5000};

// "<file name> <what> (<path>: <reason>)": the file as the program names it first, then where it
// lies and what the system said.
std::string RefusalText(const char* what, const std::filesystem::path& path,
                        const std::string& reason) {
    return PathText(path.filename()) + " " + what + " (" + PathText(path) + ": " + reason + ")";
}

[[noreturn]] void Refuse(const char* what, const std::filesystem::path& path,
                         const std::string& reason) {
    throw ProgramError(RefusalText(what, path, reason));
}

[[noreturn]] void RefuseWrite(const std::filesystem::path& path, const std::string& reason) {
    Refuse("に書き込めません", path, reason);
}

[[noreturn]] void RefuseLock(const std::filesystem::path& iniPath, const std::string& cause) {
    throw IniFileLockRefused(RefusalText("に書き込めません", iniPath, cause), cause);
}

std::string LockFailureReason(const platform::ExclusiveFileLock::Refusal& refusal) {
    if (refusal.busy) {
        return "ほかのプログラムが使用中です";
    }
    // What the system said (no room, no right to write there, ...) is the cause the viewer needs.
    return "ロックファイルを作れません: " + refusal.reason;
}

// The folder the file lies in, written out from the root.
std::filesystem::path AbsoluteFolderOf(const std::filesystem::path& path) {
    std::error_code ignored;
    std::filesystem::path folder =
        std::filesystem::absolute(path, ignored).lexically_normal().parent_path();
    return folder;
}

}  // namespace

IniText ReadIniFile(const std::filesystem::path& path) {
    const DataFileRead read = ReadDataFile(path, kIniFileSizeLimit);
    switch (read.outcome) {
        case DataFileRead::Outcome::kMissing:
            return IniText();
        case DataFileRead::Outcome::kRead:
            return IniText(read.bytes);
        case DataFileRead::Outcome::kRefused:
            break;
    }
    Refuse("を読み込めません", path, read.reason);
}

IniFileLock::IniFileLock(const std::filesystem::path& iniPath) {
    const std::filesystem::path folder = AbsoluteFolderOf(iniPath);
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (!std::filesystem::is_directory(folder, error)) {
        RefuseLock(iniPath, "フォルダ " + PathText(folder) + " を作れません");
    }
    platform::ExclusiveFileLock::Refusal refusal;
    std::filesystem::path lockPath = iniPath;
    lockPath += ".lock";
    lock_ = platform::ExclusiveFileLock::Acquire(lockPath, kLockWait, refusal);
    if (!lock_) {
        RefuseLock(iniPath, LockFailureReason(refusal));
    }
}

IniFileLock::~IniFileLock() = default;

void UpdateIniFile(const std::filesystem::path& path, const std::function<void(IniText&)>& edit) {
    const IniFileLock lock(path);
    UpdateLockedIniFile(lock, path, edit);
}

void UpdateLockedIniFile(const IniFileLock&, const std::filesystem::path& path,
                         const std::function<void(IniText&)>& edit) {
    // Only a regular file we can read whole may be replaced: anything else would lose lines.
    const DataFileRead read = ReadDataFile(path, kIniFileSizeLimit);
    if (read.outcome == DataFileRead::Outcome::kRefused) {
        RefuseWrite(path, read.reason);
    }
    IniText text(read.bytes);

    edit(text);

    const std::string bytes = text.Bytes();
    const DataFileWrite write = WriteDataFile(path, bytes);
    if (!write.written) {
        RefuseWrite(path, write.reason);
    }
}

}  // namespace kugidama
