#include "core/storage/data_files.h"

#include <QDir>
#include <QFileInfo>

#include "core/os/data_directory.h"

namespace kugidama {

namespace {
QString InDataDirectory(const char* name) {
    return QDir(platform::DataDirectory()).filePath(QString::fromLatin1(name));
}
}  // namespace

QString IniPath() {
    return InDataDirectory(kIniFileName);
}
QString HistoryPath() {
    return InDataDirectory(kHistoryFileName);
}
QString ReachSoundPath() {
    return InDataDirectory(kReachSoundFileName);
}
QString FeverSoundPath() {
    return InDataDirectory(kFeverSoundFileName);
}

bool SoundFilePresent(const QString& path) {
    const QFileInfo info(path);
    return info.exists() && !info.isDir();
}

}  // namespace kugidama
