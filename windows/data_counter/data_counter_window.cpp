/*
 * Shows the data counter's picture in a window and keeps it in step with the data folder. Reading
 * the files and composing the picture needs no window and already happens in the constructor, so a
 * caller can take the picture and the problem text alone. Show adds the window, its size and a
 * timer; each timer message compares the file stamps and the day with those kept from the last
 * read, and only a difference leads to a new read and a repaint. COM must be up before the object
 * is made, because the constructor loads the embedded pictures.
 */
#include "windows/data_counter/data_counter_window.h"

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <utility>

#include "core/os/file_system.h"
#include "core/records/program_error.h"
#include "core/storage/data_counter_files.h"
#include "windows/platform/dpi_scale.h"
#include "windows/platform/embedded_picture.h"
#include "windows/platform/error_box.h"
#include "windows/platform/pixel_bitmap.h"
#include "windows/platform/wide_text.h"
#include "windows/platform/window_class.h"

namespace kugidama::win {

namespace {

constexpr wchar_t kWindowClass[] = L"KugidamaDataCounter";
constexpr UINT_PTR kFollowTimer = 1;
// Often enough that a save shows within a second, rarely enough to cost nothing: three stamps.
constexpr UINT kFollowIntervalMs = 500;
// No sizing border and no maximize box: the window's size comes from FitWindow alone, which needs
// this same style to work out the frame.
constexpr DWORD kStyle = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX;
// Room under the picture for what could not be read, at 96 DPI.
constexpr int kProblemsHeight = 64;

}  // namespace

DataCounterPictures EmbeddedDataCounterPictures(HINSTANCE instance) {
    DataCounterPictures pictures;
    pictures.digits.fever = EmbeddedPixels(instance, "digit_strip_red.png");
    pictures.digits.hamari = EmbeddedPixels(instance, "digit_strip_green.png");
    pictures.digits.all = EmbeddedPixels(instance, "digit_strip_yellow.png");
    pictures.labels = EmbeddedPixels(instance, "data_counter_labels.png");
    return pictures;
}

bool WriteBitmapFile(const PixelBuffer& picture, const std::filesystem::path& path) {
    const BITMAPINFO info = TopDownBitmapInfo(picture.width(), picture.height());
    const std::uint32_t pixelBytes = static_cast<std::uint32_t>(picture.bytesPerLine()) *
                                     static_cast<std::uint32_t>(picture.height());
    BITMAPFILEHEADER header{};
    header.bfType = 0x4D42;  // "BM"
    // The pixels follow the two headers directly, at byte 54 (14 + 40). That is why only bmiHeader
    // is written below: the colour entry in BITMAPINFO would push them out of place.
    header.bfOffBits = sizeof header + sizeof info.bmiHeader;
    header.bfSize = header.bfOffBits + pixelBytes;
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(&header), sizeof header);
    file.write(reinterpret_cast<const char*>(&info.bmiHeader), sizeof info.bmiHeader);
    file.write(reinterpret_cast<const char*>(picture.data()), pixelBytes);
    // Closed before the test, so that a failure in flushing the last bytes counts too. A file that
    // never opened also ends up false here.
    file.close();
    return static_cast<bool>(file);
}

DataCounterWindow::DataCounterWindow(HINSTANCE instance, std::filesystem::path folder,
                                     std::function<CalendarDate()> today)
    : instance_(instance),
      folder_(std::move(folder)),
      today_(std::move(today)),
      pictures_(EmbeddedDataCounterPictures(instance)) {
    ReadAndCompose();
}

DataCounterWindow::~DataCounterWindow() {
    // DestroyWindow sends WM_DESTROY into Handle before it returns, so this has to come while the
    // members still exist.
    if (window_ != nullptr) {
        DestroyWindow(window_);
    }
    if (font_ != nullptr) {
        DeleteObject(font_);
    }
}

void DataCounterWindow::ReadAndCompose() {
    // The stamps are taken before the files are read. A save that lands during the read then
    // differs from them and is picked up at the next look; taken afterwards, they could hide it.
    stamps_ = DataCounterStamps(folder_);
    shownDay_ = today_();
    const DataCounterRead read = ReadDataCounter(folder_, shownDay_, dateForm_);
    ComposeDataCounter(read.figures, pictures_, picture_);
    problems_.clear();
    for (const std::string& problem : read.problems) {
        problems_ += (problems_.empty() ? "" : "\n") + problem;
    }
}

int DataCounterWindow::Scale() const {
    // Whole device pixels per picture pixel: at least one, more on a dense monitor.
    return std::max(1, static_cast<int>(WindowDpi(window_) / kDesignDpi));
}

