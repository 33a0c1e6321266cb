#include "windows/saver/saver_window.h"

#include <imm.h>
#include <windowsx.h>

#include <algorithm>
#include <chrono>
#include <cstdio>

#include "core/engine/random_generator.h"
#include "core/os/file_system.h"
#include "core/os/win32/environment_variable.h"
#include "core/records/process_records.h"
#include "core/records/program_error.h"
#include "core/records/reel_themes.h"
#include "core/saver/seed_text.h"
#include "windows/platform/dpi_scale.h"
#include "windows/platform/embedded_picture.h"
#include "windows/platform/error_box.h"
#include "windows/platform/pixel_bitmap.h"
#include "windows/platform/wide_text.h"
#include "windows/platform/window_class.h"
#include "windows/saver/hit_list_panel.h"
#include "windows/saver/info_panel_view.h"
#include "windows/saver/monitor_covers.h"

namespace kugidama::win {

namespace {

constexpr wchar_t kClassName[] = L"KugidamaSaver";
constexpr wchar_t kCaption[] = L"SSaver";

}  // namespace

SaverWindow::SaverWindow(HINSTANCE instance, ProcessRecords& records, std::int32_t previewParent)
    : instance_(instance), records_(records) {
    RegisterWindowClass(instance, kClassName, WindowProcedure,
                        {.black = true, .doubleClicks = true});

    // Window handles are 32-bit values on every Windows, also in a 64-bit process; the control
    // writes them as signed decimal numbers.
    const HWND parent = reinterpret_cast<HWND>(static_cast<std::intptr_t>(previewParent));
    if (previewParent != 0) {
        if (!IsWindow(parent)) {
            throw ProgramError("スクリーンセーバーを表示するウィンドウがありません");
        }
        // Inside the window the control gave: a plain child over its whole inside, not on top of
        // anything.
        RECT area{};
        GetClientRect(parent, &area);
        client_ = {area.right - area.left, area.bottom - area.top};
        window_ = CreateWindowExW(0, kClassName, kCaption, WS_CHILD | WS_CLIPCHILDREN, 0, 0,
                                  client_.width, client_.height, parent, nullptr, instance, this);
    } else {
        // The primary monitor; the others are covered black.
        client_ = {GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
        window_ =
            CreateWindowExW(WS_EX_TOPMOST, kClassName, kCaption, WS_POPUP | WS_CLIPCHILDREN, 0, 0,
                            client_.width, client_.height, nullptr, nullptr, instance, this);
        fullScreen_ = true;
    }
    if (window_ == nullptr) {
        throw ProgramError("スクリーンセーバーのウィンドウを作れません");
    }
    try {
        // Keys are the run's, never the input method's: a key ends the saver, it does not start
        // a composition.
        ImmAssociateContextEx(window_, nullptr, 0);
        // The display lays itself out on the window, or, in a window smaller than the display,
        // on an area of its shape that is scaled into it.
        gdi_.emplace(window_);
        scaledPresenter_.emplace(window_);
        if (fullScreen_) {
            TakeMonitorScale();
        }
        SaverRunSetup setup;
        // In the layout's units, which the monitor's scale makes squares of window pixels.
        setup.window = {client_.width / multiple_, client_.height / multiple_};
        // Anything but ASCII digits becomes bytes no number has.
        setup.seed = StartSeed(Utf8FromWide(platform::EnvironmentVariable(L"KUGIDAMA_SEED")),
                               std::chrono::system_clock::now(),
                               static_cast<std::uint32_t>(GetCurrentProcessId()));
        setup.frameLog = platform::EnvironmentVariable(L"KUGIDAMA_FRAME_LOG");
        setup.now = [] { return LocalNow(); };
        setup.dateForm = &dateForm_;
        run_.emplace(records_, static_cast<SaverRunView&>(*this), files_, std::move(setup));
        const bool scaled = run_->Scaled();
        infoPanel_ = std::make_unique<InfoPanelView>(instance, scaled ? nullptr : window_,
                                                     EmbeddedDigitStrips(instance));
        infoPanel_->SetMultiple(scaled ? 1 : multiple_);
        listPanel_ = std::make_unique<HitListPanel>(
            instance, window_,
            HitListPanel::Actions{[this] { run_->Button1Click(); },
                                  [this] { run_->Button2Click(); },
                                  [this](ListPanelFocus focus) { run_->ListPanelEnter(focus); }});
        if (fullScreen_) {
            CoverOtherMonitors();
        }
        run_->FormCreate();
    } catch (...) {
        // The window must not call into a half-made object, nor end the loop of the error box
        // that tells why.
        SetWindowLongPtrW(window_, GWLP_USERDATA, 0);
        DestroyWindow(window_);
        window_ = nullptr;
        throw;
    }
}

SaverWindow::~SaverWindow() {
    covers_.reset();
    if (window_ != nullptr) {
        SetWindowLongPtrW(window_, GWLP_USERDATA, 0);
        DestroyWindow(window_);
    }
}

void SaverWindow::Show() {
    ShowWindow(window_, SW_SHOW);
    if (fullScreen_) {
        SetForegroundWindow(window_);
        SetFocus(window_);
        covers_->Show();
    }
    UpdateWindow(window_);
}

int SaverWindow::RunMessageLoop() {
    for (;;) {
        const bool ticking = timer_.Running() != SaverTick::kNone;
        HANDLE timer = timer_.Handle();
        // Sleeps until a tick is due or a message comes; MWMO_INPUTAVAILABLE also wakes for input
        // that an earlier look at the queue left there.
        const DWORD woke = MsgWaitForMultipleObjectsEx(ticking ? 1 : 0, &timer, INFINITE,
                                                       QS_ALLINPUT, MWMO_INPUTAVAILABLE);
        if (woke == WAIT_FAILED) {
            ShowErrorBox(window_,
                         "メッセージを待てません (エラー " + std::to_string(GetLastError()) + ")");
            return 1;
        }
        if (ticking && woke == WAIT_OBJECT_0) {
            ReportingErrors(window_, [this] { Tick(timer_.TakeTick()); });
        }
        MSG message;
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
            if (message.message == WM_QUIT) {
                return static_cast<int>(message.wParam);
            }
            // The list panel's keyboard: Tab between its buttons, their letters, Enter.
            if (listPanel_->IsPanelMessage(message)) {
                continue;
            }
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
    }
}

void SaverWindow::Tick(SaverTick tick) {
    if (tick == SaverTick::kStartUp) {
        run_->Timer0Timer();
    } else if (tick == SaverTick::kGame) {
        run_->Timer1Timer();
    }
}

LRESULT CALLBACK SaverWindow::WindowProcedure(HWND window, UINT message, WPARAM wParam,
                                              LPARAM lParam) {
    auto* self = WindowOwner<SaverWindow>(window, message, lParam);
    if (self == nullptr || self->window_ != window || !self->run_) {
        if (message == WM_SYSCOMMAND && (wParam & 0xFFF0) == SC_SCREENSAVE) {
            return 1;
        }
        return DefWindowProcW(window, message, wParam, lParam);
    }
    // An exception must not run out of a window procedure into the system's code.
    LRESULT result = 0;
    ReportingErrors(window, [&] { result = self->Handle(message, wParam, lParam); });
    return result;
}

LRESULT SaverWindow::Handle(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_ERASEBKGND:
            return 1;  // the paint covers every pixel, black where the display is not
        case WM_PAINT:
            Paint();
            return 0;
        case WM_MOUSEMOVE:
            run_->FormMouseMove(ToLayout(GET_X_LPARAM(lParam)), ToLayout(GET_Y_LPARAM(lParam)));
            return 0;
        case WM_LBUTTONDOWN:
            run_->LeftButtonDown();
            return 0;
        case WM_LBUTTONUP: {
            RECT area{};
            GetClientRect(window_, &area);
            run_->LeftButtonUp(PtInRect(&area, POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)}));
            return 0;
        }
        case WM_LBUTTONDBLCLK:
            run_->FormDblClick();
            return 0;
        case WM_KEYDOWN:
            // Every key press, a modifier key alone included, is the window's first.
            run_->FormKeyDown();
            return 0;
        case WM_SYSKEYDOWN:
            // Alt with a key: the run's too; Alt+F4 still closes, as for every window.
            run_->FormKeyDown();
            break;
        case WM_SYSCOMMAND:
            // No other screen saver is to start on top of this one.
            if ((wParam & 0xFFF0) == SC_SCREENSAVE) {
                return 1;
            }
            break;
        case WM_SIZE:
            client_ = {LOWORD(lParam), HIWORD(lParam)};
            if (run_->Scaled()) {
                InvalidateScaled();
            }
            break;
        case WM_ACTIVATEAPP:
            if (wParam == FALSE) {
                ActivationLost();
            }
            break;
        case WM_DISPLAYCHANGE:
        case WM_DPICHANGED:
            FollowScreenChange();
            return 0;
        case WM_CLOSE:
            // Asked from outside (Alt+F4, the system): the run closes as on the viewer's input.
            run_->FormCloseQuery();
            return 0;
        case WM_ENDSESSION:
            if (wParam != 0) {
                SaveWithoutClose();
            }
            return 0;
        case WM_DESTROY:
            // A child goes with its parent, without a close.
            SaveWithoutClose();
            window_ = nullptr;
            PostQuitMessage(0);
            return 0;
        default:
            break;
    }
    // The run may have closed the window while it handled the message.
    return window_ != nullptr ? DefWindowProcW(window_, message, wParam, lParam) : 0;
}

