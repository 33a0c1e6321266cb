/*
 * Checks when SoundEffects opens, stops, rewinds and plays its two sounds, with no audio device
 * involved. The fixture hands it a factory of recording players that all write into one shared
 * log, so calls to different players can be compared as a single sequence. A test prepares a
 * temporary directory, picks the switches, runs the setup, then looks at the readiness flags and
 * the log. Tests that start sounds empty the log after the setup, because the opens would
 * otherwise stand first in it.
 */
#include "qt/saver/sound_effects.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <string>
#include <vector>

#include "core/records/program_error.h"

namespace kugidama {
namespace {

// Records every call of both players, in order, as "<name> <operation>".
struct CallLog {
    std::vector<std::string> calls;
    // Compared with the bare file name, so the temporary directory's path must not be part of it.
    std::string failOpenOf;  // the file name whose open fails
};

class RecordingPlayer final : public SoundPlayer {
  public:
    explicit RecordingPlayer(CallLog& log) : log_(log) {}
    void Open(const QString& path) override {
        // One factory makes the players for both sounds, so only the path given here tells them
        // apart. A call made before Open would be logged without a name and match no expected
        // entry.
        name_ = QFileInfo(path).fileName().toStdString();
        // Logged before the throw, so a failed attempt still shows up in the log.
        log_.calls.push_back(name_ + " open");
        if (name_ == log_.failOpenOf) {
            throw ProgramError(name_ + " cannot be opened");
        }
    }
    void Stop() override { log_.calls.push_back(name_ + " stop"); }
    void Rewind() override { log_.calls.push_back(name_ + " rewind"); }
    void Play() override { log_.calls.push_back(name_ + " play"); }

  private:
    // Held by reference: the log must outlive the player.
    CallLog& log_;
    std::string name_;
};

constexpr char kReach[] = "KUGIDAMA_REACH.WAV";
constexpr char kFever[] = "KUGIDAMA_FEVER.WAV";

class SoundEffectsTest : public ::testing::Test {
  protected:
    void SetUp() override { ASSERT_TRUE(dir_.isValid()); }

