// The settings dialog on Windows: native controls made from the core's layout table
// (core/setup/settings_form_layout.h), the same table the Qt dialog is made from, scaled to the
// DPI of the monitor. What the controls show and what the buttons do are the settings form's
// rules; SettingsFormDialog runs them on the controls' states, which this window reads and sets
// by the table's row.
#pragma once

#include <windows.h>

#include <array>
#include <memory>
#include <optional>
#include <string>

#include "core/records/reel_themes.h"
#include "core/records/settings_record.h"
#include "core/setup/settings_form_dialog.h"
#include "core/setup/settings_form_layout.h"
#include "windows/platform/dpi_scale.h"
#include "windows/platform/embedded_picture.h"
#include "windows/setup/settings_form_files.h"

namespace kugidama::win {

class SetFormWindow : private SettingsFormWidgets {
  public:
    // Builds the dialog, hidden, and loads the settings into it (an unreadable settings file is
    // reported in the error box; the dialog then opens on the defaults). Throws ProgramError when
    // the window cannot be made. `settings` must outlive the dialog. With an `owner` (the Screen
    // Saver Settings' window), the dialog belongs to it: it opens over it, stays above it, and
    // the owner takes no input until the dialog has closed.
    SetFormWindow(HINSTANCE instance, Settings& settings, HWND owner = nullptr);
    ~SetFormWindow() override;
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
    void ShowPage(int page) const;

    // What the viewer did: the handler of the control's row, when the notification is its click
    // (a picture's double click).
    void Command(int id, int code);
    bool DrawPicture(const DRAWITEMSTRUCT& item) const;
    // The colour buttons' marks are drawn in the frame colour each stands for.
    INT_PTR ColourMark(HDC dc, HWND control) const;

    // SettingsFormWidgets, by the row of the layout table.
    bool Checked(std::size_t row) const override;
    bool Enabled(std::size_t row) const override;
    bool Shown(std::size_t row) const override;
    int Page() const override;
    void SetChecked(std::size_t row, bool checked) override;
    void SetEnabled(std::size_t row, bool enabled) override;
    void SetShown(std::size_t row, bool shown) override;
    void SetPage(int page) override;
    void ShowError(const std::string& text) override;
    void CloseDialog() override;
    // Gives the owner its input back, before the dialog goes, so that it is the active window
    // again.
    void ReleaseOwner();

    HINSTANCE instance_;
    HWND owner_;
    SettingsFormWindowsFiles files_;
    SettingsFormDialog form_;
    // By the row of kReelThemes.
    std::array<std::unique_ptr<EmbeddedPicture>, kReelThemes.size()> emblems_;

    HWND dialog_ = nullptr;
    HWND tab_ = nullptr;
    std::array<HWND, kSettingsFormPages.size()> pages_{};
    // By the row of the layout table.
    std::array<HWND, kSettingsFormLayout.size()> controls_{};
    UINT dpi_ = kDesignDpi;
    std::array<HFONT, kFormFontPixels.size()> fonts_{};  // by FormFont
    HICON programIcon_ = nullptr;                        // at the size for dpi_
    // Set once the dialog stands: from then on its closing ends the message loop. A dialog that
    // could not be built ends no loop, so the error box that tells why stays up.
    bool built_ = false;
};

}  // namespace kugidama::win
