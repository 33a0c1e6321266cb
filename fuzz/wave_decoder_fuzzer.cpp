// Fuzzes the WAV decoder with any bytes as the sound file the viewer put in the data directory. A
// file is either refused with a reason for the viewer, or gives a playable format and whole frames
// of samples taken from the file.
#include <QAudioFormat>
#include <QByteArray>
#include <QString>
#include <cstddef>
#include <cstdint>

#include "fuzz/fuzz_support.h"
#include "qt/saver/wave_sound_player.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace kugidama;
    using kugidama::fuzz::Require;

    // The fuzzer's own buffer, not a copy, so that a read past its end is caught.
    const QByteArray bytes =
        QByteArray::fromRawData(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    WaveSound sound;
    QString problem;
    if (!DecodeWave(bytes, sound, problem)) {
        Require(!problem.isEmpty(), "a refused file comes with a reason");
        return 0;
    }
    const QAudioFormat& format = sound.format;
    Require(format.isValid(), "a decoded sound has a format an audio output can be asked for");
    Require(format.channelCount() >= 1 && format.channelCount() <= 8, "1 to 8 channels");
    Require(format.bytesPerFrame() > 0 && sound.samples.size() % format.bytesPerFrame() == 0,
            "whole frames only");
    // 24-bit samples widen to 32 bits; nothing else grows.
    Require(sound.samples.size() <= bytes.size() / 3 * 4, "the samples come from the file");
    return 0;
}
