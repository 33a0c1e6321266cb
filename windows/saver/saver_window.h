// The saver's one window on Windows: borderless, black and topmost over the primary monitor (the
// others covered black), or a child filling the window the screen-saver control handed over
// (/s <window>). It owns the simulated machine and its display, drives both from a 20 ms tick,
// ends the run on the viewer's input as the settings allow, and at its close saves the day's
// counters and big-hit list.
//
// The rules are the saver run's (core/saver/saver_run.h): the window hands it its timers' ticks and
// the viewer's input, and does what the run tells it through SaverRunView: draws the display
// (GdiDisplayPresenter) and the information panel (InfoPanelView), fills the list panel
// (HitListPanel), shows the pointer, plays the sounds (MciSoundPlayer), shows the errors and
// closes.
//
// Life cycle: the constructor makes the window and runs the run's FormCreate; Show puts it on the
// screen; RunMessageLoop runs the one-shot start-up tick (Timer0Timer), then the 20 ms game tick
// (Timer1Timer) beside the window messages until the window is gone. The run decides the close and
// carries it out once; then it tells the window to go (CloseWindow, which destroys it). WM_CLOSE
// from outside (Alt+F4, the system) is the run's FormCloseQuery.
#pragma once

#include <windows.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "core/display/layout_fit.h"
#include "core/display/pixel_buffer.h"
#include "core/saver/saver_run.h"
#include "core/saver/saver_run_data_files.h"
#include "core/saver/saver_run_view.h"
#include "windows/platform/local_date_form.h"
#include "windows/saver/game_tick_timer.h"
#include "windows/saver/gdi_display_presenter.h"
#include "windows/saver/mci_sound_player.h"

namespace kugidama {
struct ProcessRecords;
}

namespace kugidama::win {

class HitListPanel;
class InfoPanelView;
class MonitorCovers;

class SaverWindow : private SaverRunView {
  public:
    // Creates the window, not yet shown, and runs the run's FormCreate; throws ProgramError when
    // the system refuses (for example a preview parent that is no window). `records` holds the
    // settings and the day's big-hit lines and must outlive the window.
    SaverWindow(HINSTANCE instance, ProcessRecords& records, std::int32_t previewParent);
    ~SaverWindow() override;
    SaverWindow(const SaverWindow&) = delete;
    SaverWindow& operator=(const SaverWindow&) = delete;

    void Show();
    // Runs the ticks and the window messages until the window is gone; gives the exit code.
    int RunMessageLoop();

  private:
    static LRESULT CALLBACK WindowProcedure(HWND window, UINT message, WPARAM wParam,
                                            LPARAM lParam);
    LRESULT Handle(UINT message, WPARAM wParam, LPARAM lParam);

    // What the run tells the window.
    void RunTick(SaverTick tick) override;
    void SetUpDisplay(const ReelTheme* theme, ReelStrip& strip) override;
    DisplayPresenter& Presenter() override;
    ScreenSize WindowSize() const override;
    ScreenSize ListPanelSize() const override;
    void SetUpListPanel(const ListPanelSetUp& setUp) override;
    void AddListLine(const std::string& line) override;
    void ShowListPanel(bool shown) override;
    void ShowInfoPanel(const InfoPanelDigits& digits, bool shown) override;
    int ShowCursor(bool show) override;
    std::unique_ptr<SoundPlayer> MakeSoundPlayer() override;
    void ShowError(const std::string& text, SaverErrorTo to) override;
    void HideMonitorCovers() override;
    void CloseWindow() override;

    // The tick that came: Timer0Timer or Timer1Timer.
    void Tick(SaverTick tick);
    // The window is going without a close (its parent went, the session ends): the day's files are
    // saved as the close saves them, with the errors in the log.
    void SaveWithoutClose();
    void Paint();
    // The scaled window's picture: black, the display where it stands, the information panel.
    void PaintScaled(HDC dc);
    // Repaints the scaled picture after a change.
    void InvalidateScaled();
    void ReportError(const std::string& text);

    // The monitor's scale: the full-screen window lays the display out on the screen in units of
    // `multiple_` pixels, so pictures drawn for 96 DPI show in a whole multiple, sharp, on a
    // dense monitor; the list panel follows the DPI itself.
    void TakeMonitorScale();
    // The pointer's place on the window in the layout's units (the run's coordinates).
    int ToLayout(int windowPixels) const;
    // The screen changed (another resolution, a monitor more or fewer, another DPI): the window
    // covers the new primary monitor, the covers the others, and the run plays on on the new
    // layout.
    void FollowScreenChange();
    // Covers every monitor but the primary one, black, anew.
    void CoverOtherMonitors();
    // Another program took the activation: the saver ends, unless one of its own boxes is open
    // (it disables the window while it is) or the run keeps it for its list panel.
    void ActivationLost();

    HINSTANCE instance_;
    ProcessRecords& records_;
    HWND window_ = nullptr;
    bool fullScreen_ = false;
    // The window's own size (the layout is the run's).
    PictureSize client_;
    // Window pixels per layout pixel, and the DPI of the monitor the window stands on.
    int multiple_ = 1;
    UINT dpi_ = 96;
    // The session's date form, taken once: the stored day and the close's merge are written in it.
    UserShortDateForm dateForm_;
    SaverRunDataFiles files_{dateForm_};
    GameTickTimer timer_;
    // Where the run's display is drawn: straight on the window, or, scaled, by a paint.
    std::optional<GdiDisplayPresenter> gdi_;
    std::optional<ScaledDisplayPresenter> scaledPresenter_;
    std::unique_ptr<InfoPanelView> infoPanel_;
    // The big-hit list panel, shown instead of ending the run when the checklist setting is on.
    std::unique_ptr<HitListPanel> listPanel_;
    std::unique_ptr<MonitorCovers> covers_;
    // The scaled window's picture of the layout, made anew for each paint.
    PixelBuffer scaledFrame_;
    // Made once the window is complete, at the end of the constructor.
    std::optional<SaverRun> run_;
};

}  // namespace kugidama::win
