// The real sound player: a WAV file read and checked by us, played through Qt Multimedia's audio
// output. Reading the file ourselves means the player knows at once whether it can play it, and a
// rewind is an exact jump back to the first sample.
#pragma once

#include <QAudioFormat>
#include <QBuffer>
#include <QByteArray>
#include <QString>
#include <memory>

#include "core/saver/saver_sounds.h"

class QAudioSink;

namespace kugidama {

struct WaveSound {
    QAudioFormat format;
    QByteArray samples;  // in `format`, ready for the audio output
};

// Reads the bytes of a WAV file: PCM of 8, 16, 24 or 32 bits or 32-bit float, 1 to 8 channels.
// On failure returns false and says why in `problem`, in words for the viewer.
bool DecodeWave(const QByteArray& bytes, WaveSound& sound, QString& problem);

class WaveSoundPlayer final : public SoundPlayer {
  public:
    WaveSoundPlayer();
    ~WaveSoundPlayer() override;

    void Open(const std::filesystem::path& file) override;
    void Stop() override;
    void Rewind() override;
    void Play() override;

  private:
    WaveSound sound_;
    QBuffer buffer_;
    std::unique_ptr<QAudioSink> sink_;
};

}  // namespace kugidama
