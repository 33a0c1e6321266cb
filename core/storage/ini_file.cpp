#include "core/storage/ini_file.h"

#include <chrono>
#include <string>
#include <system_error>

#include "core/os/exclusive_file_lock.h"
#include "core/records/program_error.h"
#include "core/storage/data_file_reading.h"
#include "core/storage/data_file_writing.h"
#include "core/storage/data_files.h"
#include "core/storage/save_journal.h"

namespace kugidama {

namespace {

// A read-modify-write takes milliseconds; a lock held longer than this belongs to a process that
// hangs, and the save is refused instead of waiting for ever.
constexpr std::chrono::milliseconds kLockWait{5000};

// "<file name> <what> (<path>: <reason>)": the file as the program names it first, then where it
// lies and what the system said.
[[noreturn]] void Refuse(const char* what, const std::filesystem::path& path,
                         const std::string& reason) {
    throw ProgramError(PathText(path.filename()) + " " + what + " (" + PathText(path) + ": " +
                       reason + ")");
}

[[noreturn]] void RefuseWrite(const std::filesystem::path& path, const std::string& reason) {
    throw ProgramError(IniWriteError(path, reason));
}

[[noreturn]] void RefuseLock(const std::filesystem::path& iniPath, const std::string& cause) {
    throw IniFileLockRefused(IniWriteError(iniPath, cause), cause);
}

std::string LockFailureReason(const platform::ExclusiveFileLock::Refusal& refusal,
                              const std::filesystem::path& lockPath) {
    if (refusal.busy) {
        return "ほかのプログラムが使用中です";
    }
    if (refusal.link) {
        // Whoever put it there, it is no lock of ours; removing it lets the saves through again.
        return "ロックファイル " + PathText(lockPath) +
               " がリンクになっています (リンクはたどりません)";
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

std::string IniWriteError(const std::filesystem::path& path, const std::string& reason) {
    return PathText(path.filename()) + " に書き込めません (" + PathText(path) + ": " + reason + ")";
}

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
        RefuseLock(iniPath, LockFailureReason(refusal, lockPath));
    }
    // A save cut off half-way is finished before anyone reads the files for a save of their own.
    try {
        FinishInterruptedSave(folder);
    } catch (const ProgramError& error) {
        RefuseLock(iniPath, std::string("前回の保存を終えられません: ") + error.what());
    }
}

IniFileLock::~IniFileLock() = default;

void UpdateIniFile(const std::filesystem::path& path, const std::function<void(IniText&)>& edit) {
    const IniFileLock lock(path);
    UpdateLockedIniFile(lock, path, edit);
}

IniText ReadLockedIniFileForUpdate(const IniFileLock&, const std::filesystem::path& path) {
    // Only a regular file we can read whole may be replaced: anything else would lose lines.
    const DataFileRead read = ReadDataFile(path, kIniFileSizeLimit);
    if (read.outcome == DataFileRead::Outcome::kRefused) {
        RefuseWrite(path, read.reason);
    }
    return IniText(read.bytes);
}

void UpdateLockedIniFile(const IniFileLock& held, const std::filesystem::path& path,
                         const std::function<void(IniText&)>& edit) {
    IniText text = ReadLockedIniFileForUpdate(held, path);

    edit(text);

    const std::string bytes = text.Bytes();
    const DataFileWrite write = WriteDataFile(path, bytes);
    if (!write.written) {
        RefuseWrite(path, write.reason);
    }
}

}  // namespace kugidama
