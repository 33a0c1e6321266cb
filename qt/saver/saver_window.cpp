#include "qt/saver/saver_window.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QThread>
#include <QWindow>
#include <chrono>
#include <string_view>

#include "art/art_pictures.h"
#include "core/display/reel_compositor.h"
#include "core/engine/display_drift.h"
#include "core/engine/random_generator.h"
#include "core/records/process_records.h"
#include "core/records/program_error.h"
#include "core/records/reel_themes.h"
#include "core/saver/seed_text.h"
#include "core/storage/data_files.h"
#include "core/storage/hit_history.h"
#include "qt/display/info_panel.h"
#include "qt/display/pixel_buffer_image.h"
#include "qt/platform/cursor_count.h"
#include "qt/platform/error_box.h"
#include "qt/platform/filesystem_path.h"
#include "qt/platform/foreign_window.h"
#include "qt/platform/screen_metrics.h"
#include "qt/platform/server_filled_window.h"
#include "qt/saver/display_fit.h"
#include "qt/saver/hit_line_text.h"
#include "qt/saver/hit_list_panel.h"
#include "qt/saver/monitor_cover.h"
#include "qt/saver/wave_player_loader.h"
#include "qt/saver/x11_display_presenter.h"
#include "qt/shell/locale_date_form.h"
#ifdef KUGIDAMA_HAVE_WAYLAND
#include "qt/wayland/wayland_saver_screen.h"
#endif

namespace kugidama {

namespace {

constexpr int kTickMilliseconds = 20;

std::uint32_t SeedOf(const SaverOptions& options) {
    if (options.seed) {
        return *options.seed;
    }
    // Latin-1 keeps one character per digit, and whatever it cannot hold turns into '?', which no
    // number has.
    const QByteArray latin = qEnvironmentVariable("KUGIDAMA_SEED").toLatin1();
    return StartSeed(std::string_view(latin.constData(), static_cast<std::size_t>(latin.size())),
                     std::chrono::system_clock::now(),
                     static_cast<std::uint32_t>(QCoreApplication::applicationPid()));
}

}  // namespace

void TSSaver::RepaintPresenter::Present(const ReelDisplay&, const DisplayUpdate& update) {
    // The repaint paints the picture anew there: the display at its new place, black where it
    // stood before.
    window_.UpdateLayoutArea(update.DrawnArea());
    for (int i = 0; i < update.uncoveredCount; ++i) {
        window_.UpdateLayoutArea(update.uncovered[static_cast<std::size_t>(i)]);
    }
}

void TSSaver::RepaintPresenter::FillBlack(const PictureRect& area) {
    window_.UpdateLayoutArea(area);
}

TSSaver::TSSaver(ProcessRecords& records, SaverOptions options)
    : QWidget(nullptr),
      records_(records),
      options_(std::move(options)),
      makePlayer_(options_.makePlayer ? options_.makePlayer : [] { return MakeWavePlayer(); }) {
    setWindowTitle(QStringLiteral("SSaver"));
    // The window paints every pixel itself from its own picture, so Qt never has to clear it.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAttribute(Qt::WA_NoSystemBackground);
    QPalette black = palette();
    black.setColor(QPalette::Window, Qt::black);
    black.setColor(QPalette::WindowText, Qt::white);
    setPalette(black);
    setFont(PanelFont());
    // Movement events without a button are what ends the saver.
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);

    const QSize placed = PlaceWindow();
    QSize window = options_.screenSize;
    if (!window.isValid()) {
        window = placed.isValid() ? placed : platform::ScreenSize();
    }
    SaverRunSetup setup;
    setup.window = {window.width(), window.height()};
    setup.seed = SeedOf(options_);
    setup.frameLog = platform::PathFromQString(options_.frameLogPath.isEmpty()
                                                   ? qEnvironmentVariable("KUGIDAMA_FRAME_LOG")
                                                   : options_.frameLogPath);
    setup.hostOwnsInput = records_.hostMode;
    setup.smallerThanItsMonitor = smallerThanItsMonitor_;
    setup.now = [this] { return Now(); };
    setup.dateForm = &dateForm_;
    setup.dayRead = options_.dayRead;
    run_.emplace(records_, static_cast<SaverRunView&>(*this), files_, std::move(setup));
    MakePresenter();
    if (run_->Scaled()) {
        offstage_ = new QWidget(this);
        offstage_->hide();
    }
    BuildChildren();
    setAttribute(Qt::WA_InputMethodEnabled, false);

