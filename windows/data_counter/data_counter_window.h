// kugidama-data.exe's window: the hall's data counter, the core's picture
// (core/display/data_counter_picture.h) at a whole multiple of its size for the monitor's DPI, so
// it stays crisp. It follows the data folder while it is open: every half second it looks at the
// files' stamps, and a saver's save shows at the next look.
#pragma once

#include <windows.h>

#include <array>
#include <filesystem>
#include <functional>
#include <string>

#include "core/display/data_counter_picture.h"
#include "windows/platform/local_date_form.h"

namespace kugidama::win {

// The pictures the counter is composed from, out of the program's resources. Needs COM.
DataCounterPictures EmbeddedDataCounterPictures(HINSTANCE instance);

// The picture as a 32-bit BMP file; false when it could not be written.
bool WriteBitmapFile(const PixelBuffer& picture, const std::filesystem::path& path);

class DataCounterWindow {
  public:
    DataCounterWindow(HINSTANCE instance, std::filesystem::path folder,
                      std::function<CalendarDate()> today);
    ~DataCounterWindow();
    DataCounterWindow(const DataCounterWindow&) = delete;
    DataCounterWindow& operator=(const DataCounterWindow&) = delete;

    // Reads the files and composes the picture.
    void ReadAndCompose();
    const PixelBuffer& Picture() const { return picture_; }
    const std::string& Problems() const { return problems_; }

    // Opens the window; the message loop closes it.
    void Show(int showCommand);

  private:
    static LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT Handle(UINT message, WPARAM wParam, LPARAM lParam);
    void Paint();
    void FitWindow();
    int Scale() const;

    HINSTANCE instance_;
    std::filesystem::path folder_;
    std::function<CalendarDate()> today_;
    UserShortDateForm dateForm_;
    DataCounterPictures pictures_;
    PixelBuffer picture_;
    std::array<FileStamp, 3> stamps_{};
    CalendarDate shownDay_;
    std::string problems_;
    HWND window_ = nullptr;
    HFONT font_ = nullptr;
};

}  // namespace kugidama::win
