// What a saver run asks of its window. The run (saver_run.h) holds every rule of the saver window;
// the window of each front end (the Qt one on Linux, the Win32 one) implements these calls with its
// own timers, pictures, panels and boxes, and the model's tests record them.
//
// Every call is made on the window's one thread, from inside one of the run's handlers, and must
// return before the handler goes on. None of them reads a rule: the run has decided already.
#pragma once

#include <string>

#include "core/display/info_panel_digits.h"
#include "core/display/reel_compositor.h"
#include "core/engine/display_drift.h"
#include "core/records/reel_themes.h"
#include "core/records/settings_record.h"

namespace kugidama {

// The run's two timers, each of 20 ms: the one-shot start-up tick (Timer0, which calls
// Timer0Timer) and the game tick (Timer1, which calls Timer1Timer). Never both at once.
enum class SaverTick { kNone, kStartUp, kGame };

enum class SaverSound { kReach, kFever };

// Where an error goes: to the viewer's error box, or, once the run is ending on a request nobody
// may be left to answer (a signal, the end of the process), to the error log (stderr).
enum class SaverErrorTo { kViewer, kLog };

struct ScreenSize {
    int width = 0;
    int height = 0;

    friend bool operator==(const ScreenSize&, const ScreenSize&) = default;
};

// The list panel's size at 96 DPI, drawn for that; it stands centred in the window.
inline constexpr int kListPanelWidth = 357;
inline constexpr int kListPanelHeight = 253;

// The list panel's place in the window and its two labels (UTF-8).
struct ListPanelSetUp {
    ScreenPoint topLeft;
    std::string machineType;  // Label1
    std::string startTime;    // Label2
};

class SaverRunView {
  public:
    virtual ~SaverRunView() = default;

    // Runs `tick` from now on and stops the other one; kNone stops both.
    virtual void RunTick(SaverTick tick) = 0;

    // Start-up: makes the display's pictures, black. With a theme (the row of the settings'
    // digital), the reel strip takes that theme's symbols and the list panel its emblem; without
    // one nothing is copied.
    virtual void SetUpDisplay(const ReelTheme* theme) = 0;
    // The display shows `scene` (black when null) with its top-left corner at `origin` of the
    // layout. Called once a tick, after the tick's step.
    virtual void ShowDisplay(const ReelScene* scene, ScreenPoint origin) = 0;
    // Fills the display-sized area at `origin` black (a reach's jump to the home place leaves
    // nothing behind).
    virtual void FillBlack(ScreenPoint origin) = 0;
    // The close: the display's pictures are released; nothing is shown on them again.
    virtual void ReleaseDisplay() = 0;

    // The size the list panel is centred in: the window's as it is now when the picture is
    // scaled into a small window (the panel is never scaled), else the layout's.
    virtual ScreenSize ListPanelArea() const = 0;
    // The list panel's size in the same pixels as the area and the pointer's moves. A window
    // whose panel grows with the monitor's DPI while its pictures grow in whole multiples gives
    // the panel's size as the layout measures it.
    virtual ScreenSize ListPanelSize() const { return {kListPanelWidth, kListPanelHeight}; }
    virtual void SetUpListPanel(const ListPanelSetUp& setUp) = 0;
    // Adds a big-hit line at the end of the panel's list: Shift-JIS bytes, as the history file
    // holds them; the view decodes them.
    virtual void AddListLine(const std::string& line) = 0;
    // Opens the list panel with the keyboard on its 終了 button, or hides it and gives the
    // keyboard back to the window.
    virtual void ShowListPanel(bool shown) = 0;

    // The information panel shows `digits` at their place; it is visible when `shown`.
    virtual void ShowInfoPanel(const InfoPanelDigits& digits, bool shown) = 0;

    // The pointer's display count, as the platform keeps it (Windows' ShowCursor): raised by one
    // (true) or lowered by one; returns the new count. The pointer shows while it is 0 or more.
    virtual int ShowCursor(bool show) = 0;

    // Opens the players of the sounds the settings ask for whose files are there. Throws
    // ProgramError with the text for the viewer when one cannot be opened; that sound stays
    // silent.
    virtual void SetUpSounds(const Settings& settings) = 0;
    // Starts a sound that was set up (the other one stops); nothing for one that was not.
    virtual void PlaySound(SaverSound sound) = 0;

    virtual void ShowError(const std::string& text, SaverErrorTo to) = 0;

    // Asks the window to close: it answers with the run's FormCloseQuery.
    virtual void Close() = 0;
};

}  // namespace kugidama
