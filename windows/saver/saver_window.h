// The saver's window: borderless, black and topmost over the whole screen, or a child filling the
// window the screen-saver control handed over (/s <window>). For now it only stands there and ends
// on a key; the saver's run (the reels, the panels, the ways to end it) is driven from here once
// it is in the core, through the handlers below, which are where its view plugs in.
#pragma once

#include <windows.h>

#include <cstdint>

namespace kugidama::win {

class SaverWindow {
  public:
    // Creates the window, not yet shown; throws ProgramError when the system refuses (for example
    // a preview parent that is no window).
    SaverWindow(HINSTANCE instance, std::int32_t previewParent);
    ~SaverWindow();
    SaverWindow(const SaverWindow&) = delete;
    SaverWindow& operator=(const SaverWindow&) = delete;

    void Show() const;

  private:
    static LRESULT CALLBACK WindowProcedure(HWND window, UINT message, WPARAM wParam,
                                            LPARAM lParam);
    LRESULT Handle(UINT message, WPARAM wParam, LPARAM lParam);

    // The viewer's key press ends the run.
    void FormKeyDown();
    void Close();

    HWND window_ = nullptr;
    bool cursorHidden_ = false;
};

}  // namespace kugidama::win
