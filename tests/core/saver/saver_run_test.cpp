// The saver window's rules at the model, without a window: a view that records what it is told and
// day's files held in memory.
#include "core/saver/saver_run.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/engine/random_generator.h"
#include "core/records/process_records.h"
#include "core/records/program_error.h"
#include "core/storage/hit_line.h"
#include "tests/temporary_folder.h"

namespace kugidama {
namespace {

// 9:05:07 in the morning of a fixed day.
constexpr LocalDateTime kNow{{2024, 3, 9}, {9, 5, 7}};

// A view that keeps what it was told and logs the calls that tell the order of things.
class RecordingView : public SaverRunView, private DisplayPresenter {
  public:
    void RunTick(SaverTick tick) override {
        this->tick = tick;
        calls.push_back(tick == SaverTick::kStartUp ? "tick start-up"
                        : tick == SaverTick::kGame  ? "tick game"
                                                    : "tick none");
    }
    void SetUpDisplay(const ReelTheme* theme, ReelStrip&) override {
        this->theme = theme;
        calls.push_back("set up display");
    }
    DisplayPresenter& Presenter() override { return *this; }
    void Present(const ReelDisplay& display, const DisplayUpdate& update) override {
        shown = display.Scene() ? std::optional<ReelScene>(*display.Scene()) : std::nullopt;
        shownAt = update.origin;
        ++displayShows;
        if (displayShows == 1) {
            calls.push_back("first display");
        }
    }
    void FillBlack(const PictureRect& area) override { fills.push_back({area.left, area.top}); }
    ScreenSize WindowSize() const override { return windowSize; }
    ScreenSize ListPanelSize() const override { return panelSize; }
    void SetUpListPanel(const ListPanelSetUp& setUp) override {
        panel = setUp;
        calls.push_back("set up list panel");
    }
    void AddListLine(const std::string& line) override { listLines.push_back(line); }
    void ShowListPanel(bool shown) override {
        panelShown = shown;
        calls.push_back(shown ? "open panel" : "hide panel");
    }
    void ShowInfoPanel(const InfoPanelDigits& digits, bool shown) override {
        info = digits;
        infoShown = shown;
    }
    int ShowCursor(bool show) override {
        cursorCount += show ? 1 : -1;
        if (show && onPointerShown) {
            onPointerShown();
        }
        return cursorCount;
    }
    // Players that note what they play, by their file's name; one that opens `soundError`'s file
    // fails with that text.
    class RecordingPlayer : public SoundPlayer {
      public:
        explicit RecordingPlayer(RecordingView& view) : view_(view) {}
        void Open(const std::filesystem::path& file) override {
            name_ = file.filename().string();
            if (view_.soundError.starts_with(name_)) {
                throw ProgramError(view_.soundError);
            }
        }
        void Stop() override {}
        void Rewind() override {}
        void Play() override { view_.sounds.push_back(name_); }

      private:
        RecordingView& view_;
        std::string name_;
    };
    std::unique_ptr<SoundPlayer> MakeSoundPlayer() override {
        return std::make_unique<RecordingPlayer>(*this);
    }
    void ShowError(const std::string& text, SaverErrorTo to) override {
        errors.push_back(text);
        errorsTo.push_back(to);
        calls.push_back("error");
        if (onError) {
            onError();
        }
    }
    void HideMonitorCovers() override { calls.push_back("hide covers"); }
    void CloseWindow() override {
        ++windowCloses;
        calls.push_back("close window");
    }

    SaverTick tick = SaverTick::kNone;
    const ReelTheme* theme = nullptr;
    std::optional<ReelScene> shown;
    ScreenPoint shownAt;
    int displayShows = 0;
    std::vector<ScreenPoint> fills;
    ScreenSize windowSize{1024, 768};
    ScreenSize panelSize{kListPanelWidth, kListPanelHeight};
    ListPanelSetUp panel;
    std::vector<std::string> listLines;
    bool panelShown = false;
    std::optional<InfoPanelDigits> info;
    bool infoShown = false;
    int cursorCount = 0;
    std::string soundError;
    std::vector<std::string> sounds;
    std::vector<std::string> errors;
    std::vector<SaverErrorTo> errorsTo;
    int windowCloses = 0;
    std::vector<std::string> calls;
    // Whatever a test wants done while an error box is open.
    std::function<void()> onError;
    // Whatever a test wants done while the pointer is shown again (where a stuck window system
    // can hold a close up after its save).
    std::function<void()> onPointerShown;
};

// The day's files in memory.
class FakeFiles : public SaverRunFiles {
  public:
    void TakeHistoryStamp() override { calls->push_back("history stamp"); }
    void LoadSettings(Settings& settings) override {
        calls->push_back("load settings");
        settings = stored;
        if (!settingsError.empty()) {
            settings = Settings{};
            throw ProgramError(settingsError);
        }
    }
    void LoadHistory(HitHistory& history, int allcount) override {
        calls->push_back("load history");
        history.count = 0;
        if (!historyError.empty()) {
            throw ProgramError(historyError);
        }
        if (allcount > 0) {
            for (const std::string& line : historyLines) {
                history.lines[static_cast<std::size_t>(history.count++)] = line;
            }
        }
    }
    SaverRunSave SaveDay(const SaverRunStart& start, const Settings& now, const HitHistory& history,
                         const CalendarDate& closingDay, bool writeSettings,
                         bool writeHistory) override {
        calls->push_back("save");
        Save save{start, now, history.count, closingDay, writeSettings, writeHistory};
        saves.push_back(save);
        const bool written = saveErrors.empty();
        return {saveErrors, written && writeSettings, written && writeHistory};
    }
    std::string HistoryFileName() const override { return "/data/KUGIDAMA.DAT"; }
    std::filesystem::path SoundFile(SaverSound sound) const override {
        return folder / (sound == SaverSound::kReach ? "KUGIDAMA_REACH.WAV" : "KUGIDAMA_FEVER.WAV");
    }
    void PutSoundFiles() const {
        for (const SaverSound sound : {SaverSound::kReach, SaverSound::kFever}) {
            testing::WriteBytes(SoundFile(sound), "RIFF");
        }
    }

    struct Save {
        SaverRunStart start;
        Settings now;
        int lines;
        CalendarDate closingDay;
        bool writeSettings;
        bool writeHistory;
    };

