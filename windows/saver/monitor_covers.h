// The monitors beside the primary one, black while the saver runs: a borderless black topmost
// window over each, which never takes the activation (the saver window keeps the keyboard for its
// list panel). The viewer's input over a cover ends the run as over the saver window.
#pragma once

#include <windows.h>

#include <functional>
#include <vector>

namespace kugidama::win {

// Where the input over a cover goes.
struct CoverInput {
    // The pointer moved over cover number `monitor` (1, 2, ...), in that cover's coordinates.
    std::function<void(int monitor, int x, int y)> move;
    // The left button pressed and released over a cover.
    std::function<void()> leftDown;
    std::function<void()> leftUp;
    std::function<void()> doubleClick;
    std::function<void()> key;
};

class MonitorCovers {
  public:
    // Covers every monitor but the primary one; `saver` is the saver window, which keeps the
    // activation. The covers are not shown yet.
    MonitorCovers(HINSTANCE instance, HWND saver, CoverInput input);
    ~MonitorCovers();
    MonitorCovers(const MonitorCovers&) = delete;
    MonitorCovers& operator=(const MonitorCovers&) = delete;

    void Show() const;
    void Hide() const;
    std::size_t Count() const { return windows_.size(); }

  private:
    static LRESULT CALLBACK WindowProcedure(HWND window, UINT message, WPARAM wParam,
                                            LPARAM lParam);
    LRESULT Handle(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

    HWND saver_;
    CoverInput input_;
    std::vector<HWND> windows_;
};

}  // namespace kugidama::win
