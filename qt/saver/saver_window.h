// The saver's one window: borderless, black and full screen (or a child of the preview parent the
// screen-saver control names, or of a Linux screen-saver host's window, whose size it then takes).
// It owns the simulated machine and its display, drives both from a 20 ms tick, ends the run on the
// viewer's input as the settings allow, and at its close saves the day's counters and big-hit list.
//
// The rules are the saver run's (core/saver/saver_run.h): the window hands it its timers' ticks and
// the viewer's input, and does what the run tells it through SaverRunView: draws the display
// (straight through the X server where it can, see X11DisplayPresenter), fills the panels, shows
// the pointer, plays the sounds, shows the errors and closes.
//
// Life cycle: the constructor places the window and runs the run's FormCreate; the first tick of
// the one-shot Timer0 runs Timer0Timer once the window is up; from then on Timer1Timer runs every
// 20 ms. The run decides the close and carries it out once; then it tells the window to go
// (CloseWindow), which hides it and ends the process's loop. A close asked from outside (a window
// manager) is the run's FormCloseQuery.
#pragma once

#include <QDateTime>
#include <QImage>
#include <QSize>
#include <QString>
#include <QTimer>
#include <QWidget>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "core/display/pixel_buffer.h"
#include "core/display/reel_compositor.h"
#include "core/engine/engine_state.h"
#include "core/saver/saver_run.h"
#include "core/saver/saver_run_data_files.h"
#include "core/saver/saver_run_view.h"
#include "qt/shell/locale_date_form.h"

namespace kugidama {
namespace platform {
class ForeignWindowWatch;
}

struct ProcessRecords;
class Infpanel;
class HitListPanel;
class MonitorCover;
class X11DisplayPresenter;
class WaylandSaverScreen;

// What a saver run takes from its surroundings; each has the real thing as its default, and tests
// replace them.
struct SaverOptions {
    // Shows an error to the viewer; the platform's error box when empty.
    std::function<void(const QString&)> reportError;
    // Makes the sound players; real audio output when empty.
    SoundPlayerMaker makePlayer;
    // The local date and time; the system clock when empty.
    std::function<QDateTime()> now;
    // The size of the window the saver fills; the primary screen's (full screen) or the parent
    // window's when empty. The display lays itself out on it (see LayoutSizeFor).
    QSize screenSize;
    // The generator's seed; KUGIDAMA_SEED or else the clock when empty.
    std::optional<std::uint32_t> seed;
    // The file that receives the times of the pictures (see FrameTimes); KUGIDAMA_FRAME_LOG when
    // empty, and no file when that is empty too.
    QString frameLogPath;
    // Called once by the start-up tick of a run that counts for the day (not a host's preview),
    // right after its day check and before it reads the day's list: from then on its close saves
    // the day's files. Nothing when empty.
    std::function<void()> dayRead;
};

class TSSaver : public QWidget, private SaverRunView {
    Q_OBJECT

  public:
    // Places the window and runs the run's FormCreate. `records` holds the settings and the day's
    // big-hit lines and must outlive the window.
    explicit TSSaver(ProcessRecords& records, SaverOptions options = {});
    ~TSSaver() override;

    // The timers' ticks and the viewer's input, handed to the run (see SaverRun).
    void Timer0Timer();
    void Timer1Timer();
    void FormMouseMove(int x, int y);
    // A move over the black cover of another monitor (see SaverRun::OtherMonitorMouseMove).
    void OtherMonitorMouseMove(int monitor, int x, int y);
    // The left button pressed, and released (over the window or cover that took the press, or
    // away from it).
    void LeftButtonDown();
    void LeftButtonUp(bool overIt);
    // A click of the left button.
    void FormClick();
    // A double click of the left button.
    void FormDblClick();
    // Any key; whether it is the window's (see SaverRun::FormKeyDown).
    bool FormKeyDown();
    // 終了 and 継続 on the list panel.
    void Button1Click();
    void Button2Click();

    // A termination request (a signal from the host, the end of the parent window): the run
    // closes and saves as on the viewer's input; from here on errors go to stderr, since nobody
    // may be left to answer a box.
    void EndRun();
    // The process is ending without a close (Qt ends it with exit() when its connection to the X
    // server breaks; the signal watch ends it when the UI thread does not answer): the day is saved
    // as the close saves it (see SaverRun::SaveBeforeProcessEnds), from any thread, and nothing of
    // the window system is touched. On the UI thread the frame log is written too.
    SaverRun::EndingSave SaveBeforeProcessEnds();
    // Whether the close's save left a file of the day unwritten.
    bool SaveFailed() { return run_->SaveFailed(); }
    // Whether the parent window named on the command line was not there; the run cannot start.
    bool ParentMissing() const { return parentMissing_; }
    // Whether the run plays in a host's window smaller than the monitor it stands on: a settings
    // dialog's preview, which plays but is no part of the day, so its close saves nothing.
    bool Preview() const { return run_->Preview(); }

    // For inspection by the program's tests and tools.
    const EngineState& Engine() const { return run_->Engine(); }
    // The big-hit list panel, shown instead of ending the run when the checklist setting is on.
    HitListPanel* Panel1() const { return panel1_; }
    Infpanel* InfoPanel() const { return infpanel_; }
    // What the window shows under its child controls, before any scaling: the layout's area,
    // black, with the display where it was last drawn.
    QImage Surface() const;
    int ScreenWidth() const { return run_->ScreenWidth(); }
    int ScreenHeight() const { return run_->ScreenHeight(); }
    bool Initialised() const { return run_->Initialised(); }
    bool Closed() const { return run_->Closed(); }
    const SaverSounds& Sounds() const { return run_->Sounds(); }
    // Where the picture of the layout stands in the window (scaled when the window is smaller
    // than the display).
    QRect FittedRect() const;