void SaverWindow::SaveWithoutClose() {
    run_->WindowDestroyed();
}

// -- What the run tells the window --

void SaverWindow::RunTick(SaverTick tick) {
    timer_.Run(tick);
}

void SaverWindow::SetUpDisplay(const ReelTheme* theme, ReelStrip& strip) {
    if (theme != nullptr) {
        try {
            const PixelBuffer pixels = EmbeddedPixels(instance_, theme->stripPicture);
            strip.CopyFrom(pixels.data(), pixels.width(), pixels.height(),
                           static_cast<std::size_t>(pixels.width()));
        } catch (const ProgramError& error) {
            // The reels stay black; the saver runs all the same.
            ReportError(error.what());
        }
    }
    if (theme != nullptr) {
        try {
            listPanel_->SetEmblem(theme);
        } catch (const ProgramError& error) {
            ReportError(error.what());
        }
    }
    if (run_->Scaled()) {
        InvalidateScaled();
    }
}

DisplayPresenter& SaverWindow::Presenter() {
    if (run_->Scaled()) {
        return *scaledPresenter_;
    }
    return *gdi_;
}

ScreenSize SaverWindow::WindowSize() const {
    return {client_.width, client_.height};
}

ScreenSize SaverWindow::ListPanelSize() const {
    // The panel grows with the DPI, the layout's units in whole multiples: in those units the
    // panel covers what it covers on the window, a part of a unit as a whole one.
    const SIZE size = listPanel_->Size();
    if (run_->Scaled()) {
        return {size.cx, size.cy};
    }
    return {(size.cx + multiple_ - 1) / multiple_, (size.cy + multiple_ - 1) / multiple_};
}