    timer0_.setInterval(kTickMilliseconds);
    timer0_.setTimerType(Qt::PreciseTimer);
    connect(&timer0_, &QTimer::timeout, this, &TSSaver::Timer0Timer);
    timer1_.setInterval(kTickMilliseconds);
    timer1_.setTimerType(Qt::PreciseTimer);
    connect(&timer1_, &QTimer::timeout, this, &TSSaver::Timer1Timer);

    run_->FormCreate();
}

TSSaver::~TSSaver() = default;

QSize TSSaver::PlaceWindow() {
    if (records_.hostMode && records_.hostWindow == 0) {
        // On the root window: over the whole of it, in a window no window manager handles, that
        // takes no input and no focus.
        setWindowFlags(Qt::FramelessWindowHint | Qt::BypassWindowManagerHint |
                       Qt::WindowTransparentForInput | Qt::WindowDoesNotAcceptFocus);
        const QScreen* primary = QGuiApplication::primaryScreen();
        const QRect desktop = primary ? primary->virtualGeometry() : QRect();
        if (desktop.isValid()) {
            setGeometry(desktop);
        }
        return desktop.size();
    }
    const WId parentId = records_.hostMode
                             ? static_cast<WId>(records_.hostWindow)
                             : static_cast<WId>(static_cast<std::uint32_t>(records_.previewParent));
    if (parentId != 0) {
        // Inside the window the screen-saver control or the host gave: a plain child, not on top
        // of anything. A host's window keeps the host's input: pointer and keys pass through.
        Qt::WindowFlags flags = Qt::FramelessWindowHint;
        if (records_.hostMode) {
            flags |= Qt::WindowTransparentForInput | Qt::WindowDoesNotAcceptFocus;
        }
        setWindowFlags(flags);
        parentWatch_ = std::make_unique<platform::ForeignWindowWatch>(
            parentId, [this](QSize size) { setGeometry(QRect(QPoint(0, 0), size)); },
            [this] { EndRun(); });
        if (!parentWatch_->Exists()) {
            parentMissing_ = true;
            return {};
        }
        QWindow* parentWindow = QWindow::fromWinId(parentId);
        if (parentWindow != nullptr) {
            winId();  // the native window must exist before it can be given a parent
            windowHandle()->setParent(parentWindow);
        }
        // Maximised inside the parent: it covers the parent's whole inside.
        const QSize parentSize = parentWatch_->Size();
        if (!parentSize.isEmpty()) {
            setGeometry(QRect(QPoint(0, 0), parentSize));
        }
        smallerThanItsMonitor_ =
            platform::SmallerThanItsMonitor(QRect(parentWatch_->ScreenPosition(), parentSize));
        return parentSize;
    }
#ifdef KUGIDAMA_HAVE_WAYLAND
    // In a Wayland session the compositor's overlay layer, whatever platform Qt runs on: under
    // XWayland a window cannot reach every output.
    if (!options_.screenSize.isValid()) {
        WaylandSaverScreen::CoverInput cover;
        cover.moved = [this](int monitor, QPoint at) {
            OtherMonitorMouseMove(monitor, at.x(), at.y());
        };
        cover.pressed = [this] { LeftButtonDown(); };
        cover.released = [this] { LeftButtonUp(true); };
        cover.doubleClicked = [this] { FormDblClick(); };
        wayland_ = WaylandSaverScreen::Create(*this, std::move(cover), [this] { EndRun(); });
        if (wayland_) {
            resize(wayland_->LayoutSize());
            return wayland_->LayoutSize();
        }
    }
#endif
    setWindowFlags(Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    if (const QScreen* primary = QGuiApplication::primaryScreen()) {
        setGeometry(primary->geometry());
    }
    setWindowState(Qt::WindowFullScreen);
    fullScreen_ = true;
    return {};
}

void TSSaver::BuildChildren() {
    panel1_ = new HitListPanel(this);
    // Above the presenter's window, only as windows of their own (see X11DisplayPresenter).
    if (presenter_) {
        panel1_->setAttribute(Qt::WA_NativeWindow);
    }
    connect(panel1_->Button1, &QPushButton::clicked, this, &TSSaver::Button1Click);
    connect(panel1_->Button2, &QPushButton::clicked, this, &TSSaver::Button2Click);
    panel1_->onEnter = [this](ListPanelFocus focus) { run_->ListPanelEnter(focus); };
    infpanel_ = new Infpanel(run_->ScreenWidth(), offstage_ ? offstage_ : this);
    if (presenter_ && !offstage_) {
        infpanel_->setAttribute(Qt::WA_NativeWindow);
    }
    // Clicks and moves over a child control belong to it and must not end the saver.
    panel1_->setAttribute(Qt::WA_NoMousePropagation);
    infpanel_->setAttribute(Qt::WA_NoMousePropagation);
}

void TSSaver::Timer0Timer() {
    run_->Timer0Timer();
}

void TSSaver::RunTick(SaverTick tick) {
    if (tick != SaverTick::kStartUp) {
        timer0_.stop();
    }
    if (tick != SaverTick::kGame) {
        timer1_.stop();
    }
    if (tick == SaverTick::kStartUp) {
        timer0_.start();
    } else if (tick == SaverTick::kGame) {
        timer1_.start();
    }
}

void TSSaver::SetUpDisplay(const ReelTheme* theme, ReelStrip& strip) {
    if (theme != nullptr) {
        SetUpReelStrip(strip, theme->number);
        panel1_->Image0->setPixmap(QPixmap::fromImage(EmblemPicture(theme->number)));
    }
    HandStripToPresenter(strip);
}

void TSSaver::HandStripToPresenter(const ReelStrip& strip) {
    if (presenter_ && !presenter_->UploadReelStrip(strip)) {
        // The X server has no room for the strip: the window paints through Qt from now on.
        presenter_.reset();
        update();
    }
}

void TSSaver::Timer1Timer() {
    run_->Timer1Timer();
}

DisplayPresenter& TSSaver::Presenter() {
#ifdef KUGIDAMA_HAVE_WAYLAND
    if (wayland_) {
        return *wayland_;
    }
#endif
    if (presenter_ && !Scaled()) {
        return *presenter_;
    }
    return repaint_;
}

void TSSaver::UpdateLayoutArea(const PictureRect& area) {
    if (offstage_) {
        update();  // a small window: the whole scaled picture, information panel included
    } else {
        update(LayoutToWindow(QRect(area.left, area.top, area.width, area.height), LayoutSize(),
                              FittedRect()));
    }
}

void TSSaver::MakePresenter() {
    if (wayland_ || parentMissing_) {
        return;  // the display goes to the compositor's surfaces, or nowhere
    }
    presenter_ = X11DisplayPresenter::Create(*this, [this] {
        if (presenter_ && !Scaled()) {
            run_->RedrawDisplay();  // the server has filled what came into view black
        }
    });
    if (presenter_) {
        presenter_->Place(size(), FittedRect().topLeft());
    }
}

void TSSaver::ShowPresenterWindow() {
    if (presenter_) {
        presenter_->SetShown(!Scaled() && testAttribute(Qt::WA_Mapped));
    }
}

ScreenSize TSSaver::WindowSize() const {
    return {width(), height()};
}

void TSSaver::SetUpListPanel(const ListPanelSetUp& setUp) {
    panel1_->move(setUp.topLeft.left, setUp.topLeft.top);
    panel1_->Label1->setText(QString::fromStdString(setUp.machineType));
    panel1_->Label2->setText(QString::fromStdString(setUp.startTime));
}

void TSSaver::AddListLine(const std::string& line) {
    panel1_->AddLine(DecodeHitLine(line));
}

void TSSaver::ShowInfoPanel(const InfoPanelDigits& digits, bool shown) {
    infpanel_->Show(digits);
    if (infpanel_->isVisibleTo(infpanel_->parentWidget()) != shown) {
        infpanel_->setVisible(shown);
    }
    if (offstage_) {
        update();  // drawn into the scaled picture
    }
#ifdef KUGIDAMA_HAVE_WAYLAND
    if (wayland_) {
        wayland_->ShowWidget(infpanel_, shown);
    }
#endif
}

std::unique_ptr<SoundPlayer> TSSaver::MakeSoundPlayer() {
    return makePlayer_();
}

void TSSaver::setVisible(bool visible) {
    if (wayland_ && visible) {
        return;
    }
    QWidget::setVisible(visible);
}

void TSSaver::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Before the window first appears: the X server fills it black, Qt paints none of it, and
    // the display's window comes once it is there (the child controls paint themselves, in
    // windows of their own).
    if (presenter_) {
        platform::FillExposedBlackByServer(*this, [this] {
            ShowPresenterWindow();
            return !Scaled();  // a scaled picture is painted whole through Qt
        });
    }
    TakeKeyboard();
    if (!fullScreen_ || !covers_.empty() || Closed()) {
        return;
    }
    // The display plays on the primary monitor; the others go black.
    const QScreen* own = QGuiApplication::primaryScreen();
    for (QScreen* screen : QGuiApplication::screens()) {
        if (screen != own) {
            const int monitor = static_cast<int>(covers_.size()) + 1;
            covers_.push_back(std::make_unique<MonitorCover>(screen, monitor, *this));
            covers_.back()->show();
        }
    }
}