  signals:
    // The close has saved and released; the process may end.
    void Finished();

  protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;  // FormCloseQuery
    void showEvent(QShowEvent* event) override;
    // On the Wayland presenter's path the window itself is never shown: its surfaces are.
    void setVisible(bool visible) override;
    // The window shows no focus, so a change of focus repaints nothing (Qt's own would repaint
    // the whole window).
    void focusInEvent(QFocusEvent*) override {}
    void focusOutEvent(QFocusEvent*) override {}
    bool event(QEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

  private:
    // What the run tells the window.
    void RunTick(SaverTick tick) override;
    void SetUpDisplay(const ReelTheme* theme, ReelStrip& strip) override;
    DisplayPresenter& Presenter() override;
    ScreenSize WindowSize() const override;
    void SetUpListPanel(const ListPanelSetUp& setUp) override;
    void AddListLine(const std::string& line) override;
    void ShowListPanel(bool shown) override;
    void ShowInfoPanel(const InfoPanelDigits& digits, bool shown) override;
    int ShowCursor(bool show) override;
    std::unique_ptr<SoundPlayer> MakeSoundPlayer() override;
    void ShowError(const std::string& text, SaverErrorTo to) override;
    void HideMonitorCovers() override;
    void CloseWindow() override;

    // Places the window: full screen, or inside the parent window. Gives the size of the window
    // when it is known here (a parent's or the root window's), an empty size otherwise.
    QSize PlaceWindow();
    bool Scaled() const;
    QSize LayoutSize() const { return {run_->ScreenWidth(), run_->ScreenHeight()}; }
    void BuildChildren();
    // Repaints the window pixels that show `area` of the layout.
    void UpdateLayoutArea(const PictureRect& area);
    // Makes the X11 presenter, where there is one, with the window's native window: before the
    // child controls, which then become native windows above the presenter's.
    void MakePresenter();
    // Hands the reel strip, once set up, to the presenter to draw the reels from; where the X
    // server cannot keep it, drops the presenter and repaints through Qt.
    void HandStripToPresenter(const ReelStrip& strip);
    // The presenter's window is there while the picture is not scaled (Qt paints a scaled one
    // whole) and once Qt has this window on the screen.
    void ShowPresenterWindow();
    // Paints `region` of the layout's picture: black, and the display where it was last drawn.
    // `offset` is where the layout's top-left corner stands on the painter.
    void PaintPicture(QPainter& painter, const QRegion& region, QPoint offset) const;
    // Makes the full-screen window the active window, so the keyboard and the panel's accelerators
    // reach it also where no window manager hands out the focus.
    void TakeKeyboard();
    void ApplyCursor();
    void ReportError(const QString& text);
    LocalDateTime Now() const;

    ProcessRecords& records_;
    SaverOptions options_;

    // The session's date form, taken once: the stored day and the close's merge are written in it.
    LocaleShortDateForm dateForm_;
    SaverRunDataFiles files_{dateForm_};
    // Made once the window is complete, at the end of the constructor.
    std::optional<SaverRun> run_;
    SoundPlayerMaker makePlayer_;
    // Where the display is drawn through Qt: a repaint of the window pixels that show an update
    // (the whole picture while it is scaled). The paint draws the run's display where it stands,
    // and black everywhere else under the child controls: no picture of the whole window is kept.
    class RepaintPresenter : public DisplayPresenter {
      public:
        explicit RepaintPresenter(TSSaver& window) : window_(window) {}
        void Present(const ReelDisplay& display, const DisplayUpdate& update) override;
        void FillBlack(const PictureRect& area) override;

      private:
        TSSaver& window_;
    };
    RepaintPresenter repaint_{*this};
    // On X11 the display goes straight to the screen, in a window of its own under the child
    // controls (see X11DisplayPresenter), while the picture is not scaled; elsewhere through a
    // repaint.
    std::unique_ptr<X11DisplayPresenter> presenter_;
    // The layout's picture, made anew for each paint of a scaled window.
    PixelBuffer scaledFrame_;

    // The big-hit list panel (Panel1), a child of the window, and the counters' strip (Infpanel),
    // a child of the window too unless the picture is scaled (see offstage_).
    HitListPanel* panel1_ = nullptr;
    Infpanel* infpanel_ = nullptr;
    // Timer0: the one-shot start-up tick. Timer1: the 20 ms game tick. Never both running.
    QTimer timer0_;
    QTimer timer1_;

    std::unique_ptr<platform::ForeignWindowWatch> parentWatch_;
    bool parentMissing_ = false;
    // The parent window is smaller than the monitor it stands on (see SaverRunSetup).
    bool smallerThanItsMonitor_ = false;
    // Holds the information panel, never shown, while the picture is scaled: the panel is then
    // drawn into the scaled picture instead of standing unscaled over it.
    QWidget* offstage_ = nullptr;
    // Full screen: the other monitors, black while the saver runs.
    bool fullScreen_ = false;
    std::vector<std::unique_ptr<MonitorCover>> covers_;
    // Full screen on a Wayland compositor with the layer shell: the saver's own surfaces on every
    // output instead of this window and the covers (see WaylandSaverScreen).
    std::unique_ptr<WaylandSaverScreen> wayland_;
};

}  // namespace kugidama
