#include "windows/setup/set_form_window.h"

#include <commctrl.h>
#include <uxtheme.h>

#include <cstddef>
#include <string>

#include "core/records/frame_colours.h"
#include "core/records/program_error.h"
#include "windows/platform/error_box.h"
#include "windows/platform/wide_text.h"
#include "windows/resources/resource_ids.h"
#include "windows/setup/dialog_placement.h"

namespace kugidama::win {

namespace {

// The face the layout was drawn for; where it is missing, the font mapper takes another Japanese
// face of the same kind for the Shift-JIS character set.
constexpr wchar_t kFontFace[] = L"ＭＳ ゴシック";

// WS_VISIBLE is left out, so the dialog is built unseen until Show. Without DS_SETFONT the
// template carries no font data, which is why EmptyDialogTemplate can end at its title.
constexpr DWORD kDialogStyle = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | WS_CLIPCHILDREN;
// A button on the taskbar, as the program's only window.
constexpr DWORD kDialogExStyle = WS_EX_APPWINDOW;
// DS_CONTROL lets the Tab key of the outer dialog travel into the page's controls. The pages too
// start hidden; ShowPage brings one of them up.
constexpr DWORD kPageStyle = WS_CHILD | DS_CONTROL | WS_CLIPSIBLINGS;

// The controls' numbers: the row of the layout table after the notebook's. ＯＫ is IDOK, so Enter
// presses it through the dialog's keyboard handling; no control is IDCANCEL, as Esc is to do
// nothing.
constexpr int kNotebookId = 1000;
constexpr int kFirstControlId = 1001;

int ControlId(std::size_t row) {
    return kSettingsFormLayout[row].kind == FormControlKind::kDefaultButton
               ? IDOK
               : kFirstControlId + static_cast<int>(row);
}

// The row of a control's number, or the table's size for none of them.
std::size_t RowOf(int id) {
    for (std::size_t row = 0; row < kSettingsFormLayout.size(); ++row) {
        if (ControlId(row) == id) {
            return row;
        }
    }
    return kSettingsFormLayout.size();
}

// A dialog template without controls: the controls are made from the layout table, in pixels,
// which a template (in dialog units) cannot hold.
struct EmptyDialogTemplate {
    // The system reads the words after the header as one run: menu, window class, title. The order
    // of these fields is therefore fixed, and a zero in each means no menu, the standard dialog
    // class and an empty title.
    DLGTEMPLATE header;
    WORD menu;
    WORD windowClass;
    WCHAR title;
};

// The value-initialisation does most of the work: it sets the control count, the place and the
// three trailing words to zero.
EmptyDialogTemplate DialogTemplate(DWORD style, DWORD exStyle) {
    EmptyDialogTemplate result{};
    result.header.style = style;
    result.header.dwExtendedStyle = exStyle;
    return result;
}

// Shown at first: the settings form's controls as drawn hide what they hide before the dialog is.
DWORD ControlStyle(const FormControl& control) {
    DWORD style = WS_CHILD | WS_VISIBLE;
    if (control.groupStart) {
        style |= WS_GROUP;
    }
    switch (control.kind) {
        case FormControlKind::kButton:
            return style | WS_TABSTOP | BS_PUSHBUTTON;
        case FormControlKind::kDefaultButton:
            return style | WS_TABSTOP | BS_DEFPUSHBUTTON;
        case FormControlKind::kGroupBox:
            return style | BS_GROUPBOX;
        case FormControlKind::kRadioButton:
            // One stop of the Tab key per group; the arrow keys move within it.
            return style | (control.groupStart ? WS_TABSTOP : 0) | BS_AUTORADIOBUTTON;
        case FormControlKind::kCheckBox:
            return style | WS_TABSTOP | BS_AUTOCHECKBOX;
        case FormControlKind::kLabel:
            return style | SS_LEFT | SS_NOPREFIX;
        case FormControlKind::kPicture:
            return style | SS_OWNERDRAW | SS_NOTIFY;
    }
    return style;
}

const wchar_t* ControlClass(FormControlKind kind) {
    return kind == FormControlKind::kLabel || kind == FormControlKind::kPicture ? WC_STATICW
                                                                                : WC_BUTTONW;
}

// A place of the table on the window that holds the control (the page or the dialog), for `dpi`:
// a control in a group box stands at the box's place plus its own.
RECT ScaledPlace(const FormRect& rect, UINT dpi) {
    return {Scaled(rect.left, dpi), Scaled(rect.top, dpi), Scaled(rect.Right(), dpi),
            Scaled(rect.Bottom(), dpi)};
}

RECT ControlPlace(const FormControl& control, UINT dpi) {
    FormRect rect = control.rect;
    if (control.box != kNoBox) {
        rect.left += kSettingsFormLayout[control.box].rect.left;
        rect.top += kSettingsFormLayout[control.box].rect.top;
    }
    return ScaledPlace(rect, dpi);
}

// SWP_NOZORDER keeps the stacking, on which both the Tab order and the notebook's place beneath
// its pages depend.
void Place(HWND window, const RECT& rect) {
    SetWindowPos(window, nullptr, rect.left, rect.top, rect.right - rect.left,
                 rect.bottom - rect.top, SWP_NOZORDER | SWP_NOACTIVATE);
}

bool ButtonChecked(HWND button) {
    return SendMessageW(button, BM_GETCHECK, 0, 0) == BST_CHECKED;
}

bool StyleVisible(HWND window) {
    // The window's own flag: IsWindowVisible would also ask the page, which may be hidden.
    return (GetWindowLongPtrW(window, GWL_STYLE) & WS_VISIBLE) != 0;
}

}  // namespace

SetFormWindow::SetFormWindow(HINSTANCE instance, Settings& settings, HWND owner)
    : instance_(instance), owner_(owner), form_(settings, files_, *this) {
    for (std::size_t i = 0; i < emblems_.size(); ++i) {
        emblems_[i] = std::make_unique<EmbeddedPicture>(instance, kReelThemes[i].emblemPicture);
    }
    const EmptyDialogTemplate dialogTemplate = DialogTemplate(kDialogStyle, kDialogExStyle);
    CreateDialogIndirectParamW(instance, &dialogTemplate.header, owner_, DialogProcedure,
                               reinterpret_cast<LPARAM>(this));
    if (dialog_ == nullptr) {
        throw ProgramError("設定ダイアログを作れません");
    }
    try {
        BuildControls();
    } catch (...) {
        DestroyWindow(dialog_);
        throw;
    }
    form_.ShowDrawnForm();
    built_ = true;
    form_.Run(FormHandler::kFormCreate);
}

SetFormWindow::~SetFormWindow() {
    if (dialog_ != nullptr) {
        ReleaseOwner();
        DestroyWindow(dialog_);
    }
    for (HFONT& font : fonts_) {
        if (font != nullptr) {
            DeleteObject(font);
        }
    }
    if (programIcon_ != nullptr) {
        DestroyIcon(programIcon_);
    }
}

void SetFormWindow::Show() const {
    // As a modal dialog of the owner's: the Screen Saver Settings wait until it has closed.
    if (owner_ != nullptr) {
        EnableWindow(owner_, FALSE);
    }
    ShowWindow(dialog_, SW_SHOW);
    SetForegroundWindow(dialog_);
    // The notebook takes the keyboard first: the arrow keys turn its pages.
    SendMessageW(dialog_, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(tab_), TRUE);
}

INT_PTR CALLBACK SetFormWindow::DialogProcedure(HWND window, UINT message, WPARAM wParam,
                                                LPARAM lParam) {
    if (message == WM_INITDIALOG) {
        auto* self = reinterpret_cast<SetFormWindow*>(lParam);
        // Later messages find their object through this slot. Messages sent before WM_INITDIALOG
        // find it empty and get the default handling.
        SetWindowLongPtrW(window, DWLP_USER, lParam);
        self->dialog_ = window;
        // The controls are placed in pixels after creation; they are built by the constructor,
        // where a failure can be reported.
        return FALSE;
    }
    auto* self = reinterpret_cast<SetFormWindow*>(GetWindowLongPtrW(window, DWLP_USER));
    if (self == nullptr) {
        return FALSE;
    }
    return self->HandleDialog(message, wParam, lParam);
}

// Controls on a page notify the page, not the dialog, so the page hands its messages to the same
// object. Command therefore serves the dialog's buttons and the pages' controls alike.
INT_PTR CALLBACK SetFormWindow::PageProcedure(HWND window, UINT message, WPARAM wParam,
                                              LPARAM lParam) {
    if (message == WM_INITDIALOG) {
        SetWindowLongPtrW(window, DWLP_USER, lParam);
        return FALSE;
    }
    auto* self = reinterpret_cast<SetFormWindow*>(GetWindowLongPtrW(window, DWLP_USER));
    if (self == nullptr) {
        return FALSE;
    }
    switch (message) {
        case WM_COMMAND:
            self->Command(LOWORD(wParam), HIWORD(wParam));
            return TRUE;
        case WM_DRAWITEM:
            return self->DrawPicture(*reinterpret_cast<const DRAWITEMSTRUCT*>(lParam));
        case WM_CTLCOLORSTATIC:
            // For the control colour messages a dialog procedure returns the brush itself as its
            // result, so ColourMark's value passes through unchanged.
            return self->ColourMark(reinterpret_cast<HDC>(wParam), reinterpret_cast<HWND>(lParam));
        default:
            return FALSE;
    }
}

INT_PTR SetFormWindow::HandleDialog(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_COMMAND:
            Command(LOWORD(wParam), HIWORD(wParam));
            return TRUE;
        case WM_NOTIFY: {
            const auto* header = reinterpret_cast<const NMHDR*>(lParam);
            if (header->hwndFrom == tab_ && header->code == TCN_SELCHANGE) {
                ShowPage(static_cast<int>(SendMessageW(tab_, TCM_GETCURSEL, 0, 0)));
            }
            return FALSE;
        }
        case WM_CLOSE:
            // The caption's close button does what ｷｬﾝｾﾙ does.
            form_.Run(FormHandler::kButton3Click);
            return TRUE;
        case WM_DPICHANGED: {
            const auto* suggested = reinterpret_cast<const RECT*>(lParam);
            const POINT origin{suggested->left, suggested->top};
            ReportingErrors(dialog_, [&] { LayOut(LOWORD(wParam), &origin); });
            return TRUE;
        }
        case WM_DESTROY:
            dialog_ = nullptr;
            if (built_) {
                PostQuitMessage(0);
            }
            return FALSE;
        default:
            return FALSE;
    }
}

