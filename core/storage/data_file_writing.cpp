#include "core/storage/data_file_writing.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>
#include <cerrno>
#include <cstring>

#ifdef Q_OS_WIN
#include <io.h>
#else
#include <unistd.h>
#endif

#include "core/os/file_size_limit.h"
#include "core/storage/data_file_reading.h"

namespace kugidama {

namespace {

// Writes all bytes to the descriptor; false with errno set when the system takes fewer. Qt 6.4's
// own write reports a write that stops part-way (disk full, file too large) as complete, which
// would let a cut-off file replace a whole one; the descriptor tells the truth.
bool WriteAll(int fd, const char* data, qsizetype size) {
    while (size > 0) {
#ifdef Q_OS_WIN
        const int written = ::_write(fd, data, static_cast<unsigned>(size));
#else
        const auto written = ::write(fd, data, static_cast<std::size_t>(size));
#endif
        if (written < 0 && errno == EINTR) {
            continue;
        }
        if (written <= 0) {
            if (written == 0) {
                errno = EIO;
            }
            return false;
        }
        data += written;
        size -= written;
    }
    return true;
}

DataFileWrite Refused(const QString& reason) {
    return {false, reason};
}

}  // namespace

DataFileWrite WriteDataFile(const QString& path, QByteArrayView bytes) {
    // Already done at the program's start; repeated here so that no writer, a tool or a test
    // included, can be ended half-way by the limit before it reports.
    platform::LetFileSizeLimitFailWrites();

    // Replacing goes by renaming a new file over the old name; a device or a pipe there (or where
    // a link there leads) would be swapped for a plain file.
    const QFileInfo existing(path);
    if (existing.exists() && !existing.isFile()) {
        return Refused(NotARegularFileReason());
    }
    // The data directory may not exist yet on a first run; when it cannot be made, opening the
    // file says why.
    QDir().mkpath(existing.absolutePath());

    // Unbuffered: the bytes go straight to the descriptor, where a short write shows.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
        return Refused(file.errorString());
    }
    if (!WriteAll(file.handle(), bytes.data(), bytes.size())) {
        const QString reason = QString::fromLocal8Bit(std::strerror(errno));
        file.cancelWriting();
        return Refused(reason);
    }
    if (!file.commit()) {
        return Refused(file.errorString());
    }
    return {true, {}};
}

}  // namespace kugidama