void TSSaver::closeEvent(QCloseEvent* event) {
    // Asked from outside (a window manager, a test): the run closes as on the viewer's input.
    run_->FormCloseQuery();
    event->accept();
}

void TSSaver::HideMonitorCovers() {
    for (const auto& cover : covers_) {
        cover->hide();
    }
#ifdef KUGIDAMA_HAVE_WAYLAND
    // The desktop comes back at once, before the day is saved.
    if (wayland_) {
        wayland_->Withdraw();
    }
#endif
}

void TSSaver::CloseWindow() {
    hide();
    emit Finished();
}

void TSSaver::OtherMonitorMouseMove(int monitor, int x, int y) {
    run_->OtherMonitorMouseMove(monitor, x, y);
}

void TSSaver::LeftButtonDown() {
    run_->LeftButtonDown();
}

void TSSaver::LeftButtonUp(bool overIt) {
    run_->LeftButtonUp(overIt);
}

void TSSaver::EndRun() {
    run_->EndRun();
}

SaverRun::EndingSave TSSaver::SaveBeforeProcessEnds() {
    if (QThread::currentThread() == thread()) {
        // An exit() on the UI thread: the run as it stands now, its frame log with it, and the
        // errors to stderr as at a close on a termination request.
        run_->SaveAtProcessExit();
    }
    return run_->SaveBeforeProcessEnds();
}