    std::vector<std::string>* calls = nullptr;
    // Where the sound files are; none are there unless a test puts them.
    testing::TemporaryFolder folder;
    Settings stored;
    std::vector<std::string> historyLines;
    std::string settingsError;
    std::string historyError;
    std::vector<std::string> saveErrors;
    std::vector<Save> saves;
};

// A session that writes 9 March 2024 as "2024/3/9".
class SlashDateForm : public ShortDateForm {
  public:
    // Month and day are written without leading zeros. The day check compares texts, so
    // "2024/03/09" does not count as this form of the same day.
    std::string Text(const CalendarDate& day) const override {
        return std::to_string(day.year) + "/" + std::to_string(day.month) + "/" +
               std::to_string(day.day);
    }
};

// What the settings file gives when nobody changed a thing, on today's date.
Settings StoredToday() {
    // The date is the text SlashDateForm gives for kNow, so a start with these settings continues
    // the day and keeps its counters. All four ways to end the run are on; fields not set here
    // have the defaults of Settings.
    Settings settings;
    settings.digital = 1;
    settings.speck = 1;
    settings.color = 1;
    settings.mousemove = true;
    settings.mouseclick = true;
    settings.mousedouble = true;
    settings.keydown = true;
    settings.date = "2024/3/9";
    return settings;
}

class SaverRunTest : public ::testing::Test {
  protected:
    SaverRunTest() {
        files_.calls = &view_.calls;
        files_.stored = StoredToday();
    }

    SaverRun& Create(SaverRunSetup setup = {}) {
        if (setup.window == ScreenSize{}) {
            setup.window = view_.windowSize;
        }
        setup.seed = 12345;
        if (!setup.now) {
            setup.now = [this] { return now_; };
        }
        setup.dateForm = &dateForm_;
        run_.emplace(records_, view_, files_, std::move(setup));
        run_->FormCreate();
        return *run_;
    }
    SaverRun& Start(SaverRunSetup setup = {}) {
        Create(std::move(setup));
        run_->Timer0Timer();
        return *run_;
    }
    // Ticks until `done` holds; fails the test after `limit` ticks.
    void TickUntil(const std::function<bool()>& done, int limit) {
        for (int i = 0; i < limit; ++i) {
            if (done()) {
                return;
            }
            run_->Timer1Timer();
        }
        FAIL() << "condition not reached in " << limit << " ticks";
    }

