/*
 * Converts file names between the two string types through QFile's encoding, working on the path's
 * native bytes.
 */
#include "qt/platform/filesystem_path.h"

#include <QFile>

namespace kugidama::platform {

QString QStringFromPath(const std::filesystem::path& path) {
    return QFile::decodeName(QByteArray::fromStdString(path.native()));
}

std::filesystem::path PathFromQString(const QString& text) {
    return QFile::encodeName(text).toStdString();
}

}  // namespace kugidama::platform
