// Which of the saver's sounds are opened and how one starts, with players that note every call:
// no sound card needed. The players of both front ends only carry these calls out.
#include "core/saver/saver_sounds.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/records/program_error.h"
#include "tests/temporary_folder.h"

namespace kugidama {
namespace {

constexpr char kReach[] = "KUGIDAMA_REACH.WAV";
constexpr char kFever[] = "KUGIDAMA_FEVER.WAV";

// Every call of both players, in order, as "<file name> <operation>".
struct CallLog {
    std::vector<std::string> calls;
    std::string failOpenOf;  // the file name whose open fails
};

class RecordingPlayer final : public SoundPlayer {
  public:
    explicit RecordingPlayer(CallLog& log) : log_(log) {}
    // The name is stored and the call noted before the throw, so a failed open still appears in
    // the log.
    void Open(const std::filesystem::path& file) override {
        name_ = file.filename().string();
        log_.calls.push_back(name_ + " open");
        if (name_ == log_.failOpenOf) {
            throw ProgramError(name_ + " cannot be opened");
        }
    }
    void Stop() override { log_.calls.push_back(name_ + " stop"); }
    void Rewind() override { log_.calls.push_back(name_ + " rewind"); }
    void Play() override { log_.calls.push_back(name_ + " play"); }

  private:
    // Held by reference, so the log must outlive the players. The fixture owns it, and each
    // SaverSounds is local to a test body, so it goes first.
    CallLog& log_;
    std::string name_;
};

Settings Sound(bool sound, bool reach, bool fever) {
    Settings settings;
    settings.sound = sound;
    settings.soundreach = reach;
    settings.soundfever = fever;
    return settings;
}

class SaverSoundsTest : public ::testing::Test {
  protected:
    void SetUp() override { ASSERT_TRUE(folder_->IsValid()); }
    // The four bytes are no playable sound; they only make the name exist as a regular file, and
    // RecordingPlayer never reads it.
    void Put(const char* name) { testing::WriteBytes(*folder_ / name, "RIFF"); }
    // The factory hands out a fresh player on each call and is not told which sound it is for; the
    // player learns that from the path given to Open.
    void SetUpSounds(SaverSounds& sounds, const Settings& settings) {
        sounds.SetUp(settings, *folder_ / kReach, *folder_ / kFever,
                     [this] { return std::make_unique<RecordingPlayer>(log_); });
    }

