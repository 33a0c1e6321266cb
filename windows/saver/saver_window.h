// The saver's window: borderless, black and topmost over the whole screen, or a child filling the
// window the screen-saver control handed over (/s <window>). For now it only stands there and ends
// on a key. The saver's run (the reels, the panels, the ways to end it) plugs in here: this window
// becomes the run's view (its timers, pictures, panels and sounds), and its messages go to the
// run's handlers, as FormKeyDown below already stands for them: the timer to the ticks, the
// pointer's moves, clicks and double clicks and the keys to the exit handlers, the close to the
// close query.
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