void SaverWindow::ShowInfoPanel(const InfoPanelDigits& digits, bool shown) {
    if (infoPanel_->Show(digits, shown) && run_->Scaled()) {
        InvalidateScaled();
    }
}

int SaverWindow::ShowCursor(bool show) {
    return ::ShowCursor(show ? TRUE : FALSE);
}

void SaverWindow::ShowError(const std::string& text, SaverErrorTo to) {
    if (to == SaverErrorTo::kLog) {
        // Nobody may be left to answer a box: the error log and the debugger's.
        std::fprintf(stderr, "kugidama: %s\n", text.c_str());
        std::fflush(stderr);
        OutputDebugStringW((L"kugidama: " + WideFromUtf8(text) + L"\n").c_str());
        return;
    }
    ShowErrorBox(window_ != nullptr && IsWindow(window_) ? window_ : nullptr, text);
}

void SaverWindow::ReportError(const std::string& text) {
    ShowError(text, run_ && run_->Ending() ? SaverErrorTo::kLog : SaverErrorTo::kViewer);
}

void SaverWindow::HideMonitorCovers() {
    if (covers_) {
        covers_->Hide();
    }
}

void SaverWindow::CloseWindow() {
    if (window_ != nullptr) {
        DestroyWindow(window_);
    }
}

// -- The list panel and the sounds --

void SaverWindow::SetUpListPanel(const ListPanelSetUp& setUp) {
    ListPanelSetUp onWindow = setUp;
    if (!run_->Scaled()) {
        onWindow.topLeft = {setUp.topLeft.left * multiple_, setUp.topLeft.top * multiple_};
    }
    listPanel_->SetUp(onWindow);
}

void SaverWindow::AddListLine(const std::string& line) {
    listPanel_->AddLine(line);
}

void SaverWindow::ShowListPanel(bool shown) {
    listPanel_->Show(shown);
}

std::unique_ptr<SoundPlayer> SaverWindow::MakeSoundPlayer() {
    return std::make_unique<MciSoundPlayer>();
}