    // Held by pointer so that a test can swap in a new, empty folder between its cases.
    std::unique_ptr<testing::TemporaryFolder> folder_ =
        std::make_unique<testing::TemporaryFolder>();
    CallLog log_;
};

TEST_F(SaverSoundsTest, SetsUpOnlyWhatIsSwitchedOnAndThere) {
    struct Case {
        const char* name;
        bool sound, reach, fever;
        bool reachFile, feverFile;
        bool reachReady, feverReady;
    };
    // The row with sound off keeps both other switches on and both files there, so it shows that
    // the main switch alone rules out both sounds.
    const Case cases[] = {
        {"all on, both files", true, true, true, true, true, true, true},
        {"sound off", false, true, true, true, true, false, false},
        {"reach switched off", true, false, true, true, true, false, true},
        {"fever switched off", true, true, false, true, true, true, false},
        {"reach file absent", true, true, true, false, true, false, true},
        {"no files", true, true, true, false, false, false, false},
    };
    for (const Case& c : cases) {
        // Files put down by the case before must not count for this one: the case without a reach
        // file follows one that wrote both.
        folder_ = std::make_unique<testing::TemporaryFolder>();
        log_.calls.clear();
        if (c.reachFile) {
            Put(kReach);
        }
        if (c.feverFile) {
            Put(kFever);
        }
        SaverSounds sounds;
        SetUpSounds(sounds, Sound(c.sound, c.reach, c.fever));
        EXPECT_EQ(sounds.Ready(SaverSound::kReach), c.reachReady) << c.name;
        EXPECT_EQ(sounds.Ready(SaverSound::kFever), c.feverReady) << c.name;
        std::vector<std::string> opens;
        if (c.reachReady) {
            opens.push_back(std::string(kReach) + " open");
        }
        if (c.feverReady) {
            opens.push_back(std::string(kFever) + " open");
        }
        // Comparing the whole log also shows that set-up makes no call other than the opens.
        EXPECT_EQ(log_.calls, opens) << c.name;
    }
}

TEST_F(SaverSoundsTest, AFolderOfTheSoundsNameIsNoSoundFile) {
    std::filesystem::create_directory(*folder_ / kReach);
    SaverSounds sounds;
    SetUpSounds(sounds, Sound(true, true, true));
    EXPECT_FALSE(sounds.Ready(SaverSound::kReach));
    // The fever file is missing too, so an empty log means that no player was opened at all.
    EXPECT_TRUE(log_.calls.empty());
}

TEST_F(SaverSoundsTest, EachStartStopsTheOtherThenRewindsThenPlays) {
    Put(kReach);
    Put(kFever);
    SaverSounds sounds;
    SetUpSounds(sounds, Sound(true, true, true));
    // Drops the two opens of the set-up, leaving just what Play causes.
    log_.calls.clear();

    // Three starts give nine calls. The other player gets its stop even on the first start, when
    // nothing has played yet.
    sounds.Play(SaverSound::kReach);
    sounds.Play(SaverSound::kFever);
    sounds.Play(SaverSound::kReach);
    const std::vector<std::string> expected = {
        "KUGIDAMA_FEVER.WAV stop", "KUGIDAMA_REACH.WAV rewind", "KUGIDAMA_REACH.WAV play",
        "KUGIDAMA_REACH.WAV stop", "KUGIDAMA_FEVER.WAV rewind", "KUGIDAMA_FEVER.WAV play",
        "KUGIDAMA_FEVER.WAV stop", "KUGIDAMA_REACH.WAV rewind", "KUGIDAMA_REACH.WAV play",
    };
    EXPECT_EQ(log_.calls, expected);
}

TEST_F(SaverSoundsTest, APlayerNotSetUpIsNeverTouched) {
    struct Case {
        const char* name;
        bool reach, fever;
        std::vector<std::string> calls;  // after one reach and one big hit
    };
    const Case cases[] = {
        {"reach only", true, false, {"KUGIDAMA_REACH.WAV rewind", "KUGIDAMA_REACH.WAV play"}},
        {"big hit only", false, true, {"KUGIDAMA_FEVER.WAV rewind", "KUGIDAMA_FEVER.WAV play"}},
        {"neither", false, false, {}},
    };
    Put(kReach);
    Put(kFever);
    for (const Case& c : cases) {
        SaverSounds sounds;
        SetUpSounds(sounds, Sound(true, c.reach, c.fever));
        log_.calls.clear();
        // With reach only, this start gives rewind and play without a stop, as there is no fever
        // player to stop; the fever start then adds nothing.
        sounds.Play(SaverSound::kReach);
        sounds.Play(SaverSound::kFever);
        EXPECT_EQ(log_.calls, c.calls) << c.name;
    }
}

// The reach sound comes first: when it fails the big-hit sound is not set up either; when the
// big-hit sound fails the reach sound plays on. A failed player is not tried again.
TEST_F(SaverSoundsTest, AFailedOpenIsReportedAndNeverTriedAgain) {
    Put(kReach);
    Put(kFever);
    struct Case {
        const char* fails;
        bool reachReady;
        std::vector<std::string> opens;
    };
    const Case cases[] = {
        {kReach, false, {"KUGIDAMA_REACH.WAV open"}},
        {kFever, true, {"KUGIDAMA_REACH.WAV open", "KUGIDAMA_FEVER.WAV open"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fails);
        log_.calls.clear();
        log_.failOpenOf = c.fails;
        SaverSounds sounds;
        // The error leaves SetUp, yet the same object is asked again below, so it has to stay
        // usable after the throw.
        EXPECT_THROW(SetUpSounds(sounds, Sound(true, true, true)), ProgramError);
        EXPECT_EQ(sounds.Ready(SaverSound::kReach), c.reachReady);
        EXPECT_FALSE(sounds.Ready(SaverSound::kFever));
        EXPECT_EQ(log_.calls, c.opens);

        log_.calls.clear();
        // Asking for the sound that is not ready must not even stop the reach player, which is
        // open in the second case.
        sounds.Play(SaverSound::kFever);
        EXPECT_TRUE(log_.calls.empty());
        if (c.fails == std::string(kFever)) {
            // Set up again: the open reach player is ready again, the failed one not retried.
            SetUpSounds(sounds, Sound(true, true, true));
            // failOpenOf still names the fever file, so a new try would have noted an open and
            // thrown. The empty log shows that reach is not opened twice either.
            EXPECT_TRUE(log_.calls.empty());
            EXPECT_TRUE(sounds.Ready(SaverSound::kReach));
            EXPECT_FALSE(sounds.Ready(SaverSound::kFever));
        }
    }
}

}  // namespace
}  // namespace kugidama
