#include "qt/platform/filesystem_path.h"

#include <QFile>

namespace kugidama::platform {

QString QStringFromPath(const std::filesystem::path& path) {
#ifdef Q_OS_WIN
    return QString::fromStdWString(path.native());
#else
    return QFile::decodeName(QByteArray::fromStdString(path.native()));
#endif
}

std::filesystem::path PathFromQString(const QString& text) {
#ifdef Q_OS_WIN
    return text.toStdWString();
#else
    return QFile::encodeName(text).toStdString();
#endif
}

}  // namespace kugidama::platform
