#include "qt/saver/wave_sound_player.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>
#include <cmath>
#include <numbers>
#include <utility>

#include "core/records/program_error.h"
#include "core/saver/saver_sounds.h"
#include "qt/platform/filesystem_path.h"
#include "qt/saver/wave_player_loader.h"
#include "tests/odd_data_files.h"
#include "tests/program_run.h"
#include "tests/qt/saver/test_application.h"

namespace kugidama {
namespace {

void PutLe(QByteArray& out, std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) {
        out.append(static_cast<char>((value >> (8 * i)) & 0xFF));
    }
}

// A WAV file with one fmt chunk and one data chunk.
QByteArray MakeWave(int encoding, int channels, int rate, int bits, const QByteArray& samples) {
    QByteArray fmt;
    PutLe(fmt, static_cast<std::uint32_t>(encoding), 2);
    PutLe(fmt, static_cast<std::uint32_t>(channels), 2);
    PutLe(fmt, static_cast<std::uint32_t>(rate), 4);
    PutLe(fmt, static_cast<std::uint32_t>(rate * channels * bits / 8), 4);
    PutLe(fmt, static_cast<std::uint32_t>(channels * bits / 8), 2);
    PutLe(fmt, static_cast<std::uint32_t>(bits), 2);
    QByteArray body = "WAVE";
    body += "fmt ";
    PutLe(body, static_cast<std::uint32_t>(fmt.size()), 4);
    body += fmt;
    body += "data";
    PutLe(body, static_cast<std::uint32_t>(samples.size()), 4);
    body += samples;
    QByteArray wave = "RIFF";
    PutLe(wave, static_cast<std::uint32_t>(body.size()), 4);
    return wave + body;
}

// A 16-bit mono sine tone.
QByteArray Tone(double frequency, double seconds, int rate) {
    QByteArray samples;
    const int count = static_cast<int>(seconds * rate);
    for (int i = 0; i < count; ++i) {
        const double value = 0.5 * std::sin(2 * std::numbers::pi * frequency * i / rate);
        PutLe(samples, static_cast<std::uint16_t>(static_cast<std::int16_t>(value * 32767)), 2);
    }
    return samples;
}

TEST(DecodeWave, AcceptsTheCommonEncodings) {
    struct Case {
        int encoding, channels, bits;
        QAudioFormat::SampleFormat format;
        qsizetype decodedBytes;  // of 12 bytes of input
    };
    const Case cases[] = {
        {1, 1, 8, QAudioFormat::UInt8, 12},  {1, 2, 16, QAudioFormat::Int16, 12},
        {1, 1, 24, QAudioFormat::Int32, 16}, {1, 1, 32, QAudioFormat::Int32, 12},
        {3, 2, 32, QAudioFormat::Float, 8},
    };
    for (const Case& c : cases) {
        WaveSound sound;
        QString problem;
        ASSERT_TRUE(DecodeWave(MakeWave(c.encoding, c.channels, 22050, c.bits, QByteArray(12, 1)),
                               sound, problem))
            << c.bits << " " << problem.toStdString();
        EXPECT_EQ(sound.format.sampleFormat(), c.format) << c.bits;
        EXPECT_EQ(sound.format.channelCount(), c.channels);
        EXPECT_EQ(sound.format.sampleRate(), 22050);
        EXPECT_EQ(sound.samples.size(), c.decodedBytes) << c.bits;
    }
}

TEST(DecodeWave, WidensTwentyFourBitSamplesKeepingTheirValue) {
    WaveSound sound;
    QString problem;
    ASSERT_TRUE(
        DecodeWave(MakeWave(1, 1, 8000, 24, QByteArray("\x01\x02\x83", 3)), sound, problem));
    EXPECT_EQ(sound.samples, QByteArray("\x00\x01\x02\x83", 4));
}

TEST(DecodeWave, RefusesWhatItCannotPlayWithAReason) {
    const std::pair<const char*, QByteArray> cases[] = {
        {"text", QByteArray("this is not a sound\n")},
        {"empty", QByteArray()},
        {"RIFF of another kind", QByteArray("RIFF\x04\x00\x00\x00"
                                            "AVI ",
                                            12)},
        {"no data chunk", MakeWave(1, 1, 8000, 16, QByteArray()).left(36)},
        {"compressed", MakeWave(2, 1, 8000, 4, QByteArray(8, 0))},
        {"12-bit", MakeWave(1, 1, 8000, 12, QByteArray(8, 0))},
        {"no channels", MakeWave(1, 0, 8000, 16, QByteArray(8, 0))},
    };
    for (const auto& [name, bytes] : cases) {
        WaveSound sound;
        QString problem;
        EXPECT_FALSE(DecodeWave(bytes, sound, problem)) << name;
        EXPECT_FALSE(problem.isEmpty()) << name;
    }
}

class WavePlayerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        testing::EnsureApplication();
        ASSERT_TRUE(dir_.isValid());
    }

    QString Put(const char* name, const QByteArray& bytes) {
        QFile file(dir_.filePath(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return file.fileName();
    }

    QTemporaryDir dir_;
};

TEST_F(WavePlayerTest, FileThatIsNotAWaveFailsToOpenWithAMessage) {
    const QString path = Put("KUGIDAMA_REACH.WAV", "RIFF? no, a shopping list\r\n");
    WaveSoundPlayer player;
    try {
        player.Open(platform::PathFromQString(path));
        FAIL() << "a text file opened as a sound";
    } catch (const ProgramError& error) {
        const QString message = QString::fromUtf8(error.what());
        EXPECT_TRUE(message.contains("KUGIDAMA_REACH.WAV")) << error.what();
        EXPECT_TRUE(message.contains(QStringLiteral("WAV ファイルではありません"))) << error.what();
    }
}

TEST_F(WavePlayerTest, MissingFileFailsToOpenWithAMessage) {
    WaveSoundPlayer player;
    EXPECT_THROW(player.Open(platform::PathFromQString(dir_.filePath("nothing.wav"))),
                 ProgramError);
}

#ifdef Q_OS_LINUX
// The saver's player comes from a module of its own, found beside the program (here the test
// program, built beside the module). Where it cannot be loaded, opening a sound says so, and the
// run goes on without it.
TEST_F(WavePlayerTest, PlayerComesFromItsModuleOrSaysWhyNot) {
    const QString notAWave = Put("KUGIDAMA_REACH.WAV", "RIFF? no, a shopping list\r\n");
    QTemporaryDir empty;
    QTemporaryDir broken;
    {
        QFile fake(broken.filePath("kugidama-sound.so"));
        ASSERT_TRUE(fake.open(QIODevice::WriteOnly));
        fake.write("not a library\n");
    }
    const struct {
        const char* name;
        QStringList folders;
        QString reason;
    } cases[] = {
        {"beside the program",
         {QCoreApplication::applicationDirPath()},
         QStringLiteral("WAV ファイルではありません")},
        {"first folder without it",
         {empty.path(), QCoreApplication::applicationDirPath()},
         QStringLiteral("WAV ファイルではありません")},
        {"nowhere",
         {empty.path()},
         QStringLiteral("音声を再生する部品を読み込めません (kugidama-sound.so がありません)")},
        {"no library", {broken.path()}, QStringLiteral("音声を再生する部品を読み込めません")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::unique_ptr<SoundPlayer> player = MakeWavePlayerFrom(c.folders);
        ASSERT_NE(player, nullptr);
        try {
            player->Open(platform::PathFromQString(notAWave));
            ADD_FAILURE() << "a text file opened as a sound";
        } catch (const ProgramError& error) {
            const QString message = QString::fromUtf8(error.what());
            EXPECT_TRUE(message.contains("KUGIDAMA_REACH.WAV")) << error.what();
            EXPECT_TRUE(message.contains(c.reason)) << error.what();
        }
    }
}
#endif

// A sound file is read whole before it plays; what could never be a sound effect (a device that
// never ends, a pipe that holds the read, a gigabyte) is refused at once with the reason, instead
// of being read until memory runs out.
TEST_F(WavePlayerTest, WhatIsNoSoundFileIsRefusedWithAReason) {
    const std::pair<testing::OddFile, const char*> cases[] = {
        {testing::OddFile::kLinkToDevZero, "通常のファイルではありません"},
        {testing::OddFile::kLinkToPipe, "通常のファイルではありません"},
        {testing::OddFile::kDirectory, "通常のファイルではありません"},
        {testing::OddFile::kHugeFile, "大きすぎます"},
    };
    for (const auto& [kind, reason] : cases) {
        SCOPED_TRACE(reason);
        QTemporaryDir dir;
        const QString path = dir.filePath("KUGIDAMA_FEVER.WAV");
        ASSERT_TRUE(testing::PutOddFile(kind, path.toStdString(), "RIFF"));
        WaveSoundPlayer player;
        try {
            player.Open(platform::PathFromQString(path));
            ADD_FAILURE() << "opened";
        } catch (const ProgramError& error) {
            const QString message = QString::fromUtf8(error.what());
            EXPECT_TRUE(message.contains("KUGIDAMA_FEVER.WAV")) << error.what();
            EXPECT_TRUE(message.contains(QString::fromUtf8(reason))) << error.what();
        }
    }
}

// Runs a command and says whether it ended well.
bool Succeeds(const QString& program, const QStringList& arguments) {
    return testing::RunProgram(program, arguments, testing::ProgramOptions().LimitMs(5000))
        .EndedWith(0);
}

void Wait(int ms) {
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

// Strength of one frequency in a stretch of 16-bit samples (Goertzel).
double Strength(const std::int16_t* samples, int count, double frequency, int rate) {
    const double k = 2 * std::cos(2 * std::numbers::pi * frequency / rate);
    double a = 0;
    double b = 0;
    for (int i = 0; i < count; ++i) {
        const double next = samples[i] + k * a - b;
        b = a;
        a = next;
    }
    return std::sqrt(std::max(a * a + b * b - k * a * b, 0.0)) / count;
}

// The number of 50 ms stretches of 16-bit samples in which the tone clearly stands out.
int ToneWindows(const QByteArray& recorded, double frequency, int rate) {
    const auto* samples = reinterpret_cast<const std::int16_t*>(recorded.constData());
    const int count = static_cast<int>(recorded.size() / 2);
    const int window = rate / 20;
    int found = 0;
    for (int start = 0; start + window <= count; start += window) {
        const double tone = Strength(samples + start, window, frequency, rate);
        const double other = std::max(Strength(samples + start, window, 800.0, rate),
                                      Strength(samples + start, window, 2000.0, rate));
        if (tone > 1000 && tone > 20 * other) {
            ++found;
        }
    }
    return found;
}

// The whole road: a WAV tone of our own, opened and started as the reach sound, reaches the sound
// server, and what the server plays is that tone.
TEST_F(WavePlayerTest, ReachSoundArrivesAtTheSoundServer) {
    if (!Succeeds("pactl", {"info"})) {
        GTEST_SKIP() << "no PulseAudio server reachable (the test script starts one with a null "
                        "sink); the sound's road to a real server is not checked here";
    }
    constexpr int kRate = 44100;
    constexpr double kTone = 1234.0;
    Put("KUGIDAMA_REACH.WAV", MakeWave(1, 1, kRate, 16, Tone(kTone, 1.0, kRate)));

    QProcess recorder;
    recorder.start("parec", {"-d", "@DEFAULT_MONITOR@", "--raw", "--format=s16le",
                             QString("--rate=%1").arg(kRate), "--channels=1", "--latency-msec=20"});
    ASSERT_TRUE(recorder.waitForStarted(5000));

    // The player as the saver makes it (on Linux from its module).
    SaverSounds effects;
    Settings settings;
    settings.sound = settings.soundreach = true;
    effects.SetUp(settings, platform::PathFromQString(dir_.filePath("KUGIDAMA_REACH.WAV")),
                  platform::PathFromQString(dir_.filePath("KUGIDAMA_FEVER.WAV")),
                  [] { return MakeWavePlayer(); });
    ASSERT_TRUE(effects.Ready(SaverSound::kReach));

    // A fresh recording stream of the server may take a second or two before it delivers, so the
    // sound is started again (from its beginning) until the recording holds it, a few times at
    // most.
    QByteArray recorded;
    int toneWindows = 0;
    for (int round = 0; round < 6 && toneWindows < 2; ++round) {
        effects.Play(SaverSound::kReach);
        Wait(1200);
        recorded += recorder.readAllStandardOutput();
        toneWindows = ToneWindows(recorded, kTone, kRate);
    }
    recorder.terminate();
    recorder.waitForFinished(5000);
    // A tenth of a second of the tone is proof enough that it got there.
    EXPECT_GE(toneWindows, 2) << "recorded " << recorded.size() / 2
                              << " samples; the recorder said: "
                              << recorder.readAllStandardError().toStdString();
}

}  // namespace
}  // namespace kugidama
