// The settings dialog on Windows: native controls laid out from set_form_layout's table, a view
// over the settings form model of the core, which holds every rule (what the controls show, what
// the sound and list boxes enable, the exit-method check, saving). The dialog's own work is copying
// the controls to and from the model and doing what the model's answer says.
#pragma once

#include <windows.h>

#include <array>
#include <memory>

#include "core/records/settings_record.h"
#include "core/setup/settings_form.h"
#include "windows/platform/dpi_scale.h"
#include "windows/platform/embedded_picture.h"
#include "windows/setup/set_form_layout.h"
#include "windows/setup/settings_form_files.h"

namespace kugidama::win {

class SetFormWindow {
  public:
    // Builds the dialog, hidden, and loads the settings into it (an unreadable settings file is
    // reported in the error box; the dialog then opens on the defaults). Throws ProgramError when
    // the window cannot be made. `settings` must outlive the dialog. With an `owner` (the Screen
    // Saver Settings' window), the dialog belongs to it: it opens over it, stays above it, and
    // the owner takes no input until the dialog has closed.
    SetFormWindow(HINSTANCE instance, Settings& settings, HWND owner = nullptr);
    ~SetFormWindow();
    SetFormWindow(const SetFormWindow&) = delete;
    SetFormWindow& operator=(const SetFormWindow&) = delete;

    void Show() const;
    // The dialog, for the message loop's keyboard handling; null once it has closed.
    HWND Handle() const { return dialog_; }
    // Its notebook, whose pages the message loop turns on Ctrl+Tab (page_turn_keys.h).
    HWND Notebook() const { return tab_; }

  private:
    static INT_PTR CALLBACK DialogProcedure(HWND window, UINT message, WPARAM wParam,
                                            LPARAM lParam);
    static INT_PTR CALLBACK PageProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    INT_PTR HandleDialog(UINT message, WPARAM wParam, LPARAM lParam);

    void BuildControls();
    // Places and sizes everything for `dpi`, keeping the window's top-left corner at `origin`
    // (or centring it on the screen when `origin` is null).
    void LayOut(UINT dpi, const POINT* origin);
    HWND Control(SetFormControlId id) const;
    void ShowPage(int page) const;

    // What the viewer did.
    void Command(int id, int code);
    bool DrawPicture(const DRAWITEMSTRUCT& item) const;
    // The colour buttons' marks are drawn in the frame colour each stands for.
    INT_PTR ColourMark(HDC dc, HWND control) const;

    // The model's handlers, each run on what the controls show and followed by what it says.
    void FormCreate();
    void Button1Click();
    void Button2Click();
    void Button3Click();
    void Image1DblClick();
    void SoundClick();
    void CheckListClick();

    SettingsFormControls ControlsShown() const;
    void ShowControls(const SettingsFormControls& controls) const;
    void Follow(const SettingsFormAnswer& answer);
    void Close();
    // Gives the owner its input back, before the dialog goes, so that it is the active window
    // again.
    void ReleaseOwner();

    HINSTANCE instance_;
    HWND owner_;
    SettingsFormWindowsFiles files_;
    SettingsForm form_;
    std::array<std::unique_ptr<EmbeddedPicture>, 3> emblems_;

    HWND dialog_ = nullptr;
    HWND tab_ = nullptr;
    std::array<HWND, kSetFormPageCount> pages_{};
    // By the row of SetFormControls().
    std::array<HWND, kSetFormControlCount> controls_{};
    UINT dpi_ = kDesignDpi;
    std::array<HFONT, 3> fonts_{};  // by ControlFont
    HICON programIcon_ = nullptr;   // Image1, at the size for dpi_
    // Set once the dialog stands: from then on its closing ends the message loop. A dialog that
    // could not be built ends no loop, so the error box that tells why stays up.
    bool built_ = false;
};

}  // namespace kugidama::win
