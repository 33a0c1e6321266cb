#include "shell/ini_file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>

#include "shell/data_file_reading.h"
#include "shell/data_file_writing.h"
#include "shell/program_error.h"

namespace kugidama {

namespace {

// A read-modify-write takes milliseconds; a lock held longer than this belongs to a process that
// hangs, and the save is refused instead of waiting for ever.
constexpr int kLockWaitMilliseconds = 5000;
// A lock file that names no owner (its writer was killed between creating it and filling it in)
// counts as left behind once it is this old. A live owner also holds a system lock on the file,
// which keeps QLockFile from removing it, so a short time is safe.
constexpr int kOwnerlessLockMilliseconds = 1000;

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

QString LockFailureReason(const QLockFile& lock) {
    switch (lock.error()) {
        case QLockFile::LockFailedError:
            return QStringLiteral("ほかのプログラムが使用中です");
        case QLockFile::PermissionError:
            return QStringLiteral("ロックファイルを作れません");
        default:
            return QStringLiteral("ロックできません");
    }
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
    lock_ = std::make_unique<QLockFile>(iniPath + QStringLiteral(".lock"));
    lock_->setStaleLockTime(kOwnerlessLockMilliseconds);
    if (!lock_->tryLock(kLockWaitMilliseconds)) {
        RefuseWrite(iniPath, LockFailureReason(*lock_));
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