void DataCounterWindow::FitWindow() {
    const UINT dpi = WindowDpi(window_);
    const int scale = Scale();
    RECT client{
        0, 0, kDataCounterWidth * scale,
        kDataCounterHeight * scale + (problems_.empty() ? 0 : Scaled(kProblemsHeight, dpi))};
    const RECT frame = WindowRectForClient(client, kStyle, 0, dpi);
    SetWindowPos(window_, nullptr, 0, 0, frame.right - frame.left, frame.bottom - frame.top,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    // The font's height depends on the DPI, so each fit makes a new one and must free the old.
    // Paint never leaves it selected in a device context.
    if (font_ != nullptr) {
        DeleteObject(font_);
    }
    font_ = CreateFontW(-Scaled(12, dpi), 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET,
                        OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH,
                        L"MS UI Gothic");
}

void DataCounterWindow::Show(int showCommand) {
    RegisterWindowClass(instance_, kWindowClass, Procedure, {.black = true});
    // The size given here is provisional: the window's DPI can be asked for only once it exists,
    // and FitWindow corrects the size before the window is shown.
    window_ = CreateWindowExW(0, kWindowClass, L"くぎだまホール データカウンター", kStyle,
                              CW_USEDEFAULT, CW_USEDEFAULT, kDataCounterWidth, kDataCounterHeight,
                              nullptr, nullptr, instance_, this);
    if (window_ == nullptr) {
        throw ProgramError("データカウンターの窓を開けません: " +
                           platform::SystemErrorText(GetLastError()));
    }
    FitWindow();
    SetTimer(window_, kFollowTimer, kFollowIntervalMs, nullptr);
    ShowWindow(window_, showCommand);
    UpdateWindow(window_);
}

LRESULT CALLBACK DataCounterWindow::Procedure(HWND window, UINT message, WPARAM wParam,
                                              LPARAM lParam) {
    DataCounterWindow* owner = WindowOwner<DataCounterWindow>(window, message, lParam);
    // Some messages arrive before the window is tied to its object; they get the default handling.
    if (owner == nullptr) {
        return DefWindowProcW(window, message, wParam, lParam);
    }
    // Creation sends messages before CreateWindowExW returns and Show can store the handle, yet
    // Handle already needs it.
    if (owner->window_ == nullptr) {
        owner->window_ = window;
    }
    return owner->Handle(message, wParam, lParam);
}

LRESULT DataCounterWindow::Handle(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_TIMER:
            // The day is compared as well, since midnight changes the picture without touching a
            // file.
            if (wParam == kFollowTimer &&
                (DataCounterStamps(folder_) != stamps_ || today_() != shownDay_)) {
                const bool hadProblems = !problems_.empty();
                ReadAndCompose();
                // The height depends on whether there are problems, not on their text, so one
                // message replacing another needs no new fit.
                if (hadProblems != !problems_.empty()) {
                    FitWindow();
                }
                // The background is erased too; the problem text is drawn transparently and would
                // otherwise land on top of the old one.
                InvalidateRect(window_, nullptr, TRUE);
            }
            return 0;
        case WM_DPICHANGED:
            FitWindow();
            InvalidateRect(window_, nullptr, TRUE);
            return 0;
        case WM_PAINT:
            Paint();
            return 0;
        case WM_DESTROY:
            // The timer is stopped while the handle is still known. The quit message then ends the
            // caller's message loop.
            KillTimer(window_, kFollowTimer);
            window_ = nullptr;
            PostQuitMessage(0);
            return 0;
        default:
            break;
    }
    return DefWindowProcW(window_, message, wParam, lParam);
}

void DataCounterWindow::Paint() {
    PAINTSTRUCT paint;
    const HDC dc = BeginPaint(window_, &paint);
    const int scale = Scale();
    const PixelBuffer large = EnlargedPicture(picture_, scale);
    const BITMAPINFO info = TopDownBitmapInfo(large.width(), large.height());
    // This copies pixel for pixel without stretching; EnlargedPicture has done all the scaling.
    SetDIBitsToDevice(dc, 0, 0, static_cast<DWORD>(large.width()),
                      static_cast<DWORD>(large.height()), 0, 0, 0,
                      static_cast<UINT>(large.height()), large.data(), &info, DIB_RGB_COLORS);
    if (!problems_.empty()) {
        RECT text{8, large.height() + 4, large.width() - 8, large.height() + 400};
        const HGDIOBJ old = SelectObject(dc, font_);
        SetBkMode(dc, TRANSPARENT);
        SetTextColor(dc, RGB(255, 168, 0));
        const std::wstring wide = WideFromUtf8(problems_);
        DrawTextW(dc, wide.c_str(), static_cast<int>(wide.size()), &text, DT_WORDBREAK);
        // Puts the earlier font back, so that FitWindow or the destructor can delete font_ later.
        SelectObject(dc, old);
    }
    EndPaint(window_, &paint);
}

}  // namespace kugidama::win
