// The big-hit list panel the viewer sees on leaving the saver when the checklist setting is on: the
// machine type, the start time, the theme's emblem and the day's big hits, with the buttons to
// end the saver or to go on watching. A child window of the saver window, hidden until the run
// opens it. Laid out in pixels for 96 DPI (357 x 253, a 13-pixel font) and grown with the
// monitor's DPI, font and all, so the list's columns stay under their heads at every scale; never
// stretched as a picture. Its emblem is shown in the largest whole multiple its place holds.
#pragma once

#include <windows.h>

#include <functional>
#include <memory>
#include <string>

#include "core/records/reel_themes.h"
#include "core/saver/saver_run.h"
#include "core/saver/saver_run_view.h"

namespace kugidama::win {

class EmbeddedPicture;

class HitListPanel {
  public:
    struct Actions {
        std::function<void()> end;                  // 終了 pressed
        std::function<void()> goOn;                 // 継続 pressed
        std::function<void(ListPanelFocus)> enter;  // Enter, with the button that has the keyboard
    };

    // Throws ProgramError when the system refuses the panel or its controls.
    HitListPanel(HINSTANCE instance, HWND parent, Actions actions);
    ~HitListPanel();
    HitListPanel(const HitListPanel&) = delete;
    HitListPanel& operator=(const HitListPanel&) = delete;

    // Places the panel (its top-left corner in the parent's client area, in the parent's pixels)
    // and sets the machine type and the start time.
    void SetUp(const ListPanelSetUp& setUp);
    // Lays the panel out for a monitor of `dpi` (the parent's, at first): its size, its controls'
    // places and its font. Throws ProgramError when the font cannot be made.
    void SetDpi(UINT dpi);
    // The panel's size in the parent's pixels, at its DPI.
    SIZE Size() const;
    // The theme's emblem in the panel; none for null. Throws ProgramError when the picture
    // cannot be read from the program's resources.
    void SetEmblem(const ReelTheme* theme);
    // Adds a big-hit line (Shift-JIS bytes) at the end of the list.
    void AddLine(const std::string& shiftJisLine);
    // Shows the panel with the keyboard on 終了, or hides it and gives the keyboard back to the
    // parent when the panel had it.
    void Show(bool shown);

    HWND Window() const { return panel_; }

    // For the saver's message loop, before TranslateMessage: takes a message meant for the shown
    // panel and gives it the keyboard of a dialog (Tab between the buttons, 終了(&X) and 継続(&C)
    // by their letters); Enter goes to actions.enter. True when the message has been handled.
    bool IsPanelMessage(MSG& message);

    // The button that has the keyboard now.
    ListPanelFocus Focus() const;

    // The list's lines as it shows them (for the tests).
    int LineCount() const;
    std::wstring LineText(int index) const;

  private:
    static INT_PTR CALLBACK PanelProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    INT_PTR Handle(UINT message, WPARAM wParam, LPARAM lParam);
    void BuildControls();
    // A place on the panel, given at 96 DPI, at the panel's DPI.
    RECT ScaledPlace(const RECT& place) const;
    HWND MakeControl(const wchar_t* windowClass, const wchar_t* text, DWORD style, DWORD exStyle,
                     int id, const RECT& place);
    bool DrawItem(const DRAWITEMSTRUCT& item) const;

    HINSTANCE instance_;
    HWND parent_;
    Actions actions_;
    HWND panel_ = nullptr;
    HFONT font_ = nullptr;
    UINT dpi_ = 96;
    HWND label1_ = nullptr;
    HWND label2_ = nullptr;
    HWND listBox_ = nullptr;
    HWND button1_ = nullptr;
    HWND button2_ = nullptr;
    std::unique_ptr<EmbeddedPicture> emblem_;
};

}  // namespace kugidama::win