// -- The monitor: its scale, its changes, the other programs --

void SaverWindow::TakeMonitorScale() {
    dpi_ = WindowDpi(window_);
    // Never so large that the display would not fit the screen whole.
    multiple_ = std::max(1, std::min({PictureMultiple(dpi_), client_.width / kDisplayWidth,
                                      client_.height / kDisplayHeight}));
    // A screen smaller than the display has a scaled layout and a multiple of 1.
    gdi_->SetMultiple(multiple_);
    if (infoPanel_) {
        infoPanel_->SetMultiple(multiple_);
    }
}

int SaverWindow::ToLayout(int windowPixels) const {
    return windowPixels >= 0 && !run_->Scaled() ? windowPixels / multiple_ : windowPixels;
}

void SaverWindow::CoverOtherMonitors() {
    covers_.reset();
    covers_ = std::make_unique<MonitorCovers>(
        instance_, window_,
        CoverInput{
            [this](int monitor, int x, int y) { run_->OtherMonitorMouseMove(monitor, x, y); },
            [this] { run_->LeftButtonDown(); }, [this] { run_->LeftButtonUp(true); },
            [this] { run_->FormDblClick(); }, [this] { run_->FormKeyDown(); }});
}

void SaverWindow::FollowScreenChange() {
    if (!fullScreen_ || run_->Closed()) {
        return;
    }
    // The primary monitor is the one whose top-left corner is the screen's origin.
    client_ = {GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    SetWindowPos(window_, HWND_TOPMOST, 0, 0, client_.width, client_.height, SWP_NOACTIVATE);
    TakeMonitorScale();
    listPanel_->SetDpi(dpi_);
    CoverOtherMonitors();
    if (IsWindowVisible(window_)) {
        covers_->Show();
    }
    run_->ChangeScreen({client_.width / multiple_, client_.height / multiple_});
    InvalidateRect(window_, nullptr, FALSE);
}

void SaverWindow::ActivationLost() {
    // A box of the saver's own, owned by the window, disables it while it is open; the viewer is
    // reading it.
    if (!fullScreen_ || !IsWindowEnabled(window_)) {
        return;
    }
    run_->ActivationLost();
}

// -- Painting --

void SaverWindow::Paint() {
    PAINTSTRUCT paint;
    const HDC dc = BeginPaint(window_, &paint);
    if (run_->Scaled()) {
        PaintScaled(dc);
    } else {
        // Black but where the display stands, which goes on top from what is kept.
        const ReelDisplay& display = run_->Display();
        const int saved = SaveDC(dc);
        if (const auto shown = gdi_->ShownOnWindow(display)) {
            ExcludeClipRect(dc, shown->left, shown->top, shown->right, shown->bottom);
        }
        FillRect(dc, &paint.rcPaint, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
        RestoreDC(dc, saved);
        gdi_->Paint(dc, display);
    }
    EndPaint(window_, &paint);
}

void SaverWindow::InvalidateScaled() {
    if (window_ != nullptr) {
        InvalidateRect(window_, nullptr, FALSE);
    }
}

void SaverWindow::PaintScaled(HDC dc) {
    const PictureSize layout{run_->ScreenWidth(), run_->ScreenHeight()};
    ComposeLayoutPicture(run_->Display(), layout, scaledFrame_);
    if (infoPanel_->Shown()) {
        CopyPicture(infoPanel_->Picture(), scaledFrame_, infoPanel_->Left(), 0);
    }
    const PictureRect fitted = FitInWindow(layout, client_);
    const int saved = SaveDC(dc);
    ExcludeClipRect(dc, fitted.left, fitted.top, fitted.left + fitted.width,
                    fitted.top + fitted.height);
    const RECT whole{0, 0, client_.width, client_.height};
    FillRect(dc, &whole, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    RestoreDC(dc, saved);
    // Averages the pixels each window pixel covers, which keeps the reels' edges sharp without
    // the flicker of dropped rows.
    SetStretchBltMode(dc, HALFTONE);
    SetBrushOrgEx(dc, 0, 0, nullptr);
    const BITMAPINFO info = TopDownBitmapInfo(scaledFrame_.width(), scaledFrame_.height());
    StretchDIBits(dc, fitted.left, fitted.top, fitted.width, fitted.height, 0, 0,
                  scaledFrame_.width(), scaledFrame_.height(), scaledFrame_.data(), &info,
                  DIB_RGB_COLORS, SRCCOPY);
}

}  // namespace kugidama::win
