/*
 * Turns a WAV file into raw samples in memory and plays them through a pull-mode audio sink. Open
 * reads the file, has DecodeWave check and convert it, asks the default output whether it takes
 * the format, and only then fills the buffer and makes the sink. Stop, Rewind and Play work on
 * that buffer and sink, so Open has to succeed before anything is heard.
 */
#include "qt/saver/wave_sound_player.h"

#include <QAudioDevice>
#include <QAudioSink>
#include <QDir>
#include <QMediaDevices>
#include <algorithm>
#include <cstdint>
#include <cstring>

#include "core/records/program_error.h"
#include "core/storage/data_file_reading.h"
#include "qt/platform/filesystem_path.h"

namespace kugidama {

namespace {

// Format tags as the first two bytes of the fmt chunk give them; the extensible one means that the
// real tag stands further on in the chunk.
constexpr std::uint16_t kFormatPcm = 1;
constexpr std::uint16_t kFormatFloat = 3;
constexpr std::uint16_t kFormatExtensible = 0xFFFE;

std::uint32_t Le32(const char* p) {
    const auto* u = reinterpret_cast<const unsigned char*>(p);
    // Each byte is widened to unsigned before the shift: a byte of 0x80 or more shifted by 24
    // would not fit a signed int.
    return std::uint32_t{u[0]} | std::uint32_t{u[1]} << 8 | std::uint32_t{u[2]} << 16 |
           std::uint32_t{u[3]} << 24;
}

std::uint16_t Le16(const char* p) {
    const auto* u = reinterpret_cast<const unsigned char*>(p);
    return static_cast<std::uint16_t>(u[0] | u[1] << 8);
}

// 24-bit samples have no audio output format of their own; they go out as the upper three bytes
// of 32-bit samples.
QByteArray Widen24To32(const QByteArray& in) {
    QByteArray out;
    // Counts single samples, whatever the number of channels; one or two bytes left over at the
    // end are dropped.
    const qsizetype frames = in.size() / 3;
    out.resize(frames * 4);
    for (qsizetype i = 0; i < frames; ++i) {
        out[i * 4] = 0;
        // The bytes 56 34 12 (0x123456) become 00 56 34 12, which is 0x12345600 in little-endian
        // order. The sign bit lands in the top bit, so negative samples stay negative.
        std::memcpy(out.data() + i * 4 + 1, in.constData() + i * 3, 3);
    }
    return out;
}

}  // namespace

// Walks all chunks first and judges them afterwards, so fmt and data may come in either order, and
// of repeated chunks the last counts. `sound` is written only on success.
bool DecodeWave(const QByteArray& bytes, WaveSound& sound, QString& problem) {
    if (bytes.size() < 12 || !bytes.startsWith("RIFF") || bytes.mid(8, 4) != "WAVE") {
        problem = QStringLiteral("WAV ファイルではありません");
        return false;
    }
    const char* fmt = nullptr;
    std::uint32_t fmtSize = 0;
    QByteArray data;
    bool haveData = false;
    qsizetype pos = 12;
    // Eight bytes must remain for the chunk's id and size, which also keeps `available` from going
    // negative.
    while (pos + 8 <= bytes.size()) {
        const QByteArray id = bytes.mid(pos, 4);
        const std::uint32_t size = Le32(bytes.constData() + pos + 4);
        const qsizetype body = pos + 8;
        // A chunk that claims more than the file holds is cut at the end of the file, as players
        // commonly do with recordings that were never finished.
        const qsizetype available = std::min<qsizetype>(size, bytes.size() - body);
        if (id == "fmt ") {
            fmt = bytes.constData() + body;
            fmtSize = static_cast<std::uint32_t>(available);
        } else if (id == "data") {
            data = bytes.mid(body, available);
            haveData = true;
        }
        // Chunks are padded to an even length, and the pad byte is not part of the size: a chunk
        // of 5 bytes with its body at 44 puts the next one at 50.
        pos = body + available + (size & 1);
    }
    // Sixteen bytes cover every field read below up to the bit depth at offset 14; the extensible
    // tag at 24 has its own check.
    if (fmt == nullptr || fmtSize < 16 || !haveData) {
        problem = QStringLiteral("WAV ファイルが壊れています");
        return false;
    }
    std::uint16_t encoding = Le16(fmt);
    const int channels = Le16(fmt + 2);
    // A rate beyond the range of int turns negative here and is refused by the lower bound below.
    const int rate = static_cast<int>(Le32(fmt + 4));
    const int bits = Le16(fmt + 14);
    if (encoding == kFormatExtensible && fmtSize >= 26) {
        encoding = Le16(fmt + 24);  // the first two bytes of the sub-format GUID
    }

    QAudioFormat format;
    format.setChannelCount(channels);
    format.setSampleRate(rate);
    QByteArray samples = data;
    if (encoding == kFormatPcm && bits == 8) {
        format.setSampleFormat(QAudioFormat::UInt8);
    } else if (encoding == kFormatPcm && bits == 16) {
        format.setSampleFormat(QAudioFormat::Int16);
    } else if (encoding == kFormatPcm && bits == 24) {
        format.setSampleFormat(QAudioFormat::Int32);
        samples = Widen24To32(data);
    } else if (encoding == kFormatPcm && bits == 32) {
        format.setSampleFormat(QAudioFormat::Int32);
    } else if (encoding == kFormatFloat && bits == 32) {
        format.setSampleFormat(QAudioFormat::Float);
    } else {
        problem = QStringLiteral("この WAV の形式 (符号化 %1, %2 ビット) には対応していません")
                      .arg(encoding)
                      .arg(bits);
        return false;
    }
    // Has to come before the truncation below: with no channels a frame would have zero bytes, and
    // the remainder would divide by zero.
    if (channels < 1 || channels > 8 || rate < 1000 || rate > 384000) {
        problem = QStringLiteral("この WAV の形式 (%1 チャンネル, %2 Hz) には対応していません")
                      .arg(channels)
                      .arg(rate);
        return false;
    }
    // Whole frames only.
    samples.truncate(samples.size() - samples.size() % format.bytesPerFrame());
    sound.format = format;
    sound.samples = std::move(samples);
    return true;
}

WaveSoundPlayer::WaveSoundPlayer() = default;

// Defined here, where QAudioSink is a complete type, as the header only declares it. The sink
// reads from buffer_, so it is stopped while the buffer still exists.
WaveSoundPlayer::~WaveSoundPlayer() {
    if (sink_) {
        sink_->stop();
    }
}

void WaveSoundPlayer::Open(const std::filesystem::path& file) {
    const QString path = platform::QStringFromPath(file);
    // Always throws, so the code after each check below can rely on the check having passed.
    const auto fail = [&path](const QString& reason) {
        throw ProgramError(QStringLiteral("%1 を開けません: %2")
                               .arg(QDir::toNativeSeparators(path), reason)
                               .toStdString());
    };
    const DataFileRead read = ReadDataFile(platform::PathFromQString(path), kSoundFileSizeLimit);
    if (read.outcome == DataFileRead::Outcome::kMissing) {
        fail(QStringLiteral("ファイルがありません"));
    }
    if (read.outcome == DataFileRead::Outcome::kRefused) {
        fail(QString::fromStdString(read.reason));
    }
    QString problem;
    if (!DecodeWave(QByteArray::fromStdString(read.bytes), sound_, problem)) {
        fail(problem);
    }
    const QAudioDevice device = QMediaDevices::defaultAudioOutput();
    if (device.isNull()) {
        fail(QStringLiteral("音声の出力先が見つかりません"));
    }
    // The samples go to the device as they are, with no resampling or conversion, so a format it
    // does not take ends here.
    if (!device.isFormatSupported(sound_.format)) {
        fail(QStringLiteral("音声の出力先 %1 がこの WAV の形式に対応していません")
                 .arg(device.description()));
    }
    buffer_.setData(sound_.samples);
    if (!buffer_.open(QIODevice::ReadOnly)) {
        fail(buffer_.errorString());
    }
    // Made last: if a first Open fails, sink_ stays null and Stop and Play do nothing.
    sink_ = std::make_unique<QAudioSink>(device, sound_.format);
}

void WaveSoundPlayer::Stop() {
    if (sink_) {
        sink_->stop();
    }
}

void WaveSoundPlayer::Rewind() {
    // Moves only the read position and leaves the sink alone. After a sound has played to its end,
    // Play without this finds no samples left.
    buffer_.seek(0);
}

void WaveSoundPlayer::Play() {
    if (sink_) {
        // Starting again from a sound still playing begins where the buffer stands: the start,
        // after a rewind.
        sink_->stop();
        // The sink keeps only a pointer to buffer_ and draws samples from it as it plays, so the
        // buffer has to stay open and outlive the playback.
        sink_->start(&buffer_);
    }
}

}  // namespace kugidama
