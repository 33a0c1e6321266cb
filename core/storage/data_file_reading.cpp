#include "core/storage/data_file_reading.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <algorithm>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#endif

namespace kugidama {

namespace {

constexpr qint64 kChunkSize = 64 * 1024;

QString TooLargeReason(qint64 limit) {
    return QStringLiteral("大きすぎます (上限 %1 バイト)").arg(limit);
}

}  // namespace

FileStamp StampOf(const QString& path) {
    FileStamp stamp;
#ifdef Q_OS_UNIX
    struct stat info {};
    if (::stat(QFile::encodeName(path).constData(), &info) != 0) {
        return stamp;
    }
    stamp.exists = true;
    stamp.size = static_cast<qint64>(info.st_size);
    stamp.modifiedNanoseconds =
        static_cast<qint64>(info.st_mtim.tv_sec) * 1000000000 + info.st_mtim.tv_nsec;
    stamp.device = static_cast<quint64>(info.st_dev);
    stamp.inode = static_cast<quint64>(info.st_ino);
#else
    const QFileInfo info(path);
    if (!info.exists()) {
        return stamp;
    }
    stamp.exists = true;
    stamp.size = info.size();
    stamp.modifiedNanoseconds = info.lastModified().toMSecsSinceEpoch() * 1000000;
    stamp.inode = static_cast<quint64>(info.birthTime().toMSecsSinceEpoch());
#endif
    return stamp;
}

QString NotARegularFileReason() {
    return QStringLiteral("通常のファイルではありません");
}

DataFileRead ReadDataFile(const QString& path, qint64 limit) {
    DataFileRead result;
    const QFileInfo info(path);
    if (!info.exists()) {
        return result;
    }
    result.outcome = DataFileRead::Outcome::kRefused;
    // A directory, a device or a pipe is no file of ours: a pipe would hold the open for ever and a
    // device such as /dev/zero never ends.
    if (!info.isFile()) {
        result.reason = NotARegularFileReason();
        return result;
    }
    if (info.size() > limit) {
        result.reason = TooLargeReason(limit);
        return result;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        result.reason = file.errorString();
        return result;
    }
    // In chunks up to one byte past the ceiling: the file may have grown since its size was taken.
    QByteArray bytes;
    while (true) {
        const qint64 room = limit + 1 - bytes.size();
        const QByteArray chunk = file.read(std::min(kChunkSize, room));
        if (file.error() != QFileDevice::NoError) {
            result.reason = file.errorString();
            return result;
        }
        if (chunk.isEmpty()) {
            break;
        }
        bytes += chunk;
        if (bytes.size() > limit) {
            result.reason = TooLargeReason(limit);
            return result;
        }
    }
    result.outcome = DataFileRead::Outcome::kRead;
    result.bytes = std::move(bytes);
    return result;
}

}  // namespace kugidama
