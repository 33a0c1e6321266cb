/*
 * Finds a sound player at run time or hands out the linked one, depending on the build. With a
 * module, each folder is tried in turn until one yields the maker function, whose new player goes
 * to the caller. If none does, the caller still gets a player, never null, and the failure
 * surfaces as an exception from its Open.
 */
#include "qt/saver/wave_player_loader.h"

#include <QDir>
#include <QFileInfo>
#include <QLibrary>

#include "core/records/program_error.h"
#include "qt/platform/filesystem_path.h"
#include "qt/saver/sound_module_place.h"

#ifdef KUGIDAMA_SOUND_MODULE
#include "qt/saver/wave_player_module.h"
#else
#include "qt/saver/wave_sound_player.h"
#endif

namespace kugidama {

#ifdef KUGIDAMA_SOUND_MODULE

namespace {

// Stands in for the player when its module could not be loaded.
class UnloadablePlayer final : public SoundPlayer {
  public:
    explicit UnloadablePlayer(QString reason) : reason_(std::move(reason)) {}
    void Open(const std::filesystem::path& file) override {
        throw ProgramError(
            QStringLiteral("%1 を開けません: 音声を再生する部品を読み込めません (%2)")
                .arg(QDir::toNativeSeparators(platform::QStringFromPath(file)), reason_)
                .toStdString());
    }
    // Only Open throws; these do nothing, so a caller may go on using the player after a failed
    // Open.
    void Stop() override {}
    void Rewind() override {}
    void Play() override {}

  private:
    QString reason_;
};

}  // namespace

std::unique_ptr<SoundPlayer> MakeWavePlayer() {
    return MakeWavePlayerFrom(SoundModuleFolders());
}

std::unique_ptr<SoundPlayer> MakeWavePlayerFrom(const QStringList& folders) {
    // Holds until a module file is found but fails to load. A later folder without the file leaves
    // that load error in place, so the more telling reason is reported.
    QString reason = QStringLiteral("%1 がありません").arg(SoundModuleName());
    for (const QString& folder : folders) {
        const QString path = folder + QLatin1Char('/') + SoundModuleName();
        if (!QFileInfo::exists(path)) {
            continue;
        }
        // Stays loaded for the rest of the run, also after `module` is gone: the players it
        // makes run its code.
        QLibrary module(path);
        // resolve() loads the library first if need be, so null means either that loading failed
        // or that the function is not in it; errorString() tells which.
        auto* make = reinterpret_cast<WavePlayerMaker>(module.resolve(kWavePlayerMakerName));
        if (make == nullptr) {
            reason = module.errorString();
            continue;
        }
        return std::unique_ptr<SoundPlayer>(make());
    }
    return std::make_unique<UnloadablePlayer>(reason);
}

#else  // linked into the program

std::unique_ptr<SoundPlayer> MakeWavePlayer() {
    return std::make_unique<WaveSoundPlayer>();
}

std::unique_ptr<SoundPlayer> MakeWavePlayerFrom(const QStringList&) {
    return MakeWavePlayer();
}

#endif

}  // namespace kugidama
