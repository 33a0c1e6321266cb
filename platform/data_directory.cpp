/*
 * Works the data directory out afresh on each call, from the Windows API or the environment, and
 * makes it with any missing parents on request.
 */
#include "platform/data_directory.h"

#include <QDir>

#ifdef Q_OS_WIN
#include <windows.h>
#endif

namespace kugidama::platform {

QString WindowsDir() {
#ifdef Q_OS_WIN
    wchar_t buffer[129] = {};
    const UINT length = GetWindowsDirectoryW(buffer, 129);
    // A failure gives length 0, a short buffer the size needed; both end as an empty string.
    return QString::fromWCharArray(buffer, length < 129 ? int(length) : 0);
#else
    const QString chosen = qEnvironmentVariable("KUGIDAMA_DIR");
    if (!chosen.isEmpty()) {
        return chosen;
    }
    const QString xdg = qEnvironmentVariable("XDG_CONFIG_HOME");
    if (!xdg.isEmpty()) {
        return QDir(xdg).filePath(QStringLiteral("kugidama"));
    }
    return QDir(QDir::homePath()).filePath(QStringLiteral(".config/kugidama"));
#endif
}

bool EnsureWindowsDir() {
    return QDir().mkpath(WindowsDir());
}

}  // namespace kugidama::platform
