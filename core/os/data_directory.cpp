#include "core/os/data_directory.h"

#include <QDir>
#include <QFile>

#ifdef Q_OS_WIN
#include <windows.h>
#else
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#endif

namespace kugidama::platform {

#ifndef Q_OS_WIN
namespace {

// A folder whose name is not UTF-8 text has no QString that names it: Qt would write its files
// into the folder its replacement characters name instead. Such a folder is opened by its bytes
// once, and its files are reached through the open descriptor's name in /proc, which is plain
// text and leads to exactly that folder.
struct BytesNamedDirectory {
    QByteArray bytes;
    int descriptor = -1;
    int error = 0;
};
BytesNamedDirectory& HeldDirectory() {
    static BytesNamedDirectory held;
    return held;
}

bool IsUtf8Text(const QByteArray& bytes) {
    return QString::fromUtf8(bytes).toUtf8() == bytes;
}

// Makes the folder and those above it, as mkdir -p does; the error of the last step that failed.
int MakeDirectories(const QByteArray& path) {
    for (qsizetype slash = path.indexOf('/', 1); slash != -1;
         slash = path.indexOf('/', slash + 1)) {
        ::mkdir(path.left(slash).constData(), 0777);
    }
    if (::mkdir(path.constData(), 0777) != 0 && errno != EEXIST) {
        return errno;
    }
    return 0;
}

const BytesNamedDirectory& OpenByBytes(const QByteArray& bytes) {
    BytesNamedDirectory& held = HeldDirectory();
    if (held.bytes == bytes && held.descriptor >= 0) {
        return held;
    }
    if (held.descriptor >= 0) {
        ::close(held.descriptor);
    }
    held = {bytes, -1, 0};
    // Made here rather than at the first save: only an open folder has a name to give.
    held.error = MakeDirectories(bytes);
    held.descriptor = ::open(bytes.constData(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    if (held.descriptor < 0) {
        held.error = errno;
    }
    return held;
}

}  // namespace
#endif

QString DataDirectory() {
#ifdef Q_OS_WIN
    wchar_t buffer[129] = {};
    const UINT length = GetWindowsDirectoryW(buffer, 129);
    return QString::fromWCharArray(buffer, length < 129 ? int(length) : 0);
#else
    const QByteArray chosen = qgetenv("KUGIDAMA_DIR");
    if (!chosen.isEmpty()) {
        if (IsUtf8Text(chosen)) {
            return QFile::decodeName(chosen);
        }
        const BytesNamedDirectory& held = OpenByBytes(chosen);
        if (held.descriptor >= 0) {
            return QStringLiteral("/proc/self/fd/%1").arg(held.descriptor);
        }
        // DataDirectoryProblem has told the viewer; nothing here names another folder instead.
        return QStringLiteral("/proc/self/fd/-1");
    }
    const QString xdg = qEnvironmentVariable("XDG_CONFIG_HOME");
    if (!xdg.isEmpty()) {
        return QDir(xdg).filePath(QStringLiteral("kugidama"));
    }
    return QDir(QDir::homePath()).filePath(QStringLiteral(".config/kugidama"));
#endif
}

QString DataDirectoryProblem() {
#ifndef Q_OS_WIN
    const QByteArray chosen = qgetenv("KUGIDAMA_DIR");
    if (chosen.isEmpty() || IsUtf8Text(chosen)) {
        return {};
    }
    const BytesNamedDirectory& held = OpenByBytes(chosen);
    if (held.descriptor < 0) {
        return QStringLiteral("the data folder in KUGIDAMA_DIR (%1) cannot be opened: %2")
            .arg(QString::fromLatin1(chosen.toPercentEncoding("/")),
                 QString::fromLocal8Bit(std::strerror(held.error)));
    }
#endif
    return {};
}

}  // namespace kugidama::platform
