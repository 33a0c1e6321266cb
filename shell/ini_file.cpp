#include "shell/ini_file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QSaveFile>

#include "shell/program_error.h"

namespace kugidama {

namespace {

// A read-modify-write takes milliseconds; a lock held longer than this belongs to a process that
// hangs, and the save is refused instead of waiting for ever.
constexpr int kLockWaitMilliseconds = 5000;

[[noreturn]] void RefuseWrite(const QString& path) {
    const QString message = QStringLiteral("%1 に書き込めません").arg(QFileInfo(path).fileName());
    throw ProgramError(message.toStdString());
}

// The bytes of an existing regular file; nullopt when it cannot be read.
std::optional<QByteArray> ReadExisting(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return std::nullopt;
    }
    QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        return std::nullopt;
    }
    return bytes;
}

}  // namespace

IniText ReadIniFile(const QString& path) {
    if (!QFileInfo(path).isFile()) {
        return IniText();
    }
    const auto bytes = ReadExisting(path);
    if (!bytes) {
        return IniText();
    }
    return IniText(std::string_view(bytes->constData(), static_cast<std::size_t>(bytes->size())));
}

void UpdateIniFile(const QString& path, const std::function<void(IniText&)>& edit) {
    const QFileInfo info(path);
    if (!QDir().mkpath(info.absolutePath())) {
        RefuseWrite(path);
    }

    QLockFile lock(path + QStringLiteral(".lock"));
    if (!lock.tryLock(kLockWaitMilliseconds)) {
        RefuseWrite(path);
    }

    IniText text;
    if (QFileInfo::exists(path)) {
        // Only a regular file we can read may be replaced: anything else would lose lines.
        if (!QFileInfo(path).isFile()) {
            RefuseWrite(path);
        }
        const auto bytes = ReadExisting(path);
        if (!bytes) {
            RefuseWrite(path);
        }
        text =
            IniText(std::string_view(bytes->constData(), static_cast<std::size_t>(bytes->size())));
    }

    edit(text);

    const std::string bytes = text.Bytes();
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        RefuseWrite(path);
    }
    // QSaveFile buffers the write and its commit() does not notice when flushing that buffer fails
    // (a full disk, a file size limit): it would put a cut file in place. So the flush is done and
    // checked here first.
    const bool written = file.write(bytes.data(), static_cast<qint64>(bytes.size())) ==
                             static_cast<qint64>(bytes.size()) &&
                         file.flush() && file.error() == QFileDevice::NoError;
    if (!written) {
        file.cancelWriting();
        RefuseWrite(path);
    }
    if (!file.commit()) {
        RefuseWrite(path);
    }
}

}  // namespace kugidama
