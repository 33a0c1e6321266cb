// The saver run: every rule of the saver window, without the window. It loads the settings and
// seeds the machine (FormCreate), lays out and starts the day (Timer0Timer), plays one step of
// the machine a tick (Timer1Timer), ends the run on the viewer's input as the settings allow or
// opens the big-hit list panel instead, and at the close saves the day's files (FormCloseQuery).
// The window it runs in does what it is told through SaverRunView and calls the handlers below
// when its timers tick and the viewer acts; the day's files go through SaverRunFiles. It reads no
// clock: the time and the seed are handed in.
#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/display/info_panel_digits.h"
#include "core/display/reel_compositor.h"
#include "core/display/reel_display.h"
#include "core/engine/engine_callouts.h"
#include "core/engine/engine_state.h"
#include "core/records/calendar.h"
#include "core/saver/frame_times.h"
#include "core/saver/saver_run_files.h"
#include "core/saver/saver_run_view.h"
#include "core/saver/saver_sounds.h"

namespace kugidama {

struct ProcessRecords;

// A run that plays for hours would lose them all to a power cut, an OOM kill or a crash if only
// its close saved: it also saves its progress at each big hit and after this many game ticks
// (five minutes of 20 ms) without one.
inline constexpr int kProgressSaveTicks = 5 * 60 * 50;

// The button that has the keyboard when Enter is pressed on the list panel.
enum class ListPanelFocus { kNone, kEnd, kContinue };

// What the window knows of the run before it starts.
struct SaverRunSetup {
    // The size of the window the saver fills as it starts: the screen, or the window it was given.
    // The display lays itself out on it (LayoutSizeFor): on the window itself, or, in a window
    // smaller than the display, on an area of its shape that is scaled into it.
    ScreenSize window;
    std::uint32_t seed = 0;
    // A Linux screen-saver host owns the pointer and the keys: no input ends the run.
    bool hostOwnsInput = false;
    // The window is smaller than the monitor it stands on. A host's window of that kind is a
    // preview (a settings dialog's small window): it plays but is no part of the day, so its
    // close saves nothing.
    bool smallerThanItsMonitor = false;
    // The local date and time.
    std::function<LocalDateTime()> now;
    // The session's short date form, which the stored day is written in; must outlive the run.
    // The plain form ("16 Dec 2026") when null.
    const ShortDateForm* dateForm = nullptr;
    // Called once by the start-up tick of a run that counts for the day (not a preview), right
    // after its day check and before it reads the day's list: from then on its close saves the
    // day's files. Nothing when empty.
    std::function<void()> dayRead;
    // The file that receives the times of the pictures at the close (KUGIDAMA_FRAME_LOG, see
    // FrameTimes); nothing is noted when empty.
    std::filesystem::path frameLog;
};

// The generator's seed of a run: KUGIDAMA_SEED's value when it is a seed (`fixedText`, see
// SeedFromDecimalText), else the clock's milliseconds since midnight UTC mixed with the process's
// id (ClockSeed), so that savers started in the same millisecond play different games.
std::uint32_t StartSeed(std::string_view fixedText, std::chrono::system_clock::time_point now,
                        std::uint32_t processId);

class SaverRun : private EngineCallouts {
  public:
    // `records` holds the settings and the day's big-hit lines; it, `view` and `files` must
    // outlive the run.
    SaverRun(ProcessRecords& records, SaverRunView& view, SaverRunFiles& files,
             SaverRunSetup setup);

    // Called once by the window, when it is ready for the view's calls and before it is shown:
    // hides the pointer, loads the settings, seeds the machine, starts the start-up tick and sets
    // up the sounds. An unreadable settings file or sound is reported; the run goes on.
    void FormCreate();
    // The one-shot start-up, on the start-up tick's first tick once the window is up: a new day
    // starts its counters again, the display is drawn at home, the day's big hits are loaded, the
    // panels are filled, then the game tick takes over.
    void Timer0Timer();
    // The 20 ms tick: the display's drift, one step of the spin, the display shown.
    void Timer1Timer();
    // The window lost what it showed of the display (an expose, a presenter that takes over): the
    // display goes back whole where it stands.
    void RedrawDisplay();

