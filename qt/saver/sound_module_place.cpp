#include "qt/saver/sound_module_place.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace kugidama {

#ifdef KUGIDAMA_SOUND_MODULE

QString SoundModuleName() {
    return QStringLiteral(KUGIDAMA_SOUND_MODULE);
}

QStringList SoundModuleFolders() {
    // Only these two folders: a library path or the working folder has no say in which code
    // plays the sound.
    const QString programFolder = QCoreApplication::applicationDirPath();
    return {programFolder, QDir::cleanPath(programFolder + QLatin1Char('/') +
                                           QStringLiteral(KUGIDAMA_SOUND_MODULE_FROM_PROGRAM))};
}

bool SoundPlayerInstalled(const QStringList& folders) {
    for (const QString& folder : folders) {
        if (QFileInfo(folder + QLatin1Char('/') + SoundModuleName()).isFile()) {
            return true;
        }
    }
    return false;
}

#else  // the player is linked into the program

QString SoundModuleName() {
    return {};
}

QStringList SoundModuleFolders() {
    return {};
}

bool SoundPlayerInstalled(const QStringList&) {
    return true;
}

#endif

}  // namespace kugidama