void TSSaver::FormMouseMove(int x, int y) {
    run_->FormMouseMove(x, y);
}

void TSSaver::FormClick() {
    run_->FormClick();
}

void TSSaver::FormDblClick() {
    run_->FormDblClick();
}

bool TSSaver::FormKeyDown() {
    return run_->FormKeyDown();
}

void TSSaver::Button1Click() {
    run_->Button1Click();
}

void TSSaver::Button2Click() {
    run_->Button2Click();
}

void TSSaver::ShowListPanel(bool shown) {
    if (shown) {
        // While the panel is open the keyboard belongs to its controls: neither a click on the
        // black around it nor Tab may hand the focus back to the window, which ignores every key
        // then.
        setFocusPolicy(Qt::NoFocus);
        panel1_->show();
        panel1_->raise();
        TakeKeyboard();
        panel1_->Button1->setFocus();
#ifdef KUGIDAMA_HAVE_WAYLAND
        if (wayland_) {
            wayland_->ShowWidget(panel1_, true);
        }
#endif
        return;
    }
    panel1_->hide();
    // Keys go to the window again, not to a hidden button.
    setFocusPolicy(Qt::StrongFocus);
    setFocus();
#ifdef KUGIDAMA_HAVE_WAYLAND
    if (wayland_) {
        wayland_->ShowWidget(panel1_, false);
    }
#endif
}

int TSSaver::ShowCursor(bool show) {
    const int count = platform::ShowCursor(show);
    ApplyCursor();
    return count;
}

void TSSaver::TakeKeyboard() {
    // Inside another program's window, or over the root window for a host, the keyboard stays
    // the other program's to give.
    if (fullScreen_ && !isActiveWindow()) {
        activateWindow();
    }
}

void TSSaver::ApplyCursor() {
#ifdef KUGIDAMA_HAVE_WAYLAND
    if (wayland_) {
        wayland_->ShowPointer(platform::CursorVisible());
        return;
    }
#endif
    if (platform::CursorVisible()) {
        unsetCursor();
    } else {
        setCursor(Qt::BlankCursor);
    }
}

void TSSaver::ShowError(const std::string& text, SaverErrorTo to) {
    const QString shown = QString::fromStdString(text);
    if (to == SaverErrorTo::kLog) {
        platform::WriteErrorLine(shown);
    } else if (options_.reportError) {
        options_.reportError(shown);
    } else {
#ifdef KUGIDAMA_HAVE_WAYLAND
        // The box is an ordinary window, which nothing shows above the saver's overlay layer.
        if (wayland_) {
            wayland_->Withdraw();
            platform::ShowErrorBox(shown, nullptr);
            if (!Closed()) {
                wayland_->Restore();
            }
            return;
        }
#endif
        platform::ShowErrorBox(shown, this);
    }
}