void SetFormWindow::BuildControls() {
    KeepDialogFromRescaling(dialog_);
    SetWindowTextW(dialog_, WideFromUtf8(kSettingsFormCaption).c_str());
    const int bigIcon = GetSystemMetrics(SM_CXICON);
    const int smallIcon = GetSystemMetrics(SM_CXSMICON);
    SendMessageW(dialog_, WM_SETICON, ICON_BIG,
                 reinterpret_cast<LPARAM>(LoadImageW(instance_, MAKEINTRESOURCEW(IDI_PROGRAM_ICON),
                                                     IMAGE_ICON, bigIcon, bigIcon, LR_SHARED)));
    SendMessageW(dialog_, WM_SETICON, ICON_SMALL,
                 reinterpret_cast<LPARAM>(LoadImageW(instance_, MAKEINTRESOURCEW(IDI_PROGRAM_ICON),
                                                     IMAGE_ICON, smallIcon, smallIcon, LR_SHARED)));

    tab_ = CreateWindowExW(0, WC_TABCONTROLW, L"",
                           WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_TABSTOP | WS_GROUP, 0, 0, 0,
                           0, dialog_, reinterpret_cast<HMENU>(static_cast<INT_PTR>(kNotebookId)),
                           instance_, nullptr);
    if (tab_ == nullptr) {
        throw ProgramError("設定ダイアログのタブを作れません");
    }
    for (std::size_t page = 0; page < kSettingsFormPages.size(); ++page) {
        std::wstring caption = WideFromUtf8(kSettingsFormPages[page].caption);
        TCITEMW item{};
        item.mask = TCIF_TEXT;
        item.pszText = caption.data();
        SendMessageW(tab_, TCM_INSERTITEMW, page, reinterpret_cast<LPARAM>(&item));

        const EmptyDialogTemplate pageTemplate = DialogTemplate(kPageStyle, 0);
        const HWND pageWindow =
            CreateDialogIndirectParamW(instance_, &pageTemplate.header, dialog_, PageProcedure,
                                       reinterpret_cast<LPARAM>(this));
        if (pageWindow == nullptr) {
            throw ProgramError("設定ダイアログのページを作れません");
        }
        KeepDialogFromRescaling(pageWindow);
        // The page takes the look of the notebook's body under the system's visual style.
        EnableThemeDialogTexture(pageWindow, ETDT_ENABLETAB);
        pages_[page] = pageWindow;
    }

    for (std::size_t row = 0; row < kSettingsFormLayout.size(); ++row) {
        const FormControl& control = kSettingsFormLayout[row];
        const HWND parent =
            control.page == kOnDialog ? dialog_ : pages_[static_cast<std::size_t>(control.page)];
        const HWND window = CreateWindowExW(
            0, ControlClass(control.kind), WideFromUtf8(control.text).c_str(),
            ControlStyle(control), 0, 0, 0, 0, parent,
            reinterpret_cast<HMENU>(static_cast<INT_PTR>(ControlId(row))), instance_, nullptr);
        if (window == nullptr) {
            throw ProgramError("設定ダイアログの部品を作れません");
        }
        controls_[row] = window;
        // The marks take their colours only from the classic drawing; the visual style would
        // paint them in its own text colour.
        if (control.shows == FormShows::kFrameColourChoice) {
            SetWindowTheme(window, L"", L"");
        }
    }
    // The notebook lies under its pages, so clicks on a page reach the page's controls.
    SetWindowPos(tab_, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    SendMessageW(dialog_, DM_SETDEFID, IDOK, 0);

    LayOut(WindowDpi(dialog_), nullptr);
}

void SetFormWindow::LayOut(UINT dpi, const POINT* origin) {
    dpi_ = dpi;
    for (std::size_t font = 0; font < fonts_.size(); ++font) {
        const HFONT made =
            CreateFontW(-Scaled(kFormFontPixels[font], dpi), 0, 0, 0, FW_NORMAL, FALSE, FALSE,
                        FALSE, SHIFTJIS_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                        DEFAULT_QUALITY, FIXED_PITCH | FF_MODERN, kFontFace);
        if (made == nullptr) {
            throw ProgramError("設定ダイアログのフォントを作れません");
        }
        // The controls still hold the old font; they take the new one below, before anything
        // is drawn again.
        if (fonts_[font] != nullptr) {
            DeleteObject(fonts_[font]);
        }
        fonts_[font] = made;
    }
    const HFONT body = fonts_[static_cast<std::size_t>(FormFont::kBody)];
    SendMessageW(tab_, WM_SETFONT, reinterpret_cast<WPARAM>(body), FALSE);
    const RECT tabRect = ScaledPlace(kSettingsFormNotebook, dpi);
    Place(tab_, tabRect);

    // The pages fill the notebook's body, whose size depends on the tabs' font.
    RECT bodyArea{0, 0, tabRect.right - tabRect.left, tabRect.bottom - tabRect.top};
    SendMessageW(tab_, TCM_ADJUSTRECT, FALSE, reinterpret_cast<LPARAM>(&bodyArea));
    OffsetRect(&bodyArea, tabRect.left, tabRect.top);
    for (const HWND page : pages_) {
        Place(page, bodyArea);
    }

    for (std::size_t row = 0; row < kSettingsFormLayout.size(); ++row) {
        const FormControl& control = kSettingsFormLayout[row];
        SendMessageW(controls_[row], WM_SETFONT,
                     reinterpret_cast<WPARAM>(fonts_[static_cast<std::size_t>(control.font)]),
                     FALSE);
        Place(controls_[row], ControlPlace(control, dpi));
    }

    const int iconSize = Scaled(32, dpi);
    const HICON icon = static_cast<HICON>(LoadImageW(instance_, MAKEINTRESOURCEW(IDI_PROGRAM_ICON),
                                                     IMAGE_ICON, iconSize, iconSize, 0));
    if (programIcon_ != nullptr) {
        DestroyIcon(programIcon_);
    }
    programIcon_ = icon;

    const RECT client{0, 0, Scaled(kSettingsFormClient.width, dpi),
                      Scaled(kSettingsFormClient.height, dpi)};
    const RECT frame =
        WindowRectForClient(client, static_cast<DWORD>(GetWindowLongPtrW(dialog_, GWL_STYLE)),
                            static_cast<DWORD>(GetWindowLongPtrW(dialog_, GWL_EXSTYLE)), dpi);
    const int width = frame.right - frame.left;
    const int height = frame.bottom - frame.top;
    const POINT topLeft = origin != nullptr ? *origin : CentredPlace(owner_, {width, height});
    SetWindowPos(dialog_, nullptr, topLeft.x, topLeft.y, width, height,
                 SWP_NOZORDER | SWP_NOACTIVATE);
    InvalidateRect(dialog_, nullptr, TRUE);
}

void SetFormWindow::ShowPage(int page) const {
    for (std::size_t i = 0; i < pages_.size(); ++i) {
        ShowWindow(pages_[i], static_cast<int>(i) == page ? SW_SHOW : SW_HIDE);
    }
}

void SetFormWindow::Command(int id, int code) {
    const std::size_t row = RowOf(id);
    // IDCANCEL, from Esc, among the numbers of no row: no button answers it.
    if (row == kSettingsFormLayout.size()) {
        return;
    }
    const FormControl& control = kSettingsFormLayout[row];
    const int click = control.kind == FormControlKind::kPicture ? STN_DBLCLK : BN_CLICKED;
    if (control.handler != FormHandler::kNone && code == click) {
        ReportingErrors(dialog_, [&] { form_.Run(control.handler); });
    }
}

bool SetFormWindow::DrawPicture(const DRAWITEMSTRUCT& item) const {
    const std::size_t row = RowOf(static_cast<int>(item.CtlID));
    if (row == kSettingsFormLayout.size()) {
        return false;
    }
    const FormControl& control = kSettingsFormLayout[row];
    if (control.shows == FormShows::kThemeEmblem) {
        emblems_[control.choice]->Draw(item.hDC, item.rcItem);
        return true;
    }
    if (control.shows == FormShows::kProgramIcon) {
        RECT area = item.rcItem;
        DrawThemeParentBackground(item.hwndItem, item.hDC, &area);
        DrawIconEx(item.hDC, item.rcItem.left, item.rcItem.top, programIcon_,
                   item.rcItem.right - item.rcItem.left, item.rcItem.bottom - item.rcItem.top, 0,
                   nullptr, DI_NORMAL);
        return true;
    }
    return false;
}

INT_PTR SetFormWindow::ColourMark(HDC dc, HWND control) const {
    const std::size_t row = RowOf(GetDlgCtrlID(control));
    if (row < kSettingsFormLayout.size() &&
        kSettingsFormLayout[row].shows == FormShows::kFrameColourChoice) {
        const RgbColour& colour = kFrameColours[kSettingsFormLayout[row].choice];
        SetTextColor(dc, RGB(colour.red, colour.green, colour.blue));
        SetBkMode(dc, TRANSPARENT);
        // The page's own background under the button, textured or plain.
        DrawThemeParentBackground(control, dc, nullptr);
        return reinterpret_cast<INT_PTR>(GetStockObject(NULL_BRUSH));
    }
    // Every other control gets the page's default, the notebook's body.
    return FALSE;
}

bool SetFormWindow::Checked(std::size_t row) const {
    return ButtonChecked(controls_[row]);
}

bool SetFormWindow::Enabled(std::size_t row) const {
    return IsWindowEnabled(controls_[row]) != FALSE;
}

bool SetFormWindow::Shown(std::size_t row) const {
    return StyleVisible(controls_[row]);
}

int SetFormWindow::Page() const {
    return static_cast<int>(SendMessageW(tab_, TCM_GETCURSEL, 0, 0));
}

void SetFormWindow::SetChecked(std::size_t row, bool checked) {
    SendMessageW(controls_[row], BM_SETCHECK, checked ? BST_CHECKED : BST_UNCHECKED, 0);
}

void SetFormWindow::SetEnabled(std::size_t row, bool enabled) {
    EnableWindow(controls_[row], enabled ? TRUE : FALSE);
}

void SetFormWindow::SetShown(std::size_t row, bool shown) {
    ShowWindow(controls_[row], shown ? SW_SHOWNA : SW_HIDE);
}

void SetFormWindow::SetPage(int page) {
    SendMessageW(tab_, TCM_SETCURSEL, static_cast<WPARAM>(page), 0);
    ShowPage(page);
}

void SetFormWindow::ShowError(const std::string& text) {
    ShowErrorBox(dialog_, text);
}

void SetFormWindow::CloseDialog() {
    if (dialog_ != nullptr) {
        ReleaseOwner();
        DestroyWindow(dialog_);
    }
}

void SetFormWindow::ReleaseOwner() {
    if (owner_ != nullptr && IsWindow(owner_)) {
        EnableWindow(owner_, TRUE);
    }
}

}  // namespace kugidama::win