    RecordingView view_;
    FakeFiles files_;
    SlashDateForm dateForm_;
    ProcessRecords records_;
    LocalDateTime now_ = kNow;
    std::optional<SaverRun> run_;
};

// The exit rule, step by step. Each step is one input as the window hands it on; the expectation
// is what stands after it.
enum class After { kRunning, kPanelOpen, kClosed };
struct ExitStep {
    // m: move to (x, y); 1, 2: move to (x, y) of the cover over monitor 1 or 2; c: click (a press
    // and a release over the window); p: press; r: release over the window; o: release away from
    // it; d: double click (a click, then the double click and its release); D: the double click
    // alone, in the second press's place; k: a key, Shift or
    // Tab alone included; g: 継続
    char input;
    // Read for 'm' alone. Rows for other inputs write 0, 0 when they need to reach the field after
    // it.
    int x = 0;
    int y = 0;
    // A step that leaves this out expects the run to go on with the panel hidden.
    After after = After::kRunning;
};
struct ExitCase {
    const char* name;
    // The rows give these by position, so their order must stay as it is here. With checklist on,
    // an input that would end the run opens the list panel instead.
    bool mousemove, mouseclick, mousedouble, keydown, checklist;
    std::vector<ExitStep> steps;
};

// The list panel on 1024 x 768 covers x 333..690, y 257..510 (both ends inside).
const ExitCase kExitCases[] = {
    {"pointer at rest never ends it",
     true,
     false,
     false,
     false,
     false,
     {{'m', 5, 5}, {'m', 5, 5}, {'m', 5, 5}, {'m', 5, 5}, {'m', 5, 5}}},
    {"third move away and outside the panel ends it",
     true,
     false,
     false,
     false,
     false,
     {{'m', 5, 5}, {'m', 6, 5}, {'m', 7, 5, After::kClosed}}},
    {"second move only arms", true, false, false, false, false, {{'m', 5, 5}, {'m', 100, 100}}},
    {"moves inside the panel's rectangle never end it",
     true,
     false,
     false,
     false,
     false,
     {{'m', 5, 5}, {'m', 400, 300}, {'m', 500, 400}, {'m', 333, 257}, {'m', 690, 510}}},
    {"points on the right and bottom border count as inside",
     true,
     false,
     false,
     false,
     false,
     {{'m', 5, 5}, {'m', 6, 5}, {'m', 690, 300}, {'m', 500, 510}}},
    {"points on the left and top border count as inside",
     true,
     false,
     false,
     false,
     false,
     {{'m', 5, 5}, {'m', 6, 5}, {'m', 333, 300}, {'m', 500, 257}}},
    {"one pixel past the border is outside",
     true,
     false,
     false,
     false,
     false,
     {{'m', 5, 5}, {'m', 6, 5}, {'m', 691, 300, After::kClosed}}},
    {"one pixel above the panel is outside",
     true,
     false,
     false,
     false,
     false,
     {{'m', 5, 5}, {'m', 6, 5}, {'m', 500, 256, After::kClosed}}},
    {"back at the first position does not count",
     true,
     false,
     false,
     false,
     false,
     {{'m', 5, 5}, {'m', 6, 5}, {'m', 5, 5}, {'m', 5, 6, After::kClosed}}},
    {"moves do nothing with mousemove off",
     false,
     true,
     true,
     true,
     false,
     {{'m', 5, 5}, {'m', 6, 5}, {'m', 7, 5}, {'m', 8, 5}}},
    {"click ends it", false, true, false, false, false, {{'c', 0, 0, After::kClosed}}},
    {"click does nothing with mouseclick off", true, false, true, true, false, {{'c'}}},
    {"double click ends it", false, false, true, false, false, {{'d', 0, 0, After::kClosed}}},
    {"double click does nothing with mousedouble off", false, false, false, true, false, {{'d'}}},
    {"a key ends it", false, false, false, true, false, {{'k', 0, 0, After::kClosed}}},
    {"keys do nothing with keydown off", true, true, true, false, false, {{'k'}, {'k'}}},
    {"nothing ends it with every setting off",
     false,
     false,
     false,
     false,
     false,
     {{'m', 5, 5}, {'m', 6, 5}, {'m', 7, 5}, {'c'}, {'d'}, {'k'}}},
    {"with checklist a real move opens the panel",
     true,
     false,
     false,
     false,
     true,
     {{'m', 5, 5}, {'m', 6, 5}, {'m', 7, 5, After::kPanelOpen}}},
    {"with checklist a click opens the panel",
     false,
     true,
     false,
     false,
     true,
     {{'c', 0, 0, After::kPanelOpen}}},
    {"while the panel is open the window ignores input",
     true,
     true,
     true,
     true,
     true,
     {{'k', 0, 0, After::kPanelOpen},
      {'c', 0, 0, After::kPanelOpen},
      {'d', 0, 0, After::kPanelOpen},
      {'m', 9, 9, After::kPanelOpen},
      {'k', 0, 0, After::kPanelOpen}}},
    {"after continue the movement rule starts again",
     true,
     false,
     false,
     false,
     true,
     {{'m', 5, 5},
      {'m', 6, 5},
      {'m', 7, 5, After::kPanelOpen},
      {'g'},
      {'m', 8, 5},
      {'m', 9, 5},
      {'m', 10, 5, After::kPanelOpen}}},
    {"a panel opened by a key leaves the move armed after continue",
     true,
     false,
     false,
     true,
     true,
     {{'m', 5, 5},
      {'m', 6, 5},
      {'k', 0, 0, After::kPanelOpen},
      {'g'},
      {'m', 8, 5},
      {'m', 9, 5, After::kPanelOpen}}},
    {"with click and double click on, the click acts first",
     false,
     true,
     true,
     false,
     true,
     {{'d', 0, 0, After::kPanelOpen}}},
    {"a release away from where it was pressed, or without a press, is no click",
     false,
     true,
     false,
     false,
     false,
     {{'p'}, {'o'}, {'r'}, {'p'}, {'r', 0, 0, After::kClosed}}},
    {"the release that ends a double click is no click of its own",
     false,
     true,
     false,
     false,
     false,
     {{'p'}, {'D'}, {'r'}, {'c', 0, 0, After::kClosed}}},
    {"moves on another monitor count, and its places are never the panel's",
     true,
     false,
     false,
     false,
     false,
     {{'m', 400, 300}, {'1', 400, 300}, {'1', 400, 300, After::kClosed}}},
    {"moves in the panel's rectangle do not, by contrast",
     true,
     false,
     false,
     false,
     false,
     {{'m', 5, 5}, {'m', 400, 300}, {'m', 401, 300}, {'m', 402, 301}}},
    {"the same place on two monitors is two places",
     true,
     false,
     false,
     false,
     false,
     {{'1', 5, 5}, {'1', 5, 5}, {'2', 5, 5, After::kClosed}}},
    {"a pointer resting on another monitor never ends it",
     true,
     true,
     true,
     true,
     false,
     {{'2', 7, 7}, {'2', 7, 7}, {'2', 7, 7}, {'2', 7, 7}}},
};

TEST_F(SaverRunTest, ExitRule) {
    for (const ExitCase& c : kExitCases) {
        SCOPED_TRACE(c.name);
        view_ = RecordingView{};
        files_.stored.mousemove = c.mousemove;
        files_.stored.mouseclick = c.mouseclick;
        files_.stored.mousedouble = c.mousedouble;
        files_.stored.keydown = c.keydown;
        files_.stored.checklist = c.checklist;
        SaverRun& run = Start();
        int index = 0;
        for (const ExitStep& step : c.steps) {
            switch (step.input) {
                case 'm':
                    run.FormMouseMove(step.x, step.y);
                    break;
                case '1':
                case '2':
                    run.OtherMonitorMouseMove(step.input - '0', step.x, step.y);
                    break;
                case 'c':
                    run.LeftButtonDown();
                    run.LeftButtonUp(true);
                    break;
                case 'p':
                    run.LeftButtonDown();
                    break;
                case 'r':
                    run.LeftButtonUp(true);
                    break;
                case 'o':
                    run.LeftButtonUp(false);
                    break;
                case 'd':
                    // As the platforms report one: the double click takes the second press's place.
                    run.LeftButtonDown();
                    run.LeftButtonUp(true);
                    run.FormDblClick();
                    run.LeftButtonUp(true);
                    break;
                case 'D':
                    run.FormDblClick();
                    break;
                case 'k':
                    run.FormKeyDown();
                    break;
                case 'g':
                    run.Button2Click();
                    break;
            }
            const After now = run.Closed()       ? After::kClosed
                              : view_.panelShown ? After::kPanelOpen
                                                 : After::kRunning;
            EXPECT_EQ(now, step.after) << "after step " << index;
            EXPECT_EQ(run.ListPanelShown(), view_.panelShown) << "after step " << index;
            ++index;
        }
    }
}

TEST_F(SaverRunTest, AHostOwnsTheInputAndNothingEndsTheRun) {
    files_.stored.checklist = false;
    SaverRunSetup setup;
    setup.hostOwnsInput = true;
    SaverRun& run = Start(std::move(setup));
    for (int i = 0; i < 5; ++i) {
        run.FormMouseMove(5 + i * 100, 5);
    }
    run.FormClick();
    run.FormDblClick();
    // The keys are the host's: the window leaves them to it.
    EXPECT_FALSE(run.FormKeyDown());
    EXPECT_FALSE(run.Closed());
    EXPECT_EQ(view_.windowCloses, 0);
}

TEST_F(SaverRunTest, PanelShowsThePointerAndContinueHidesItAgain) {
    files_.stored.checklist = true;
    SaverRun& run = Start();
    EXPECT_EQ(view_.cursorCount, -1);
    EXPECT_TRUE(run.FormKeyDown());
    ASSERT_TRUE(view_.panelShown);
    // While the panel is open the keys are its controls', not the window's.
    EXPECT_FALSE(run.FormKeyDown());
    EXPECT_EQ(view_.cursorCount, 0);
    run.Button2Click();
    EXPECT_FALSE(view_.panelShown);
    EXPECT_EQ(view_.cursorCount, -1);
    run.FormKeyDown();
    run.Button1Click();
    EXPECT_TRUE(run.Closed());
    EXPECT_GE(view_.cursorCount, 0);
}

// The keys are the window's even with the key setting off: they end nothing then, but reach no
// control either.
TEST_F(SaverRunTest, AKeyIsTheWindowsWithoutEndingTheRunWhenKeysAreOff) {
    files_.stored.keydown = false;
    SaverRun& run = Start();
    EXPECT_TRUE(run.FormKeyDown());
    EXPECT_FALSE(run.Closed());
}

// A window that goes without a close (its parent went): the day is saved and the pointer shown,
// once; the run's own close afterwards neither saves nor touches the pointer again.
TEST_F(SaverRunTest, AWindowGoneWithoutACloseSavesAndShowsThePointerOnce) {
    SaverRun& run = Start();
    view_.cursorCount = -3;
    view_.calls.clear();
    run.WindowDestroyed();
    EXPECT_EQ(view_.calls, (std::vector<std::string>{"tick none", "save"}));
    EXPECT_EQ(view_.cursorCount, 0);
    view_.cursorCount = -1;
    run.WindowDestroyed();
    run.FormCloseQuery();
    EXPECT_EQ(view_.cursorCount, -1);
    EXPECT_EQ(files_.saves.size(), 1u);
    EXPECT_EQ(view_.windowCloses, 0);
}

// With the focus on neither button, Enter acts as the end button does. Continue hides the panel
// and leaves the run going.
TEST_F(SaverRunTest, EnterOnThePanelPressesTheButtonWithTheKeyboardOr終了) {
    const std::pair<ListPanelFocus, After> cases[] = {
        {ListPanelFocus::kNone, After::kClosed},
        {ListPanelFocus::kEnd, After::kClosed},
        {ListPanelFocus::kContinue, After::kRunning},
    };
    files_.stored.checklist = true;
    for (const auto& [focus, after] : cases) {
        SCOPED_TRACE(static_cast<int>(focus));
        SaverRun& run = Start();
        run.FormKeyDown();
        ASSERT_TRUE(view_.panelShown);
        run.ListPanelEnter(focus);
        const After now = run.Closed()       ? After::kClosed
                          : view_.panelShown ? After::kPanelOpen
                                             : After::kRunning;
        EXPECT_EQ(now, after);
    }
}

TEST_F(SaverRunTest, StartUpInItsOrder) {
    files_.stored.dispinf = true;
    files_.stored.keep = true;
    files_.stored.allcount = 5;
    files_.historyLines = {"a", "b"};
    bool dayReadBeforeHistory = false;
    SaverRunSetup setup;
    setup.dayRead = [&] {
        view_.calls.push_back("day read");
        dayReadBeforeHistory = records_.hitHistory.count == 0;
    };
    Create(std::move(setup));
    EXPECT_EQ(view_.tick, SaverTick::kStartUp);
    EXPECT_EQ(view_.cursorCount, -1);
    run_->Timer0Timer();
    const std::vector<std::string> expected = {
        "history stamp", "load settings", "tick start-up",     "day read",  "set up display",
        "first display", "load history",  "set up list panel", "tick game",
    };
    EXPECT_EQ(view_.calls, expected);
    EXPECT_TRUE(dayReadBeforeHistory);
    EXPECT_EQ(view_.tick, SaverTick::kGame);
    EXPECT_EQ(view_.theme, FindReelTheme(1));
    EXPECT_EQ(view_.listLines, (std::vector<std::string>{"a", "b"}));
    ASSERT_TRUE(view_.info.has_value());
    EXPECT_TRUE(view_.infoShown);
    EXPECT_EQ(view_.info->Left(), 1);  // the first update slid it
    for (const InfoDigitPlace& place : view_.info->Places()) {
        EXPECT_TRUE(place.hasPicture);
    }
    // A second start-up tick that still arrives does nothing.
    view_.calls.clear();
    run_->Timer0Timer();
    EXPECT_TRUE(view_.calls.empty());
}

// A 1024 x 768 screen: the display at home, the list panel in the middle; a scaled window centres
// the panel in the window instead.
TEST_F(SaverRunTest, LaysOutTheDisplayAndThePanel) {
    SaverRun& run = Start();
    EXPECT_EQ(run.Engine().HomeOrigin, (ScreenPoint{272, 292}));
    EXPECT_EQ(view_.shownAt, (ScreenPoint{272, 292}));
    ASSERT_TRUE(view_.shown.has_value());
    EXPECT_EQ(view_.shown->reelPos, kStartReelPositions);
    EXPECT_EQ(view_.panel.topLeft, (ScreenPoint{333, 257}));

    // A window smaller than the display: the layout has the window's shape and holds the display,
    // and the panel, never scaled, stands in the middle of the window as it is now.
    view_ = RecordingView{};
    SaverRunSetup small;
    small.window = {320, 200};
    view_.windowSize = {330, 210};
    SaverRun& scaled = Start(std::move(small));
    EXPECT_TRUE(scaled.Scaled());
    EXPECT_EQ(scaled.ScreenWidth(), 480);
    EXPECT_EQ(scaled.ScreenHeight(), 300);
    EXPECT_EQ(view_.panel.topLeft, (ScreenPoint{-13, -21}));
}

// A panel that the view draws larger than its 96-DPI size (a 150 % monitor under pictures shown
// whole) is centred and kept clear of moves by the size the view gives.
TEST_F(SaverRunTest, TheListPanelsRectangleIsAsLargeAsTheViewDrawsIt) {
    view_.panelSize = {536, 380};
    files_.stored.checklist = false;
    SaverRun& run = Start();
    EXPECT_EQ(view_.panel.topLeft, (ScreenPoint{244, 194}));
    run.FormMouseMove(10, 10);    // where the pointer rests
    run.FormMouseMove(20, 20);    // arms
    run.FormMouseMove(245, 574);  // within the larger rectangle, its bottom edge included
    run.FormMouseMove(780, 300);  // its right edge
    EXPECT_FALSE(run.Closed());
    run.FormMouseMove(781, 300);
    EXPECT_TRUE(run.Closed());
}

// Losing the activation to another program ends the run and saves the day, whatever the exit
// settings say; not while the list panel is open, nor in a preview or under a host.
TEST_F(SaverRunTest, LosingTheActivationEndsTheRunButForTheListPanel) {
    struct Case {
        const char* name;
        bool checklistOpen;
        bool preview;
        bool hostOwnsInput;
        bool ends;
    };
    const Case cases[] = {
        {"running", false, false, false, true},
        {"list panel open", true, false, false, false},
        {"preview", false, true, false, false},
        {"host", false, false, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        view_ = RecordingView{};
        files_.saves.clear();
        files_.stored = StoredToday();
        files_.stored.mousemove = files_.stored.mouseclick = files_.stored.mousedouble = false;
        files_.stored.keydown = c.checklistOpen;
        files_.stored.checklist = c.checklistOpen;
        SaverRunSetup setup;
        setup.hostOwnsInput = c.preview || c.hostOwnsInput;
        setup.smallerThanItsMonitor = c.preview;
        SaverRun& run = Start(std::move(setup));
        if (c.checklistOpen) {
            run.FormKeyDown();
            ASSERT_TRUE(view_.panelShown);
        }
        run.ActivationLost();
        EXPECT_EQ(run.Closed(), c.ends);
        EXPECT_EQ(files_.saves.size(), c.ends ? 1u : 0u);
    }
    // Once closed, a later loss asks for nothing.
    run_->FormCloseQuery();
    const int closes = view_.windowCloses;
    run_->ActivationLost();
    EXPECT_EQ(view_.windowCloses, closes);
}

// A new screen mid-run: the display, the information panel and the list panel are laid out on
// it at once and the run plays on within it.
TEST_F(SaverRunTest, ANewScreenLaysTheRunOutAgain) {
    files_.stored.dispinf = true;
    SaverRun& run = Start();
    for (int tick = 0; tick < 100; ++tick) {
        run.Timer1Timer();
    }
    run.ChangeScreen({800, 600});
    EXPECT_EQ(run.ScreenWidth(), 800);
    EXPECT_EQ(run.Engine().HomeOrigin, (ScreenPoint{160, 208}));
    // The display stands where the engine has it on the new screen (the view repaints the rest).
    const ScreenPoint at = run.Engine().DisplayOrigin;
    EXPECT_EQ(run.Display().ShownArea(),
              (PictureRect{at.left, at.top, kDisplayWidth, kDisplayHeight}));
    EXPECT_EQ(view_.panel.topLeft, (ScreenPoint{221, 173}));
    EXPECT_EQ(view_.panel.machineType, "マシンスペック タイプＡ");
    EXPECT_EQ(view_.panel.startTime, "開始時刻 9:05:07");
    EXPECT_LE(view_.info->Left() + InfoPanelDigits::kWidth, 800);
    for (int tick = 0; tick < 5000; ++tick) {
        run.Timer1Timer();
        ASSERT_GE(view_.shownAt.left, 0);
        ASSERT_LE(view_.shownAt.left, 800 - kDisplayWidth);
        ASSERT_GE(view_.shownAt.top, 0);
        ASSERT_LE(view_.shownAt.top, 600 - kDisplayHeight);
        ASSERT_LE(view_.info->Left() + InfoPanelDigits::kWidth, 800);
    }
}

// Before the start-up the new screen is only noted: the start-up lays out on it.
TEST_F(SaverRunTest, ANewScreenBeforeTheStartUpCountsAtTheStartUp) {
    SaverRun& run = Create();
    run.ChangeScreen({800, 600});
    EXPECT_EQ(view_.displayShows, 0);
    run.Timer0Timer();
    EXPECT_EQ(view_.shownAt, (ScreenPoint{160, 208}));
    EXPECT_EQ(view_.panel.topLeft, (ScreenPoint{221, 173}));
}

// An unknown number is not turned into the first theme; the start-up has to get through with none.
TEST_F(SaverRunTest, ThemeNumberNoRowHasSetsUpNoTheme) {
    files_.stored.digital = 7;
    Start();
    EXPECT_EQ(view_.theme, nullptr);
}

// Numbers 1 to 5 give the letters A to E and 9 gives X; the other numbers tried, 0 and 7, fall
// back to A. In the start time the hour has no leading zero, while minutes and seconds have two
// digits.
TEST_F(SaverRunTest, MachineTypeAndStartTimeLabels) {
    const std::pair<int, const char*> cases[] = {
        {1, "マシンスペック タイプＡ"}, {2, "マシンスペック タイプＢ"},
        {3, "マシンスペック タイプＣ"}, {4, "マシンスペック タイプＤ"},
        {5, "マシンスペック タイプＥ"}, {9, "マシンスペック タイプＸ"},
        {7, "マシンスペック タイプＡ"}, {0, "マシンスペック タイプＡ"},
    };
    for (const auto& [speck, caption] : cases) {
        files_.stored.speck = static_cast<std::uint8_t>(speck);
        Start();
        EXPECT_EQ(view_.panel.machineType, caption) << speck;
        EXPECT_EQ(view_.panel.startTime, "開始時刻 9:05:07");
    }
    now_.time = {23, 59, 0};
    Start();
    EXPECT_EQ(view_.panel.startTime, "開始時刻 23:59:00");
}

TEST_F(SaverRunTest, NewDayResetsTheCountersAndReadsNoEarlierList) {
    files_.stored.date = "2024/3/8";
    // keep is on so that the empty list further down can come from nothing but the new day.
    files_.stored.dispinf = files_.stored.keep = files_.stored.kakustatus = true;
    files_.stored.fevercount = 4;
    files_.stored.hamaricount = 40;
    files_.stored.allcount = 400;
    files_.historyLines = {"yesterday"};
    SaverRun& run = Start();
    const Settings& settings = records_.settings;
    EXPECT_EQ(settings.date, "2024/3/9");
    EXPECT_EQ(settings.fevercount, 0);
    EXPECT_EQ(settings.hamaricount, 0);
    EXPECT_EQ(settings.allcount, 0);
    EXPECT_FALSE(settings.kakustatus);
    EXPECT_FALSE(run.Engine().KakuhenMode);
    EXPECT_EQ(records_.hitHistory.count, 0);
    EXPECT_TRUE(view_.listLines.empty());

    run.FormCloseQuery();
    ASSERT_EQ(files_.saves.size(), 1u);
    // The start handed to the save is the state after the day check, with the new date and the
    // counters at zero, not what the file held. Otherwise the save would take yesterday's counts
    // for the point this run began at.
    EXPECT_EQ(files_.saves[0].start.settings.date, "2024/3/9");
    EXPECT_EQ(files_.saves[0].start.settings.allcount, 0);
    EXPECT_EQ(files_.saves[0].start.day, (CalendarDate{2024, 3, 9}));
    EXPECT_EQ(files_.saves[0].start.historyLinesRead, 0);
}

// A session with other language settings (a terminal with LANG=C) wrote today in the plain form:
// the day goes on; any other text starts a new day.
TEST_F(SaverRunTest, DayCheckTakesTheSessionsFormAndThePlainOne) {
    const std::pair<const char*, bool> cases[] = {
        {"2024/3/9", true},    {"9 Mar 2024", true}, {"2024/3/8", false},
        {"2024/03/09", false}, {"", false},
    };
    for (const auto& [stored, sameDay] : cases) {
        SCOPED_TRACE(stored);
        files_.stored.date = stored;
        files_.stored.allcount = 30;
        Start();
        EXPECT_EQ(records_.settings.allcount, sameDay ? 30 : 0);
        // On the same day the stored text stays as it was read: "9 Mar 2024" is not rewritten in
        // the session's form. A new day writes today in the session's form.
        EXPECT_EQ(records_.settings.date, sameDay ? stored : "2024/3/9");
    }
}

TEST_F(SaverRunTest, SameDayContinuesTheCountersTheModeAndTheList) {
    files_.stored.dispinf = files_.stored.keep = files_.stored.kakustatus = true;
    files_.stored.sound = files_.stored.soundreach = files_.stored.soundfever = true;
    files_.PutSoundFiles();
    files_.stored.speck = 7;  // a machine that hits on every spin
    files_.stored.fevercount = 2;
    files_.stored.hamaricount = 11;
    files_.stored.allcount = 30;
    files_.historyLines = {"a", "b"};
    SaverRun& run = Start();
    EXPECT_TRUE(run.Engine().KakuhenMode);
    EXPECT_EQ(view_.listLines, (std::vector<std::string>{"a", "b"}));

    TickUntil([&] { return records_.hitHistory.count == 3; }, 5000);
    EXPECT_EQ(records_.settings.allcount, 31);
    EXPECT_EQ(records_.settings.fevercount, 3);
    ASSERT_EQ(view_.listLines.size(), 3u);
    // The day's count since the last hit went on from the stored 11; the hit came in the mode,
    // at the clock's time. A big hit comes with a reach.
    const std::string& line = view_.listLines[2];
    EXPECT_NE(line.find(HitCountPiece(12) + HitModePiece(7, true)), std::string::npos);
    EXPECT_TRUE(line.ends_with(HitTimePiece({9, 5, 7})));
    EXPECT_EQ(view_.sounds, (std::vector<std::string>{"KUGIDAMA_REACH.WAV", "KUGIDAMA_FEVER.WAV"}));

    // The hit was saved at once; the close adds what came after it.
    run.FormCloseQuery();
    ASSERT_EQ(files_.saves.size(), 2u);
    EXPECT_EQ(files_.saves[0].start.historyLinesRead, 2);
    EXPECT_EQ(files_.saves[0].lines, 3);
    EXPECT_EQ(files_.saves[1].start.historyLinesRead, 3);
    EXPECT_EQ(files_.saves[1].start.settings.fevercount, 3);
}

TEST_F(SaverRunTest, KeepOffListsOnlyThisRunsHits) {
    files_.stored.dispinf = true;
    files_.stored.speck = 7;
    files_.stored.allcount = 30;
    files_.historyLines = {"a", "b"};
    files_.stored.hamaricount = 11;
    Start();
    EXPECT_TRUE(view_.listLines.empty());
    // The earlier lines are read all the same and just not shown. The next hit therefore becomes
    // the third line of the history but the first on the panel.
    EXPECT_EQ(records_.hitHistory.count, 2);
    TickUntil([&] { return records_.hitHistory.count == 3; }, 5000);
    ASSERT_EQ(view_.listLines.size(), 1u);
    // This run's count, not the day's.
    EXPECT_NE(view_.listLines[0].find(HitCountPiece(1)), std::string::npos);
}

TEST_F(SaverRunTest, FullListTakesNoMoreLinesButTheHitStillCounts) {
    files_.stored.dispinf = files_.stored.keep = true;
    files_.stored.speck = 7;
    files_.stored.allcount = 30;
    files_.historyLines.assign(HitHistory::kCapacity, "old");
    Start();
    ASSERT_EQ(view_.listLines.size(), static_cast<std::size_t>(HitHistory::kCapacity));
    const int fevers = records_.settings.fevercount;
    // Waits on the hit counter, because the history count stands at its capacity and can no longer
    // show that a hit came.
    TickUntil([&] { return records_.settings.fevercount == fevers + 1; }, 5000);
    EXPECT_EQ(records_.hitHistory.count, HitHistory::kCapacity);
    EXPECT_EQ(view_.listLines.size(), static_cast<std::size_t>(HitHistory::kCapacity));
}

// Every tick brings the display where the engine put it; the big hit's flash shows black, and
// a reach's jump home first fills the old place black.
TEST_F(SaverRunTest, EveryTickShowsTheDisplayWhereTheEngineHasIt) {
    files_.stored.speck = 7;
    SaverRun& run = Start();
    bool sawBlack = false;
    for (int tick = 0; tick < 3000 && !sawBlack; ++tick) {
        run.Timer1Timer();
        const ScreenPoint at = run.Engine().DisplayOrigin;
        EXPECT_EQ(run.Display().ShownArea(),
                  (PictureRect{at.left, at.top, kDisplayWidth, kDisplayHeight}));
        EXPECT_EQ(view_.shownAt, at);
        sawBlack = !view_.shown.has_value();
    }
    EXPECT_TRUE(sawBlack);
    EXPECT_EQ(run.Engine().DisplayPhase, DisplayPhase::dpFever);
    EXPECT_FALSE(view_.fills.empty());
}

// Which files the close writes: the settings only with the information panel on and when they
// could be read at the start, the history unless it could not be read; nothing before the
// start-up or for a host's preview.
TEST_F(SaverRunTest, WhatTheCloseWrites) {
    struct Case {
        const char* name;
        bool dispinf;
        bool settingsUnreadable;
        bool historyUnreadable;
        bool preview;  // a host's window smaller than its monitor
        bool startedUp;
        bool saves;
        bool writeSettings;
        bool writeHistory;
    };
    const Case cases[] = {
        {"counters on", true, false, false, false, true, true, true, true},
        {"counters off", false, false, false, false, true, true, false, true},
        {"settings unreadable", true, true, false, false, true, true, false, false},
        {"history unreadable", true, false, true, false, true, true, true, false},
        {"a host's preview", true, false, false, true, true, false, false, false},
        {"closed before the start-up", true, false, false, false, false, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        view_ = RecordingView{};
        files_.saves.clear();
        files_.stored.dispinf = c.dispinf;
        files_.settingsError = c.settingsUnreadable ? "settings unreadable" : "";
        files_.historyError = c.historyUnreadable ? "history unreadable" : "";
        SaverRunSetup setup;
        setup.hostOwnsInput = c.preview;
        setup.smallerThanItsMonitor = c.preview;
        SaverRun& run = Create(std::move(setup));
        if (c.startedUp) {
            run.Timer0Timer();
        }
        run.FormCloseQuery();
        EXPECT_TRUE(run.Closed());
        EXPECT_EQ(view_.tick, SaverTick::kNone);
        ASSERT_EQ(files_.saves.size(), c.saves ? 1u : 0u);
        if (c.saves) {
            EXPECT_EQ(files_.saves[0].writeSettings, c.writeSettings);
            EXPECT_EQ(files_.saves[0].writeHistory, c.writeHistory);
            EXPECT_EQ(files_.saves[0].closingDay, kNow.date);
        }
        // A tick that still arrives does not start the run any more.
        run.Timer0Timer();
        EXPECT_EQ(run.Initialised(), c.startedUp);
    }
}

TEST_F(SaverRunTest, UnreadableSettingsAreReportedAndTheHistoryIsNeitherReadNorWritten) {
    files_.settingsError = "KUGIDAMA.INI を読み込めません (x: y)";
    files_.historyLines = {"a"};
    SaverRun& run = Start();
    EXPECT_EQ(view_.errors, (std::vector<std::string>{files_.settingsError}));
    // The history must not even be asked for: without the settings the run does not know how the
    // day stands.
    EXPECT_EQ(std::count(view_.calls.begin(), view_.calls.end(), "load history"), 0);
    run.FormCloseQuery();
    ASSERT_EQ(files_.saves.size(), 1u);
    EXPECT_FALSE(files_.saves[0].writeHistory);
    // The close adds no error of its own; the one from the start has already told the viewer.
    EXPECT_EQ(view_.errors.size(), 1u);
}

TEST_F(SaverRunTest, UnreadableHistoryLosesThisRunsHitsAndSaysSo) {
    files_.stored.speck = 7;
    files_.stored.allcount = 30;
    files_.historyError = "KUGIDAMA.DAT を読み込めません: z";
    SaverRun& run = Start();
    EXPECT_EQ(view_.errors, (std::vector<std::string>{files_.historyError}));
    EXPECT_EQ(view_.tick, SaverTick::kGame);
    // The failed reading left the list empty, so the first hit makes the count 1. Hits are still
    // kept in memory and listed although they will not be saved.
    TickUntil([&] { return records_.hitHistory.count == 1; }, 5000);
    run.FormCloseQuery();
    // The second error comes from the close and names the file and the number of hits lost, here
    // the single one waited for above.
    ASSERT_EQ(view_.errors.size(), 2u);
    EXPECT_EQ(view_.errors[1],
              "/data/KUGIDAMA.DAT は読み込めなかったため書き換えません。この回の大当り 1 件は"
              "保存されません");
}

// EndRun is called from inside ShowError, while the start-up is still on the stack. When the call
// returns, the start-up has to notice that the run is over; going on would set up the panel and
// ask for game ticks on a closed run.
TEST_F(SaverRunTest, AStartUpEndedWhileItsErrorWasShownGoesNoFurther) {
    files_.historyError = "unreadable";
    files_.stored.allcount = 3;
    view_.onError = [this] {
        view_.onError = {};
        run_->EndRun();
    };
    SaverRun& run = Start();
    EXPECT_TRUE(run.Closed());
    EXPECT_EQ(view_.tick, SaverTick::kNone);
    EXPECT_EQ(std::count(view_.calls.begin(), view_.calls.end(), "set up list panel"), 0);
}

// The close, once: the ticks stop, the files are saved, the display released, the pointer shown
// whatever its count, then the errors shown; later closes, ticks and input do nothing.
TEST_F(SaverRunTest, ClosesOnceAndShowsThePointerBeforeItsErrors) {
    files_.saveErrors = {"KUGIDAMA.DAT に書き込めません"};
    SaverRun& run = Start();
    view_.cursorCount = -3;
    view_.calls.clear();
    run.FormCloseQuery();
    EXPECT_EQ(view_.calls, (std::vector<std::string>{"hide covers", "tick none", "save", "error",
                                                     "close window"}));
    EXPECT_FALSE(run.Display().Ready());
    EXPECT_EQ(view_.cursorCount, 0);
    EXPECT_EQ(view_.errorsTo, (std::vector<SaverErrorTo>{SaverErrorTo::kViewer}));

    const EngineState state = run.Engine();
    const int shows = view_.displayShows;
    view_.calls.clear();
    run.FormCloseQuery();
    run.Timer1Timer();
    run.FormKeyDown();
    run.FormClick();
    run.Button1Click();
    run.Button2Click();
    EXPECT_EQ(run.Engine(), state);
    EXPECT_EQ(view_.displayShows, shows);
    EXPECT_TRUE(view_.calls.empty());
    EXPECT_EQ(files_.saves.size(), 1u);
}

TEST_F(SaverRunTest, EndingOnARequestReportsToTheLog) {
    files_.saveErrors = {"cannot write"};
    SaverRun& run = Start();
    run.EndRun();
    EXPECT_TRUE(run.Closed());
    // Nobody may be there to answer a box when the run is ended by request, so the errors go to
    // the log; a close through FormCloseQuery shows them to the viewer.
    EXPECT_EQ(view_.errorsTo, (std::vector<SaverErrorTo>{SaverErrorTo::kLog}));
}

// This path leaves out "release display", which an ordinary close logs between the save and the
// error. The result is true when this call did the save and false when it was already done, and a
// FormCloseQuery that follows does not save a second time.
TEST_F(SaverRunTest, SaveAtProcessExitSavesOnceAndTouchesNoWindow) {
    files_.saveErrors = {"cannot write"};
    SaverRun& run = Start();
    view_.calls.clear();
    EXPECT_TRUE(run.SaveAtProcessExit());
    EXPECT_EQ(view_.calls, (std::vector<std::string>{"tick none", "save", "error"}));
    EXPECT_EQ(view_.errorsTo, (std::vector<SaverErrorTo>{SaverErrorTo::kLog}));
    EXPECT_FALSE(run.SaveAtProcessExit());
    run.FormCloseQuery();
    EXPECT_EQ(files_.saves.size(), 1u);
}

// A long run saves its progress at each big hit and every few minutes without one. Each save
// that wrote its file measures the next from where it stood; one that could not write leaves the
// start where it was, so the next save still carries everything since, and it goes to the log
// without stopping the run.
TEST_F(SaverRunTest, ALongRunSavesItsProgressAndEachSaveMovesItsStartOn) {
    files_.stored.dispinf = true;
    files_.stored.allcount = 30;
    files_.stored.speck = 1;
    SaverRun& run = Start();
    for (int i = 0; i < kProgressSaveTicks && records_.settings.fevercount == 0; ++i) {
        run.Timer1Timer();
    }
    if (records_.settings.fevercount != 0) {
        GTEST_SKIP() << "this seed hits before the first timed save";
    }
    ASSERT_EQ(files_.saves.size(), 1u);
    const int savedSpins = records_.settings.allcount;
    EXPECT_GT(savedSpins, 30);
    EXPECT_EQ(files_.saves[0].start.settings.allcount, 30);
    EXPECT_TRUE(view_.errors.empty());

    files_.saveErrors = {"disk full"};
    for (int i = 0; i < kProgressSaveTicks && files_.saves.size() < 2; ++i) {
        run.Timer1Timer();
    }
    ASSERT_EQ(files_.saves.size(), 2u);
    EXPECT_EQ(files_.saves[1].start.settings.allcount, savedSpins);
    EXPECT_EQ(view_.errorsTo, (std::vector<SaverErrorTo>{SaverErrorTo::kLog}));
    EXPECT_TRUE(run.Running());

    files_.saveErrors.clear();
    run.FormCloseQuery();
    ASSERT_EQ(files_.saves.size(), 3u);
    EXPECT_EQ(files_.saves[2].start.settings.allcount, savedSpins);
    EXPECT_FALSE(run.SaveFailed());
}

// The save for a process that ends without its close (from another thread, while the window's
// thread may be stuck) saves where the run stood at its last tick, once: the close after it saves
// nothing more, and neither does a second call. Before the day is read there is nothing to save.
TEST_F(SaverRunTest, TheSaveBeforeTheProcessEndsSavesOnceFromTheLastTick) {
    files_.stored.dispinf = true;
    SaverRun& created = Create();
    EXPECT_FALSE(created.SaveBeforeProcessEnds().held);
    EXPECT_TRUE(files_.saves.empty());

    created.Timer0Timer();
    created.Timer1Timer();
    const int spins = records_.settings.allcount;
    view_.calls.clear();
    files_.saveErrors = {"cannot write"};
    const SaverRun::EndingSave first = created.SaveBeforeProcessEnds();
    EXPECT_TRUE(first.held);
    EXPECT_TRUE(first.failed);
    EXPECT_EQ(first.errors, files_.saveErrors);
    // Nothing of the view: its thread may be the one that is stuck.
    EXPECT_EQ(view_.calls, (std::vector<std::string>{"save"}));
    ASSERT_EQ(files_.saves.size(), 1u);
    EXPECT_EQ(files_.saves[0].now.allcount, spins);

    const SaverRun::EndingSave second = created.SaveBeforeProcessEnds();
    EXPECT_TRUE(second.held);
    EXPECT_TRUE(second.failed);
    EXPECT_TRUE(second.errors.empty());
    created.FormCloseQuery();
    EXPECT_EQ(files_.saves.size(), 1u);
    EXPECT_TRUE(created.SaveFailed());
}

// After the close has saved, the save for the end of the process finds it done and tells how it
// went.
TEST_F(SaverRunTest, TheSaveBeforeTheProcessEndsFindsTheClosesSave) {
    files_.saveErrors = {"cannot write"};
    SaverRun& run = Start();
    run.FormCloseQuery();
    const SaverRun::EndingSave ending = run.SaveBeforeProcessEnds();
    EXPECT_TRUE(ending.held);
    EXPECT_TRUE(ending.failed);
    EXPECT_TRUE(ending.errors.empty());
    EXPECT_EQ(files_.saves.size(), 1u);
}

// The close has saved but is held up before it reports (its window system does not answer): the
// end of the process reports what could not be written, and the close reports nothing twice.
TEST_F(SaverRunTest, AnEndDuringTheCloseReportsWhatTheCloseCouldNotWrite) {
    files_.saveErrors = {"cannot write"};
    SaverRun& run = Start();
    SaverRun::EndingSave ending;
    view_.onPointerShown = [&] {
        if (run.Closed() && ending.errors.empty()) {
            ending = run.SaveBeforeProcessEnds();
        }
    };
    run.FormCloseQuery();
    EXPECT_EQ(ending.errors, files_.saveErrors);
    EXPECT_TRUE(view_.errors.empty());
    EXPECT_EQ(files_.saves.size(), 1u);
}

TEST_F(SaverRunTest, ASoundThatCannotBeOpenedIsReportedAndTheRunGoesOn) {
    view_.soundError = "KUGIDAMA_REACH.WAV: no sound";
    files_.stored.sound = files_.stored.soundreach = true;
    files_.PutSoundFiles();
    SaverRun& run = Start();
    EXPECT_EQ(view_.errors, (std::vector<std::string>{view_.soundError}));
    EXPECT_TRUE(run.Initialised());
    EXPECT_EQ(view_.tick, SaverTick::kGame);
}

// The frame log: the first picture and every tick after it, written at the close, or when the
// process ends without one; a file that cannot be written is reported and costs the day nothing.
TEST_F(SaverRunTest, FrameLogHoldsTheFirstPictureAndEveryTick) {
    const testing::TemporaryFolder folder;
    ASSERT_TRUE(folder.IsValid());
    const auto linesOf = [](const std::string& text) {
        std::vector<std::string> kinds;
        std::size_t start = 0;
        for (std::size_t end; (end = text.find('\n', start)) != std::string::npos;
             start = end + 1) {
            kinds.push_back(text.substr(start, text.find(' ', start) - start));
        }
        return kinds;
    };
    for (const bool atProcessExit : {false, true}) {
        SCOPED_TRACE(atProcessExit ? "at the process's end" : "at the close");
        SaverRunSetup setup;
        setup.frameLog = folder / "frames.log";
        SaverRun& run = Create(std::move(setup));
        run.Timer1Timer();  // before the start-up: no picture
        run.Timer0Timer();
        for (int tick = 0; tick < 3; ++tick) {
            run.Timer1Timer();
        }
        if (atProcessExit) {
            run.SaveAtProcessExit();
        } else {
            run.FormCloseQuery();
        }
        EXPECT_TRUE(view_.errors.empty());
        EXPECT_EQ(linesOf(testing::ReadBytes(folder / "frames.log")),
                  (std::vector<std::string>{"first", "tick", "tick", "tick"}));
    }

    std::filesystem::create_directory(folder / "a folder");
    SaverRunSetup setup;
    setup.frameLog = folder / "a folder";
    SaverRun& run = Start(std::move(setup));
    run.FormCloseQuery();
    ASSERT_EQ(view_.errors.size(), 1u);
    EXPECT_NE(view_.errors[0].find("a folder"), std::string::npos) << view_.errors[0];
    EXPECT_EQ(files_.saves.size(), 3u);
}

// KUGIDAMA_SEED replays a run when it is an unsigned 32-bit decimal number, and nothing else
// does: anything else leaves the clock's seed.
TEST(StartSeed, TakesUnsigned32BitDecimalsOnlyElseTheClock) {
    const auto clock =
        std::chrono::system_clock::time_point(std::chrono::milliseconds(86'400'000 * 3 + 1234));
    const std::uint32_t clockSeed = MillisecondsSinceMidnightUtc(clock);
    ASSERT_EQ(clockSeed, 1234u);
    const std::pair<const char*, std::uint32_t> cases[] = {
        {"0", 0u},
        {"12345", 12345u},
        {"4294967295", 4294967295u},
        {"4294967296", clockSeed},
        {"-1", clockSeed},
        {"12a", clockSeed},
        {"", clockSeed},
        {" 5", clockSeed},
        {"99999999999", clockSeed},
    };
    for (const auto& [text, seed] : cases) {
        EXPECT_EQ(StartSeed(text, clock, 0), seed) << text;
    }
}

}  // namespace
}  // namespace kugidama