    // The exit handlers, each gated by its setting: with the checklist setting on they open the
    // list panel, otherwise they close the window; while the panel is open they do nothing.
    // The pointer moved to (x, y), in window coordinates: acts from the third movement event on,
    // at a new place outside the panel's rectangle; the first only marks where the pointer rests.
    void FormMouseMove(int x, int y);
    // The pointer moved to (x, y) of the black cover over another monitor, number `monitor`
    // (1, 2, ... as the window counts them), in that cover's coordinates: as a move in the window,
    // never inside the panel, and never at the place of a move on another monitor.
    void OtherMonitorMouseMove(int monitor, int x, int y);
    // The left button, in the window or over a cover: a press and then a release where it was
    // pressed (`overIt`: still over the window or cover that took the press) is a click.
    void LeftButtonDown();
    void LeftButtonUp(bool overIt);
    void FormClick();
    // A double click of the left button; it takes the place of the second press.
    void FormDblClick();
    // Any key, a modifier key alone included, in the window or over a cover. Gives whether the key
    // is the saver window's: not while the list panel has the keyboard, nor in a host's window,
    // whose keys are the host's; a key that is the window's reaches no control.
    bool FormKeyDown();
    // 終了 on the list panel: closes the window.
    void Button1Click();
    // 継続 on the list panel: hides the panel and the pointer and goes on; the pointer's movements
    // are counted anew.
    void Button2Click();
    // Enter on the list panel presses the button that has the keyboard, or 終了 when none has.
    void ListPanelEnter(ListPanelFocus focus);

    // Another program took the keyboard (a window came over the saver): the run closes and saves
    // as on the viewer's input, whatever the exit settings say, since the viewer's keys no
    // longer reach it; while the list panel is open the viewer is reading it and the run stays.
    void ActivationLost();
    // The screen changed under the run (another resolution, a monitor more or fewer, another
    // scale): the layout becomes `screen`. The display's home is its new centre; a display that
    // stands at home goes there, one that drifts stays where it is as far as the new screen
    // holds it; the information panel stays on the screen and the list panel is centred again.
    // The view repaints its whole window afterwards.
    void ChangeScreen(ScreenSize screen);

    // A termination request (a signal from the host, the end of the parent window): the run
    // closes and saves as on the viewer's input; from here on errors go to the log, since nobody
    // may be left to answer a box.
    void EndRun();
    // The process is ending without a close: the day's files are saved as the close saves them,
    // with the errors in the log, and nothing of the window is touched. True when a run was there
    // to save.
    bool SaveAtProcessExit();
    // What SaveBeforeProcessEnds did.
    struct EndingSave {
        // The run counts for the day and had read it: there was something to save, and it is
        // saved now, by this call or by the close or call before it.
        bool held = false;
        // A file of the day could not be written, by whichever save it was.
        bool failed = false;
        // What could not be written and is not reported yet: this call's, or those of the close
        // before it, which the close has not come to report.
        std::vector<std::string> errors;
    };
    // From any thread, also while the thread that runs the window is stuck in a call that does
    // not return (a window system that does not answer): saves the day as the close would, from
    // where the run stood at the end of its last tick, unless the close (or an earlier call) has
    // saved it; while such a save is under way, waits for it. Touches neither the view nor
    // anything the window's thread uses; a process about to end calls it, then ends.
    EndingSave SaveBeforeProcessEnds();
    // The window is going without a close (a parent window that went, the session's end): the
    // day's files are saved as at the process's end, and the pointer is shown whatever its count.
    void WindowDestroyed();
    // The window was asked to close from outside (the window manager, Alt+F4): the close, as on
    // the viewer's input. Nothing once the run has closed.
    void FormCloseQuery();

    const EngineState& Engine() const { return engine_; }
    bool Initialised() const { return initialised_; }
    bool Closed() const { return closed_; }
    // Whether the save of the close (or of the end of the process) left a file of the day
    // unwritten: the process then ends with a failure.
    bool SaveFailed();
    // Whether the game tick plays: started up and not yet closed.
    bool Running() const { return initialised_ && !closed_; }
    // Whether errors go to the log now (see EndRun).
    bool Ending() const { return ending_; }
    bool ListPanelShown() const { return panelShown_; }
    // The display, for a window's paint: its picture and where it stands.
    const ReelDisplay& Display() const { return display_; }
    const SaverSounds& Sounds() const { return sounds_; }
    // The area the display lays itself out on (see SaverRunSetup::window, ChangeScreen).
    int ScreenWidth() const { return layout_.width; }
    int ScreenHeight() const { return layout_.height; }
    // Whether the layout is scaled into the window: a window smaller than the display.
    bool Scaled() const { return scaled_; }
    // Whether the run is a host's preview (see SaverRunSetup::smallerThanItsMonitor).
    bool Preview() const { return setup_.hostOwnsInput && setup_.smallerThanItsMonitor; }