    // The file stays empty, which is enough because the recording player reads no content. A
    // failed ASSERT leaves only this helper; the calling test runs on.
    void PutFile(const char* name) {
        QFile file(dir_.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }

    // The factory captures the fixture, so the returned object must not outlive the test that made
    // it.
    SoundEffects MakeEffects() {
        return SoundEffects([this] { return std::make_unique<RecordingPlayer>(log_); });
    }

    // Both paths are passed even where no file exists; finding that out is left to the code under
    // test.
    void SetUpSounds(SoundEffects& effects, const Settings& settings) {
        effects.SetUpSounds(settings, dir_.filePath(kReach), dir_.filePath(kFever));
    }

    static Settings Sound(bool sound, bool reach, bool fever) {
        Settings settings;
        settings.sound = sound;
        settings.soundreach = reach;
        settings.soundfever = fever;
        return settings;
    }

    QTemporaryDir dir_;
    CallLog log_;
};

TEST_F(SoundEffectsTest, SetsUpOnlyWhatIsSwitchedOnAndPresent) {
    struct Case {
        const char* name;
        bool sound, reach, fever;
        bool reachFile, feverFile;
        bool reachReady, feverReady;
    };
    const Case cases[] = {
        {"all on, both files", true, true, true, true, true, true, true},
        {"sound off", false, true, true, true, true, false, false},
        {"reach switched off", true, false, true, true, true, false, true},
        {"fever switched off", true, true, false, true, true, true, false},
        {"reach file absent", true, true, true, false, true, false, true},
        {"no files", true, true, true, false, false, false, false},
    };
    for (const Case& c : cases) {
        QTemporaryDir dir;
        // The swap gives each case an empty directory, and the previous one is deleted with the
        // local at the end of the round. Without it, files of an earlier case would make "no
        // files" find both sounds.
        dir_.swap(dir);
        log_.calls.clear();
        if (c.reachFile) {
            PutFile(kReach);
        }
        if (c.feverFile) {
            PutFile(kFever);
        }
        SoundEffects effects = MakeEffects();
        SetUpSounds(effects, Sound(c.sound, c.reach, c.fever));
        EXPECT_EQ(effects.ReachSoundReady(), c.reachReady) << c.name;
        EXPECT_EQ(effects.FeverSoundReady(), c.feverReady) << c.name;
        // Reach comes before fever, as in the setup. With the reach file absent, the whole log
        // must be the single entry "KUGIDAMA_FEVER.WAV open".
        std::vector<std::string> opens;
        if (c.reachReady) {
            opens.push_back(std::string(kReach) + " open");
        }
        if (c.feverReady) {
            opens.push_back(std::string(kFever) + " open");
        }
        EXPECT_EQ(log_.calls, opens) << c.name;
    }
}

TEST_F(SoundEffectsTest, DirectoryOfTheSoundsNameIsNoSoundFile) {
    // A check for mere existence would accept this directory as the sound.
    ASSERT_TRUE(QDir(dir_.path()).mkdir(kReach));
    SoundEffects effects = MakeEffects();
    SetUpSounds(effects, Sound(true, true, true));
    EXPECT_FALSE(effects.ReachSoundReady());
    EXPECT_TRUE(log_.calls.empty());
}

TEST_F(SoundEffectsTest, EachStartStopsTheOtherThenRewindsThenPlays) {
    PutFile(kReach);
    PutFile(kFever);
    SoundEffects effects = MakeEffects();
    SetUpSounds(effects, Sound(true, true, true));
    log_.calls.clear();

    effects.StartReachSound();
    effects.StartFeverSound();
    // The third start shows that switching back works too. The first one already expects a stop of
    // the fever sound, although that had not been played.
    effects.StartReachSound();
    const std::vector<std::string> expected = {
        "KUGIDAMA_FEVER.WAV stop", "KUGIDAMA_REACH.WAV rewind", "KUGIDAMA_REACH.WAV play",
        "KUGIDAMA_REACH.WAV stop", "KUGIDAMA_FEVER.WAV rewind", "KUGIDAMA_FEVER.WAV play",
        "KUGIDAMA_FEVER.WAV stop", "KUGIDAMA_REACH.WAV rewind", "KUGIDAMA_REACH.WAV play",
    };
    EXPECT_EQ(log_.calls, expected);
}

TEST_F(SoundEffectsTest, APlayerNotSetUpIsNeverTouched) {
    struct Case {
        const char* name;
        bool reach, fever;
        // With one player set up, the other sound's start leaves no trace, not even a stop: "reach
        // only" expects two entries from two starts.
        std::vector<std::string> calls;  // after one reach and one big hit
    };
    const Case cases[] = {
        {"reach only", true, false, {"KUGIDAMA_REACH.WAV rewind", "KUGIDAMA_REACH.WAV play"}},
        {"big hit only", false, true, {"KUGIDAMA_FEVER.WAV rewind", "KUGIDAMA_FEVER.WAV play"}},
        {"neither", false, false, {}},
    };
    PutFile(kReach);
    PutFile(kFever);
    for (const Case& c : cases) {
        log_.calls.clear();
        SoundEffects effects = MakeEffects();
        SetUpSounds(effects, Sound(true, c.reach, c.fever));
        log_.calls.clear();
        effects.StartReachSound();
        effects.StartFeverSound();
        EXPECT_EQ(log_.calls, c.calls) << c.name;
    }
}

TEST_F(SoundEffectsTest, FailedReachOpenLeavesBothSilent) {
    PutFile(kReach);
    PutFile(kFever);
    log_.failOpenOf = kReach;
    SoundEffects effects = MakeEffects();
    EXPECT_THROW(SetUpSounds(effects, Sound(true, true, true)), ProgramError);
    EXPECT_FALSE(effects.ReachSoundReady());
    EXPECT_FALSE(effects.FeverSoundReady());
    // The fever file is present and switched on, yet its open is missing here: the exception ends
    // the setup before its turn.
    EXPECT_EQ(log_.calls, std::vector<std::string>{"KUGIDAMA_REACH.WAV open"});

    log_.calls.clear();
    effects.StartReachSound();
    effects.StartFeverSound();
    EXPECT_TRUE(log_.calls.empty());
}

TEST_F(SoundEffectsTest, FailedFeverOpenKeepsTheReachSound) {
    PutFile(kReach);
    PutFile(kFever);
    log_.failOpenOf = kFever;
    SoundEffects effects = MakeEffects();
    EXPECT_THROW(SetUpSounds(effects, Sound(true, true, true)), ProgramError);
    EXPECT_TRUE(effects.ReachSoundReady());
    EXPECT_FALSE(effects.FeverSoundReady());

    log_.calls.clear();
    // Fever goes first to show that its start neither plays nor stops anything after the failed
    // open.
    effects.StartFeverSound();
    effects.StartReachSound();
    EXPECT_EQ(log_.calls,
              (std::vector<std::string>{"KUGIDAMA_REACH.WAV rewind", "KUGIDAMA_REACH.WAV play"}));
}

TEST_F(SoundEffectsTest, PlayersAreOpenedOncePerRun) {
    PutFile(kReach);
    PutFile(kFever);
    log_.failOpenOf = kFever;
    SoundEffects effects = MakeEffects();
    EXPECT_THROW(SetUpSounds(effects, Sound(true, true, true)), ProgramError);
    log_.calls.clear();
    // The fever open is still set to fail, so a second attempt would log an entry and throw. The
    // silent return shows that neither the opened nor the failed sound is tried again.
    SetUpSounds(effects, Sound(true, true, true));
    EXPECT_TRUE(log_.calls.empty());
    EXPECT_TRUE(effects.ReachSoundReady());
    EXPECT_FALSE(effects.FeverSoundReady());
}

}  // namespace
}  // namespace kugidama
