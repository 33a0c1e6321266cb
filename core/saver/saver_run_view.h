// What a saver run asks of its window. The run (saver_run.h) holds every rule of the saver window;
// the window of each front end (the Qt one on Linux, the Win32 one) implements these calls with its
// own timers, pictures, panels and boxes, and the model's tests record them.
//
// Every call is made on the window's one thread, from inside one of the run's handlers, and must
// return before the handler goes on. None of them reads a rule: the run has decided already.
#pragma once

#include <memory>
#include <string>

#include "core/display/info_panel_digits.h"
#include "core/display/reel_compositor.h"
#include "core/display/reel_display.h"
#include "core/engine/display_drift.h"
#include "core/records/reel_themes.h"
#include "core/records/settings_record.h"
#include "core/saver/saver_sounds.h"

namespace kugidama {

// The run's two timers, each of 20 ms: the one-shot start-up tick (Timer0, which calls
// Timer0Timer) and the game tick (Timer1, which calls Timer1Timer). Never both at once.
enum class SaverTick { kNone, kStartUp, kGame };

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

    // Start-up: the display's pictures were made anew, black. With a theme (the row of the
    // settings' digital), `strip` takes that theme's symbols and the list panel its emblem; without
    // one nothing is copied. The strip is the run's display's (ReelDisplay) and stays as it is
    // until the close; a presenter that keeps the strip itself takes a copy once it is filled.
    virtual void SetUpDisplay(const ReelTheme* theme, ReelStrip& strip) = 0;
    // What draws the display on the window now (see ReelDisplay): the run's display hands it each
    // tick's update, after the tick's step, and the black fills. Asked for at every update, so
    // the window may change it (a scaled picture, a presenter that cannot go on).
    virtual DisplayPresenter& Presenter() = 0;

    // The window's size as it is now, in its own pixels.
    virtual ScreenSize WindowSize() const = 0;
    // The list panel's size in the pixels the panel is centred in and the pointer's moves come
    // in: the window's when the picture is scaled into a small window, else the layout's. A window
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

    // A new player for one of the run's sounds (see SaverSounds, which opens and plays it).
    virtual std::unique_ptr<SoundPlayer> MakeSoundPlayer() = 0;

    virtual void ShowError(const std::string& text, SaverErrorTo to) = 0;

    // The close has begun: the black covers of the other monitors go.
    virtual void HideMonitorCovers() = 0;
    // The close is done: the window goes, and with it the run's process (or its place in a
    // test). Nothing is asked of the run any more.
    virtual void CloseWindow() = 0;
};

}  // namespace kugidama
