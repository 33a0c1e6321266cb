#include "core/saver/saver_run.h"

#include <cstdio>
#include <utility>

#include "core/display/layout_fit.h"
#include "core/engine/display_drift.h"
#include "core/engine/machine_types.h"
#include "core/engine/random_generator.h"
#include "core/engine/spin_sequencer.h"
#include "core/os/file_system.h"
#include "core/records/day_counters.h"
#include "core/records/process_records.h"
#include "core/records/program_error.h"
#include "core/records/reel_geometry.h"
#include "core/records/reel_themes.h"
#include "core/saver/seed_text.h"
#include "core/storage/day_text.h"
#include "core/storage/hit_line.h"

namespace kugidama {

namespace {

// The form of a session without language settings.
class PlainDateForm : public ShortDateForm {
  public:
    std::string Text(const CalendarDate& day) const override { return PlainShortDateText(day); }
};

ScreenSize LayoutOf(ScreenSize window) {
    const PictureSize layout = LayoutSizeFor({window.width, window.height});
    return {layout.width, layout.height};
}

}  // namespace

std::string StartTimeText(const TimeOfDay& time) {
    char text[16];
    std::snprintf(text, sizeof text, "%d:%02d:%02d", time.hour, time.minute, time.second);
    return text;
}

std::uint32_t StartSeed(std::string_view fixedText, std::chrono::system_clock::time_point now,
                        std::uint32_t processId) {
    if (const auto fixed = SeedFromDecimalText(fixedText)) {
        return *fixed;
    }
    return ClockSeed(now, processId);
}

SaverRun::SaverRun(ProcessRecords& records, SaverRunView& view, SaverRunFiles& files,
                   SaverRunSetup setup)
    : records_(records),
      view_(view),
      files_(files),
      setup_(std::move(setup)),
      layout_(LayoutOf(setup_.window)),
      scaled_(layout_ != setup_.window),
      digits_(layout_.width) {
    if (!setup_.frameLog.empty()) {
        frames_.emplace();
    }
}

LocalDateTime SaverRun::Now() const {
    return setup_.now ? setup_.now() : LocalDateTime{};
}

const ShortDateForm& SaverRun::DateForm() const {
    static const PlainDateForm plain;
    return setup_.dateForm ? *setup_.dateForm : plain;
}

void SaverRun::ReportError(const std::string& text) {
    view_.ShowError(text, ending_ ? SaverErrorTo::kLog : SaverErrorTo::kViewer);
}

void SaverRun::FormCreate() {
    view_.ShowCursor(false);
    // Before the settings file is read (see SaverRunFiles::TakeHistoryStamp).
    files_.TakeHistoryStamp();
    std::string settingsError;
    try {
        files_.LoadSettings(records_.settings);
    } catch (const ProgramError& error) {
        // The run goes on with the defaults, but those say nothing of the day: the history file
        // was written for counters this run never saw, so it must stay as it is.
        settingsUnread_ = true;
        historyUnread_ = true;
        settingsError = error.what();
    }
    engine_ = MakeStartState(layout_.width, layout_.height, false);
    SeedRandom(engine_, setup_.seed);
    view_.RunTick(SaverTick::kStartUp);

    // Shown once the window is complete: a box may run an event loop of its own.
    if (!settingsError.empty()) {
        ReportError(settingsError);
    }
    try {
        sounds_.SetUp(records_.settings, files_.SoundFile(SaverSound::kReach),
                      files_.SoundFile(SaverSound::kFever),
                      [this] { return view_.MakeSoundPlayer(); });
    } catch (const ProgramError& error) {
        // The saver runs on without that sound.
        ReportError(error.what());
    }
}

void SaverRun::Timer0Timer() {
    if (initialised_ || closed_) {
        return;
    }
    initialised_ = true;
    Settings& settings = records_.settings;

    engine_.HomeOrigin = HomeOriginFor(layout_.width, layout_.height);

    // A new day, as the system writes dates: the counters and the mode start again.
    const CalendarDate today = Now().date;
    if (!DateTextNamesDay(settings.date, today, DateForm())) {
        ResetDayCounters(settings);
        settings.date = ShortDateText(today, DateForm());
    }
    start_.settings = settings;
    start_.day = today;
    if (setup_.dayRead && !Preview()) {
        setup_.dayRead();
    }

    digits_.ShareOnesPictures();
    engine_.SessionSpins = 0;
    engine_.KakuhenMode = settings.kakustatus;

    // A theme number no row has leaves the strip black.
    view_.SetUpDisplay(FindReelTheme(settings.digital), display_.SetUp());
    engine_.DisplayOrigin = engine_.HomeOrigin;
    engine_.ReelPos = kStartReelPositions;
    ComposeReels(engine_);
    ShowDisplay();

    if (!historyUnread_) {
        try {
            files_.LoadHistory(records_.hitHistory, settings.allcount);
            start_.historyLinesRead = records_.hitHistory.count;
        } catch (const ProgramError& error) {
            // The run goes on with an empty list, and the file keeps the lines it could not give.
            historyUnread_ = true;
            ReportError(error.what());
            if (closed_) {
                return;  // ended while the error was shown
            }
        }
    }

    // A number no machine has keeps the first type's caption.
    machineTypeCaption_ = std::string(MachineTypeFor(settings.speck).caption);
    startTimeText_ = "開始時刻 " + StartTimeText(Now().time);
    PlaceListPanel();
    if (settings.keep) {
        const HitHistory& history = records_.hitHistory;
        for (int i = 0; i < history.count; ++i) {
            view_.AddListLine(history.lines[static_cast<std::size_t>(i)]);
        }
    }

    digits_.UpdateInfoPanel(settings);
    infoShown_ = settings.dispinf;
    view_.ShowInfoPanel(digits_, infoShown_);

    KeepSavePoint();
    view_.RunTick(SaverTick::kGame);
}

void SaverRun::PlaceListPanel() {
    // The list panel is a control to click, never scaled: it stands at the centre of the window
    // as it is when the picture is scaled into a small window, else of the layout.
    const ScreenSize area = scaled_ ? view_.WindowSize() : layout_;
    panelSize_ = view_.ListPanelSize();
    panelLeft_ = (area.width - panelSize_.width) / 2;
    panelTop_ = (area.height - panelSize_.height) / 2;
    view_.SetUpListPanel({{panelLeft_, panelTop_}, machineTypeCaption_, startTimeText_});
}

void SaverRun::ChangeScreen(ScreenSize screen) {
    if (closed_) {
        return;
    }
    if (frames_ && Running()) {
        frames_->Record(FrameTimes::Kind::kScreen);
    }
    layout_ = screen;
    FitDisplayToScreen(engine_, screen.width, screen.height);
    digits_.ChangeScreenWidth(screen.width);
    if (!initialised_) {
        return;  // the start-up lays everything out on the new screen
    }
    PlaceListPanel();
    view_.ShowInfoPanel(digits_, infoShown_);
    ShowDisplay();
}

void SaverRun::Timer1Timer() {
    if (!Running()) {
        return;
    }
    if (frames_) {
        frames_->Record(FrameTimes::Kind::kTick);
    }
    DriftDisplay(engine_);
    StepSpin(engine_, records_.settings, *this);
    if (bigHitSinceSave_ || ++ticksSinceSave_ >= kProgressSaveTicks) {
        SaveProgress();
    }
    // Before the display goes out: showing it may wait on a window system that does not answer.
    KeepSavePoint();
    ShowDisplay();
}

void SaverRun::RedrawDisplay() {
    display_.Redraw(view_.Presenter());
}

void SaverRun::ShowDisplay() {
    display_.Show(engine_.DisplayOrigin, view_.Presenter());
    if (!firstShown_) {
        firstShown_ = true;
        if (frames_) {
            frames_->Record(FrameTimes::Kind::kFirst);
        }
    }
}

void SaverRun::WriteFrameLog() {
    if (!frames_) {
        return;
    }
    const std::string text = frames_->Text();
    frames_.reset();
    const platform::FileReplacement written = platform::ReplaceWholeFile(setup_.frameLog, text);
    if (written.outcome != platform::FileReplacement::Outcome::kReplaced) {
        ReportError(platform::PathText(setup_.frameLog) + " に書き込めません: " + written.reason);
    }
}

void SaverRun::ComposeReels(const EngineState& state) {
    ReelScene scene;
    scene.reelPos = state.ReelPos;
    scene.kakuhenMode = state.KakuhenMode;
    scene.displayPhase = state.DisplayPhase;
    scene.color = records_.settings.color;
    display_.SetScene(&scene);
}

void SaverRun::FillUnderDisplay(ScreenPoint origin) {
    display_.FillBlack(origin, view_.Presenter());
}

void SaverRun::BlankDisplayBuffer() {
    display_.SetScene(nullptr);
}

void SaverRun::StartReachSound() {
    sounds_.Play(SaverSound::kReach);
}

void SaverRun::StartFeverSound() {
    sounds_.Play(SaverSound::kFever);
}

void SaverRun::AppendHitLine(const EngineState& state) {
    std::string line = BuildHitLine(records_.settings, state.SessionSpins, state.KakuhenMode,
                                    state.SpinPlan.LeftSymbol, Now().time);
    // A full list takes no more lines, in the panel neither; the hit still counts.
    if (AddHitLine(records_.hitHistory, line)) {
        view_.AddListLine(line);
    }
    bigHitSinceSave_ = true;
}

void SaverRun::UpdateInfoPanel(const Settings& settings) {
    digits_.UpdateInfoPanel(settings);
    view_.ShowInfoPanel(digits_, infoShown_);
}

void SaverRun::ResetHigherHamariDigits() {
    digits_.ResetHigherHamariDigits();
    view_.ShowInfoPanel(digits_, infoShown_);
}

std::vector<std::string> SaverRun::SaveTheDay(const SaverRunStart& start, const Settings& settings,
                                              const HitHistory& history, bool settingsUnread,
                                              bool historyUnread) {
    // Each file is written even when the other fails, so one bad file costs no more than itself.
    // Other savers and the settings dialog may have saved since this run started: the save adds
    // this run's part to what they stored.
    // A preview is no part of the day: it leaves the day's files as they are.
    std::vector<std::string> errors;
    if (Preview()) {
        return errors;
    }
    errors = files_
                 .SaveDay(start, settings, history, Now().date, settings.dispinf && !settingsUnread,
                          !historyUnread)
                 .errors;
    if (historyUnread && history.count > 0) {
        // The file holds lines this run could not read; replacing it would lose them.
        errors.push_back(files_.HistoryFileName() +
                         " は読み込めなかったため書き換えません。この回の大当り " +
                         std::to_string(history.count) + " 件は保存されません");
    }
    return errors;
}

void SaverRun::EndAndSave() {
    // From here on ticks, input and further close requests find nothing to do, also while an error
    // box below runs its own event loop.
    closed_ = true;
    view_.RunTick(SaverTick::kNone);

    const std::lock_guard<std::mutex> lock(saveMutex_);
    if (endSaved_) {
        return;  // saved for the end of the process already, which reported its errors
    }
    endSaved_ = true;
    // A run that ends before its start-up has read the day's files has nothing to add to them:
    // writing its empty list would throw the day away.
    if (initialised_) {
        closeErrors_ = SaveTheDay(start_, records_.settings, records_.hitHistory, settingsUnread_,
                                  historyUnread_);
    }
    endSaveFailed_ = !closeErrors_.empty();
}

std::vector<std::string> SaverRun::TakeCloseErrors() {
    const std::lock_guard<std::mutex> lock(saveMutex_);
    return std::exchange(closeErrors_, {});
}

void SaverRun::SaveProgress() {
    bigHitSinceSave_ = false;
    ticksSinceSave_ = 0;
    if (Preview()) {
        return;
    }
    SaverRunSave save;
    {
        const std::lock_guard<std::mutex> lock(saveMutex_);
        if (endSaved_) {
            return;
        }
        const Settings& settings = records_.settings;
        save = files_.SaveDay(start_, settings, records_.hitHistory, Now().date,
                              settings.dispinf && !settingsUnread_, !historyUnread_);
        // What is saved now is what the next save measures the run's part from.
        if (save.settingsWritten) {
            start_.settings = settings;
        }
        if (save.historyWritten) {
            start_.historyLinesRead = records_.hitHistory.count;
        }
    }
    // The run plays on; the close tries again and tells the viewer what it still cannot write.
    for (const std::string& error : save.errors) {
        view_.ShowError(error, SaverErrorTo::kLog);
    }
}

void SaverRun::KeepSavePoint() {
    const std::lock_guard<std::mutex> lock(saveMutex_);
    SavePoint& point = savePoint_;
    point.held = initialised_ && !Preview();
    point.start = start_;
    point.settings = records_.settings;
    point.settingsUnread = settingsUnread_;
    point.historyUnread = historyUnread_;
    // The list only grows during a run: only its new lines are copied.
    HitHistory& kept = *point.history;
    const HitHistory& now = records_.hitHistory;
    for (int i = now.count < kept.count ? 0 : kept.count; i < now.count; ++i) {
        kept.lines[static_cast<std::size_t>(i)] = now.lines[static_cast<std::size_t>(i)];
    }
    kept.count = now.count;
}

SaverRun::EndingSave SaverRun::SaveBeforeProcessEnds() {
    const std::lock_guard<std::mutex> lock(saveMutex_);
    EndingSave result;
    if (!savePoint_.held) {
        return result;
    }
    result.held = true;
    if (!endSaved_) {
        endSaved_ = true;
        result.errors = SaveTheDay(savePoint_.start, savePoint_.settings, *savePoint_.history,
                                   savePoint_.settingsUnread, savePoint_.historyUnread);
        endSaveFailed_ = !result.errors.empty();
    } else {
        // The close saved, and has not said yet what it could not write.
        result.errors = std::exchange(closeErrors_, {});
    }
    result.failed = endSaveFailed_;
    return result;
}

bool SaverRun::SaveFailed() {
    const std::lock_guard<std::mutex> lock(saveMutex_);
    return endSaveFailed_;
}

bool SaverRun::SaveAtProcessExit() {
    if (closed_) {
        return false;
    }
    ending_ = true;
    EndAndSave();
    for (const std::string& error : TakeCloseErrors()) {
        ReportError(error);
    }
    WriteFrameLog();
    return true;
}

void SaverRun::WindowDestroyed() {
    if (SaveAtProcessExit()) {
        ShowPointerFully();
    }
}

void SaverRun::ActivationLost() {
    if (closed_ || Preview() || setup_.hostOwnsInput || panelShown_) {
        return;
    }
    Close();
}

void SaverRun::EndRun() {
    ending_ = true;
    Close();
}

void SaverRun::FormCloseQuery() {
    Close();
}

void SaverRun::ShowPointerFully() {
    while (view_.ShowCursor(true) < 0) {
    }
}

void SaverRun::Close() {
    if (closed_) {
        return;  // once per run
    }
    view_.HideMonitorCovers();
    EndAndSave();
    display_.Release();
    ShowPointerFully();
    // The pointer is back, so the viewer can answer the error box; the window closes afterwards.
    // (Should the process be ending meanwhile, SaveBeforeProcessEnds has taken them to report.)
    for (const std::string& error : TakeCloseErrors()) {
        ReportError(error);
    }
    WriteFrameLog();
    view_.CloseWindow();
}

void SaverRun::FormMouseMove(int x, int y) {
    PointerMoved(0, x, y);
}

void SaverRun::OtherMonitorMouseMove(int monitor, int x, int y) {
    PointerMoved(monitor, x, y);
}

void SaverRun::PointerMoved(int monitor, int x, int y) {
    if (closed_ || setup_.hostOwnsInput || !records_.settings.mousemove || panelShown_) {
        return;
    }
    if (firstMoveCount_ == 0) {
        // The first event only tells where the pointer rests.
        firstMoveCount_ = 1;
        firstMoveMonitor_ = monitor;
        firstMoveX_ = x;
        firstMoveY_ = y;
        return;
    }
    // The panel's rectangle counts even while it is hidden, its border included; it stands in the
    // window only.
    const bool outsidePanel = monitor != 0 || x < panelLeft_ || x > panelLeft_ + panelSize_.width ||
                              y < panelTop_ || y > panelTop_ + panelSize_.height;
    const bool realMove =
        outsidePanel && (monitor != firstMoveMonitor_ || x != firstMoveX_ || y != firstMoveY_);
    if (moveArmed_ && realMove) {
        if (records_.settings.checklist) {
            OpenPanel();
            moveArmed_ = false;
        } else {
            Close();
        }
        return;
    }
    moveArmed_ = true;
}

void SaverRun::LeftButtonDown() {
    leftPressed_ = true;
}

void SaverRun::LeftButtonUp(bool overIt) {
    if (!leftPressed_) {
        return;
    }
    leftPressed_ = false;
    if (overIt) {
        FormClick();
    }
}

void SaverRun::FormClick() {
    if (closed_ || setup_.hostOwnsInput || !records_.settings.mouseclick || panelShown_) {
        return;
    }
    ExitAction();
}

void SaverRun::FormDblClick() {
    // The second press of a double click makes no click with its release.
    leftPressed_ = false;
    if (closed_ || setup_.hostOwnsInput || !records_.settings.mousedouble || panelShown_) {
        return;
    }
    ExitAction();
}

bool SaverRun::FormKeyDown() {
    if (setup_.hostOwnsInput || panelShown_) {
        return false;
    }
    if (!closed_ && records_.settings.keydown) {
        ExitAction();
    }
    return true;
}

void SaverRun::ExitAction() {
    if (records_.settings.checklist) {
        OpenPanel();
    } else {
        Close();
    }
}

void SaverRun::OpenPanel() {
    panelShown_ = true;
    view_.ShowListPanel(true);
    view_.ShowCursor(true);
}

void SaverRun::Button1Click() {
    Close();
}

void SaverRun::Button2Click() {
    if (closed_) {
        return;
    }
    firstMoveCount_ = 0;
    panelShown_ = false;
    view_.ShowListPanel(false);
    view_.ShowCursor(false);
}

void SaverRun::ListPanelEnter(ListPanelFocus focus) {
    if (focus == ListPanelFocus::kContinue) {
        Button2Click();
    } else {
        Button1Click();
    }
}

}  // namespace kugidama
