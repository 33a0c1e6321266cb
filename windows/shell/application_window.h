// The application's own top-level window: hidden all the time, it carries the program title and
// stands in the middle of the screen, the way the program's windows have always had one beside
// them. The shell hides it before the mode's window opens and lets it come and go once at the very
// end.
#pragma once

#include <windows.h>

#include <string>

namespace kugidama::win {

class ApplicationWindow {
  public:
    // Creates the window, hidden; throws ProgramError when the system refuses.
    ApplicationWindow(HINSTANCE instance, const std::wstring& title);
    ~ApplicationWindow();
    ApplicationWindow(const ApplicationWindow&) = delete;
    ApplicationWindow& operator=(const ApplicationWindow&) = delete;

    HWND Handle() const { return window_; }
    void Hide() const;

  private:
    HWND window_ = nullptr;
};

}  // namespace kugidama::win