  private:
    // The engine's call-outs.
    void ComposeReels(const EngineState& state) override;
    void FillUnderDisplay(ScreenPoint origin) override;
    void BlankDisplayBuffer() override;
    void StartReachSound() override;
    void StartFeverSound() override;
    void AppendHitLine(const EngineState& state) override;
    void UpdateInfoPanel(const Settings& settings) override;
    void ResetHigherHamariDigits() override;

    // The close's part that needs no window: ends the run and saves the day's files, keeping the
    // errors for the viewer in closeErrors_.
    void EndAndSave();
    // The close's errors, for whoever reports them first.
    std::vector<std::string> TakeCloseErrors();
    // The day's files saved from `start`, `settings` and `history` (with the unread files left
    // alone), under saveMutex_.
    std::vector<std::string> SaveTheDay(const SaverRunStart& start, const Settings& settings,
                                        const HitHistory& history, bool settingsUnread,
                                        bool historyUnread);
    // A save during the run's course, which moves the start it measures from on to what it saved.
    void SaveProgress();
    // Notes where the run stands, for SaveBeforeProcessEnds.
    void KeepSavePoint();
    // What a click, double click, key or real move does: open the list panel, or close.
    void ExitAction();
    // The close, once per run: hides the other monitors' covers, stops the ticks, saves the day's
    // files (the settings only with the information panel on, the history always), releases the
    // display, shows the pointer whatever its count, reports what could not be written, writes
    // the frame log, then closes the window.
    void Close();
    // A move to (x, y) on `monitor` (0: the window).
    void PointerMoved(int monitor, int x, int y);
    // Shows the pointer until its count is 0 or more.
    void ShowPointerFully();
    void OpenPanel();
    void ShowDisplay();
    void ReportError(const std::string& text);
    // Writes the times of the pictures into the frame log's file, once, at the end of the run.
    void WriteFrameLog();
    LocalDateTime Now() const;
    const ShortDateForm& DateForm() const;

    ProcessRecords& records_;
    SaverRunView& view_;
    SaverRunFiles& files_;
    SaverRunSetup setup_;
    ScreenSize layout_;
    bool scaled_ = false;

    EngineState engine_;
    // The display: the reels' scene, its picture, where the window shows it.
    ReelDisplay display_;
    SaverSounds sounds_;
    InfoPanelDigits digits_;
    bool infoShown_ = false;

    // Centres the list panel in the view's area and hands it its place and labels.
    void PlaceListPanel();

    // The list panel's rectangle in the window, hidden or not: moves within it never end the run.
    int panelLeft_ = 0;
    int panelTop_ = 0;
    ScreenSize panelSize_{kListPanelWidth, kListPanelHeight};
    std::string machineTypeCaption_;
    std::string startTimeText_;
    bool panelShown_ = false;

    // Exit handling.
    int firstMoveCount_ = 0;
    int firstMoveMonitor_ = 0;
    int firstMoveX_ = 0;
    int firstMoveY_ = 0;
    bool moveArmed_ = false;
    bool leftPressed_ = false;

    bool initialised_ = false;
    bool closed_ = false;
    bool ending_ = false;
    // The settings file, or the history file, was there but could not be read: the close leaves
    // it as it is instead of replacing it with what this run knows.
    bool settingsUnread_ = false;
    bool historyUnread_ = false;
    SaverRunStart start_;
    // The times of the pictures, while the frame log is asked for.
    std::optional<FrameTimes> frames_;
    bool firstShown_ = false;

    // Progress saves.
    bool bigHitSinceSave_ = false;
    int ticksSinceSave_ = 0;

    // Held by every save of the day and while the save point changes: a save from another thread
    // and the window's own never run at once, and the day is saved for the end of the process
    // once, by whichever comes first.
    std::mutex saveMutex_;
    bool endSaved_ = false;
    bool endSaveFailed_ = false;
    std::vector<std::string> closeErrors_;
    // Where the run stood at the end of its last tick: a copy the window's thread does not touch
    // between the updates.
    struct SavePoint {
        bool held = false;
        SaverRunStart start;
        Settings settings;
        std::unique_ptr<HitHistory> history = std::make_unique<HitHistory>();
        bool settingsUnread = false;
        bool historyUnread = false;
    };
    SavePoint savePoint_;
};

// The time of day as the list panel's start time shows it: H:mm:ss.
std::string StartTimeText(const TimeOfDay& time);

}  // namespace kugidama
