#include "core/storage/ini_file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <chrono>

#include "core/os/exclusive_file_lock.h"
#include "core/records/program_error.h"
#include "core/storage/data_file_reading.h"
#include "core/storage/data_file_writing.h"

namespace kugidama {

namespace {

// A read-modify-write takes milliseconds; a lock held longer than this belongs to a process that
// hangs, and the save is refused instead of waiting for ever.
constexpr std::chrono::milliseconds kLockWait{5000};

// "<file name> <what> (<path>: <reason>)": the file as the program names it first, then where it
// lies and what the system said.
[[noreturn]] void Refuse(const char* what, const QString& path, const QString& reason) {
    const QString message = QStringLiteral("%1 %2 (%3: %4)")
                                .arg(QFileInfo(path).fileName(), QString::fromUtf8(what),
                                     QDir::toNativeSeparators(path), reason);
    throw ProgramError(message.toStdString());
}

[[noreturn]] void RefuseWrite(const QString& path, const QString& reason) {
    Refuse("に書き込めません", path, reason);
}

QString LockFailureReason(const platform::ExclusiveFileLock::Refusal& refusal) {
    if (refusal.busy) {
        return QStringLiteral("ほかのプログラムが使用中です");
    }
    // What the system said (no room, no right to write there, ...) is the cause the viewer needs.
    return QStringLiteral("ロックファイルを作れません: %1").arg(refusal.reason);
}

IniText TextOf(const QByteArray& bytes) {
    return IniText(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
}

}  // namespace

IniText ReadIniFile(const QString& path) {
    const DataFileRead read = ReadDataFile(path, kIniFileSizeLimit);
    switch (read.outcome) {
        case DataFileRead::Outcome::kMissing:
            return IniText();
        case DataFileRead::Outcome::kRead:
            return TextOf(read.bytes);
        case DataFileRead::Outcome::kRefused:
            break;
    }
    Refuse("を読み込めません", path, read.reason);
}

IniFileLock::IniFileLock(const QString& iniPath) {
    const QFileInfo info(iniPath);
    if (!QDir().mkpath(info.absolutePath())) {
        RefuseWrite(iniPath, QStringLiteral("フォルダ %1 を作れません")
                                 .arg(QDir::toNativeSeparators(info.absolutePath())));
    }
    platform::ExclusiveFileLock::Refusal refusal;
    lock_ =
        platform::ExclusiveFileLock::Acquire(iniPath + QStringLiteral(".lock"), kLockWait, refusal);
    if (!lock_) {
        RefuseWrite(iniPath, LockFailureReason(refusal));
    }
}

IniFileLock::~IniFileLock() = default;

void UpdateIniFile(const QString& path, const std::function<void(IniText&)>& edit) {
    const IniFileLock lock(path);
    UpdateLockedIniFile(lock, path, edit);
}

void UpdateLockedIniFile(const IniFileLock&, const QString& path,
                         const std::function<void(IniText&)>& edit) {
    // Only a regular file we can read whole may be replaced: anything else would lose lines.
    const DataFileRead read = ReadDataFile(path, kIniFileSizeLimit);
    if (read.outcome == DataFileRead::Outcome::kRefused) {
        RefuseWrite(path, read.reason);
    }
    IniText text = TextOf(read.bytes);

    edit(text);

    const std::string bytes = text.Bytes();
    const DataFileWrite write =
        WriteDataFile(path, QByteArrayView(bytes.data(), static_cast<qsizetype>(bytes.size())));
    if (!write.written) {
        RefuseWrite(path, write.reason);
    }
}

}  // namespace kugidama