void TSSaver::ReportError(const QString& text) {
    ShowError(text.toStdString(), run_->Ending() ? SaverErrorTo::kLog : SaverErrorTo::kViewer);
}

LocalDateTime TSSaver::Now() const {
    return LocalDateTimeOf(options_.now ? options_.now() : QDateTime::currentDateTime());
}

QRect TSSaver::FittedRect() const {
    return FitInWindow(LayoutSize(), size());
}

bool TSSaver::Scaled() const {
    return offstage_ != nullptr || FittedRect().size() != LayoutSize();
}

QImage TSSaver::Surface() const {
    QImage picture(LayoutSize(), QImage::Format_RGB32);
    QPainter painter(&picture);
    PaintPicture(painter, picture.rect(), QPoint());
    return picture;
}

void TSSaver::PaintPicture(QPainter& painter, const QRegion& region, QPoint offset) const {
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    for (const QRect& rect : region) {
        painter.fillRect(rect, Qt::black);
    }
    const ReelDisplay& display = run_->Display();
    const std::optional<PictureRect> area = display.ShownArea();
    if (!area || !display.Ready()) {
        return;
    }
    const QRect shown = QRect(area->left, area->top, area->width, area->height).translated(offset);
    if (region.intersects(shown)) {
        painter.setClipRegion(region);
        painter.drawImage(shown.topLeft(), ImageView(display.Picture()));
        painter.setClipping(false);
    }
}

void TSSaver::paintEvent(QPaintEvent* event) {
    // On the presenter's path the presenter's window covers all of this one: nothing painted here
    // would show.
    if (presenter_ && !Scaled()) {
        return;
    }
    QPainter painter(this);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    const QRect fitted = FittedRect();
    if (Scaled()) {
        // Whatever the picture leaves of the window is black.
        for (const QRect& rect : event->region().subtracted(fitted)) {
            painter.fillRect(rect, Qt::black);
        }
        // Smaller than the layout: the whole picture, the information panel drawn into it,
        // scaled down by averaging the pixels each window pixel covers, which keeps the reels'
        // edges sharp without the flicker of dropped rows.
        const QSize layout = LayoutSize();
        ComposeLayoutPicture(run_->Display(), {layout.width(), layout.height()}, scaledFrame_);
        QImage frame(reinterpret_cast<uchar*>(scaledFrame_.data()), layout.width(), layout.height(),
                     static_cast<qsizetype>(scaledFrame_.bytesPerLine()), QImage::Format_RGB32);
        if (offstage_ && infpanel_->isVisibleTo(offstage_)) {
            infpanel_->render(&frame, infpanel_->pos());
        }
        painter.drawImage(fitted.topLeft(), frame.scaled(fitted.size(), Qt::IgnoreAspectRatio,
                                                         Qt::SmoothTransformation));
        return;
    }
    PaintPicture(painter, event->region(), fitted.topLeft());
}

void TSSaver::resizeEvent(QResizeEvent* event) {
    // The layout stays as it was made; a host that resizes its window gets the picture fitted
    // anew: by the presenter's window, which the server blackens as it takes the new size, or by
    // a repaint of all of it.
    QWidget::resizeEvent(event);
    if (presenter_) {
        presenter_->Place(size(), FittedRect().topLeft());
        ShowPresenterWindow();
    }
    if (!presenter_ || Scaled()) {
        update();
    }
}

bool TSSaver::event(QEvent* event) {
    // Key preview: every key press, modifier keys alone and Tab included, is the window's first.
    if (event->type() == QEvent::KeyPress && run_->FormKeyDown()) {
        return true;
    }
    return QWidget::event(event);
}

void TSSaver::mouseMoveEvent(QMouseEvent* event) {
    const QPoint pos = event->position().toPoint();
    FormMouseMove(pos.x(), pos.y());
}

void TSSaver::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        run_->LeftButtonDown();
    }
}

void TSSaver::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        run_->LeftButtonUp(rect().contains(event->position().toPoint()));
    }
}

void TSSaver::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        run_->FormDblClick();
    }
}

}  // namespace kugidama
