#include "windows/setup/set_form_window.h"

#include <commctrl.h>
#include <uxtheme.h>

#include <cstddef>
#include <string>

#include "core/engine/machine_types.h"
#include "core/records/frame_colours.h"
#include "core/records/program_error.h"
#include "core/records/reel_themes.h"
#include "windows/platform/error_box.h"
#include "windows/platform/wide_text.h"
#include "windows/resources/program_version.h"
#include "windows/resources/resource_ids.h"
#include "windows/setup/dialog_placement.h"

namespace kugidama::win {

namespace {

constexpr wchar_t kCaption[] = L"くぎだまホール Ver. " KUGIDAMA_VERSION_WIDE;
// The face the layout was drawn for; where it is missing, the font mapper takes another Japanese
// face of the same kind for the Shift-JIS character set.
constexpr wchar_t kFontFace[] = L"ＭＳ ゴシック";

constexpr DWORD kDialogStyle = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | WS_CLIPCHILDREN;
// A button on the taskbar, as the program's only window.
constexpr DWORD kDialogExStyle = WS_EX_APPWINDOW;
constexpr DWORD kPageStyle = WS_CHILD | DS_CONTROL | WS_CLIPSIBLINGS;

// A dialog template without controls: the controls are made from the layout table, in pixels,
// which a template (in dialog units) cannot hold.
struct EmptyDialogTemplate {
    DLGTEMPLATE header;
    WORD menu;
    WORD windowClass;
    WCHAR title;
};

EmptyDialogTemplate DialogTemplate(DWORD style, DWORD exStyle) {
    EmptyDialogTemplate result{};
    result.header.style = style;
    result.header.dwExtendedStyle = exStyle;
    return result;
}

// The rows of one radio-button group, in the order of their table in the core.
constexpr std::array kThemeButtons{kDigital1, kDigital2, kDigital3};
constexpr std::array kMachineTypeButtons{kSpeck1, kSpeck2, kSpeck3, kSpeck4, kSpeck5, kSpeckX};
constexpr std::array kFrameColourButtons{kColor1, kColor2, kColor3, kColor4, kColor5,
                                         kColor6, kColor7, kColor8, kColor9, kColor10};
static_assert(kThemeButtons.size() == kReelThemes.size(), "one button per reel theme");
static_assert(kMachineTypeButtons.size() == kMachineTypes.size(), "one button per machine type");
static_assert(kFrameColourButtons.size() == kFrameColours.size(), "one button per frame colour");

constexpr std::array kThemeEmblems{kImage2, kImage3, kImage4};
constexpr std::array kThemeNames{kLabel5, kLabel6, kLabel7};
constexpr std::array kEmblemResources{IDR_EMBLEM_THEME1, IDR_EMBLEM_THEME2, IDR_EMBLEM_THEME3};
static_assert(kEmblemResources.size() == kReelThemes.size(), "one emblem per reel theme");

// The check boxes and the fields of the model that mirror them.
struct CheckBoxField {
    SetFormControlId id;
    FormCheck SettingsFormControls::*field;
};
constexpr std::array kCheckBoxes{
    CheckBoxField{kDispinf, &SettingsFormControls::dispinf},
    CheckBoxField{kKakuKeep, &SettingsFormControls::kakuKeep},
    CheckBoxField{kSound, &SettingsFormControls::sound},
    CheckBoxField{kSoundFever, &SettingsFormControls::soundFever},
    CheckBoxField{kSoundReach, &SettingsFormControls::soundReach},
    CheckBoxField{kCheckList, &SettingsFormControls::checkList},
    CheckBoxField{kKeep, &SettingsFormControls::keep},
    CheckBoxField{kMouseMove, &SettingsFormControls::mouseMove},
    CheckBoxField{kMouseClick, &SettingsFormControls::mouseClick},
    CheckBoxField{kMouseDouble, &SettingsFormControls::mouseDouble},
    CheckBoxField{kKeyDown, &SettingsFormControls::keyDown},
};

int FontPixels(ControlFont font) {
    switch (font) {
        case ControlFont::kThemeName:
            return kThemeNameFontPixels;
        case ControlFont::kColourMark:
            return kColourMarkFontPixels;
        case ControlFont::kBody:
            break;
    }
    return kBodyFontPixels;
}

DWORD ControlStyle(const ControlPlace& place) {
    DWORD style = WS_CHILD;
    if (!place.hidden) {
        style |= WS_VISIBLE;
    }
    if (place.groupStart) {
        style |= WS_GROUP;
    }
    switch (place.kind) {
        case ControlKind::kButton:
            return style | WS_TABSTOP | BS_PUSHBUTTON;
        case ControlKind::kDefaultButton:
            return style | WS_TABSTOP | BS_DEFPUSHBUTTON;
        case ControlKind::kGroupBox:
            return style | BS_GROUPBOX;
        case ControlKind::kRadioButton:
            // One stop of the Tab key per group; the arrow keys move within it.
            return style | (place.groupStart ? WS_TABSTOP : 0) | BS_AUTORADIOBUTTON;
        case ControlKind::kCheckBox:
            return style | WS_TABSTOP | BS_AUTOCHECKBOX;
        case ControlKind::kLabel:
            return style | SS_LEFT | SS_NOPREFIX;
        case ControlKind::kPicture:
            return style | SS_OWNERDRAW | SS_NOTIFY;
    }
    return style;
}

const wchar_t* ControlClass(ControlKind kind) {
    return kind == ControlKind::kLabel || kind == ControlKind::kPicture ? WC_STATICW : WC_BUTTONW;
}

RECT ScaledRect(const RECT& rect, UINT dpi) {
    return {Scaled(static_cast<int>(rect.left), dpi), Scaled(static_cast<int>(rect.top), dpi),
            Scaled(static_cast<int>(rect.right), dpi), Scaled(static_cast<int>(rect.bottom), dpi)};
}

void Place(HWND window, const RECT& rect) {
    SetWindowPos(window, nullptr, rect.left, rect.top, rect.right - rect.left,
                 rect.bottom - rect.top, SWP_NOZORDER | SWP_NOACTIVATE);
}

bool Checked(HWND button) {
    return SendMessageW(button, BM_GETCHECK, 0, 0) == BST_CHECKED;
}

void SetChecked(HWND button, bool checked) {
    SendMessageW(button, BM_SETCHECK, checked ? BST_CHECKED : BST_UNCHECKED, 0);
}

bool Shown(HWND window) {
    // The window's own flag: IsWindowVisible would also ask the page, which may be hidden.
    return (GetWindowLongPtrW(window, GWL_STYLE) & WS_VISIBLE) != 0;
}

}  // namespace

SetFormWindow::SetFormWindow(HINSTANCE instance, Settings& settings, HWND owner)
    : instance_(instance), owner_(owner), form_(settings, files_) {
    for (std::size_t i = 0; i < emblems_.size(); ++i) {
        emblems_[i] = std::make_unique<EmbeddedPicture>(instance, kEmblemResources[i]);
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
    // The controls as the form draws them, before the settings are shown.
    ShowControls(SettingsFormControls{});
    built_ = true;
    FormCreate();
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
            Button3Click();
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
    SetWindowTextW(dialog_, kCaption);
    const int bigIcon = GetSystemMetrics(SM_CXICON);
    const int smallIcon = GetSystemMetrics(SM_CXSMICON);
    SendMessageW(dialog_, WM_SETICON, ICON_BIG,
                 reinterpret_cast<LPARAM>(LoadImageW(instance_, MAKEINTRESOURCEW(IDI_PROGRAM_ICON),
                                                     IMAGE_ICON, bigIcon, bigIcon, LR_SHARED)));
    SendMessageW(dialog_, WM_SETICON, ICON_SMALL,
                 reinterpret_cast<LPARAM>(LoadImageW(instance_, MAKEINTRESOURCEW(IDI_PROGRAM_ICON),
                                                     IMAGE_ICON, smallIcon, smallIcon, LR_SHARED)));

    tab_ = CreateWindowExW(
        0, WC_TABCONTROLW, L"", WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_TABSTOP | WS_GROUP, 0,
        0, 0, 0, dialog_, reinterpret_cast<HMENU>(static_cast<INT_PTR>(kTab1)), instance_, nullptr);
    if (tab_ == nullptr) {
        throw ProgramError("設定ダイアログのタブを作れません");
    }
    for (int page = 0; page < kSetFormPageCount; ++page) {
        std::wstring caption(kPageCaptions[static_cast<std::size_t>(page)]);
        TCITEMW item{};
        item.mask = TCIF_TEXT;
        item.pszText = caption.data();
        SendMessageW(tab_, TCM_INSERTITEMW, static_cast<WPARAM>(page),
                     reinterpret_cast<LPARAM>(&item));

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
        pages_[static_cast<std::size_t>(page)] = pageWindow;
    }

    const auto places = SetFormControls();
    for (std::size_t row = 0; row < places.size(); ++row) {
        const ControlPlace& place = places[row];
        const HWND parent =
            place.page == kOnDialog ? dialog_ : pages_[static_cast<std::size_t>(place.page)];
        const std::wstring caption(place.caption);
        const HWND control = CreateWindowExW(
            0, ControlClass(place.kind), caption.c_str(), ControlStyle(place), 0, 0, 0, 0, parent,
            reinterpret_cast<HMENU>(static_cast<INT_PTR>(place.id)), instance_, nullptr);
        if (control == nullptr) {
            throw ProgramError("設定ダイアログの部品を作れません");
        }
        controls_[row] = control;
    }
    for (std::size_t i = 0; i < kThemeNames.size(); ++i) {
        SetWindowTextW(Control(kThemeNames[i]), WideFromUtf8(kReelThemes[i].name).c_str());
    }
    // The marks take their colours only from the classic drawing; the visual style would paint
    // them in its own text colour.
    for (const SetFormControlId id : kFrameColourButtons) {
        SetWindowTheme(Control(id), L"", L"");
    }
    // The notebook lies under its pages, so clicks on a page reach the page's controls.
    SetWindowPos(tab_, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    SendMessageW(dialog_, DM_SETDEFID, kButton1, 0);

    LayOut(WindowDpi(dialog_), nullptr);
}

void SetFormWindow::LayOut(UINT dpi, const POINT* origin) {
    dpi_ = dpi;
    for (std::size_t kind = 0; kind < fonts_.size(); ++kind) {
        const HFONT font =
            CreateFontW(-Scaled(FontPixels(static_cast<ControlFont>(kind)), dpi), 0, 0, 0,
                        FW_NORMAL, FALSE, FALSE, FALSE, SHIFTJIS_CHARSET, OUT_DEFAULT_PRECIS,
                        CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, FIXED_PITCH | FF_MODERN, kFontFace);
        if (font == nullptr) {
            throw ProgramError("設定ダイアログのフォントを作れません");
        }
        // The controls still hold the old font; they take the new one below, before anything
        // is drawn again.
        if (fonts_[kind] != nullptr) {
            DeleteObject(fonts_[kind]);
        }
        fonts_[kind] = font;
    }
    const HFONT body = fonts_[static_cast<std::size_t>(ControlFont::kBody)];
    SendMessageW(tab_, WM_SETFONT, reinterpret_cast<WPARAM>(body), FALSE);
    const RECT tabRect = ScaledRect(kTabPlace, dpi);
    Place(tab_, tabRect);

    // The pages fill the notebook's body, whose size depends on the tabs' font.
    RECT bodyArea{0, 0, tabRect.right - tabRect.left, tabRect.bottom - tabRect.top};
    SendMessageW(tab_, TCM_ADJUSTRECT, FALSE, reinterpret_cast<LPARAM>(&bodyArea));
    OffsetRect(&bodyArea, tabRect.left, tabRect.top);
    for (const HWND page : pages_) {
        Place(page, bodyArea);
    }

    const auto places = SetFormControls();
    for (std::size_t row = 0; row < places.size(); ++row) {
        const HWND control = controls_[row];
        SendMessageW(control, WM_SETFONT,
                     reinterpret_cast<WPARAM>(fonts_[static_cast<std::size_t>(places[row].font)]),
                     FALSE);
        Place(control, ScaledRect(places[row].rect, dpi));
    }

    const int iconSize = Scaled(32, dpi);
    const HICON icon = static_cast<HICON>(LoadImageW(instance_, MAKEINTRESOURCEW(IDI_PROGRAM_ICON),
                                                     IMAGE_ICON, iconSize, iconSize, 0));
    if (programIcon_ != nullptr) {
        DestroyIcon(programIcon_);
    }
    programIcon_ = icon;

    const RECT client{0, 0, Scaled(kSetFormClientSize.cx, dpi), Scaled(kSetFormClientSize.cy, dpi)};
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

HWND SetFormWindow::Control(SetFormControlId id) const {
    const auto places = SetFormControls();
    for (std::size_t row = 0; row < places.size(); ++row) {
        if (places[row].id == id) {
            return controls_[row];
        }
    }
    return nullptr;
}

void SetFormWindow::ShowPage(int page) const {
    for (int i = 0; i < kSetFormPageCount; ++i) {
        ShowWindow(pages_[static_cast<std::size_t>(i)], i == page ? SW_SHOW : SW_HIDE);
    }
}

void SetFormWindow::Command(int id, int code) {
    ReportingErrors(dialog_, [&] {
        switch (id) {
            case kButton1:
                Button1Click();
                break;
            case kButton2:
                Button2Click();
                break;
            case kButton3:
                Button3Click();
                break;
            case kSound:
                if (code == BN_CLICKED) {
                    SoundClick();
                }
                break;
            case kCheckList:
                if (code == BN_CLICKED) {
                    CheckListClick();
                }
                break;
            case kImage1:
                if (code == STN_DBLCLK) {
                    Image1DblClick();
                }
                break;
            default:
                // IDCANCEL, from Esc, among them: no button answers it.
                break;
        }
    });
}

bool SetFormWindow::DrawPicture(const DRAWITEMSTRUCT& item) const {
    for (std::size_t i = 0; i < kThemeEmblems.size(); ++i) {
        if (static_cast<int>(item.CtlID) == kThemeEmblems[i]) {
            emblems_[i]->Draw(item.hDC, item.rcItem);
            return true;
        }
    }
    if (static_cast<int>(item.CtlID) == kImage1) {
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
    const int id = GetDlgCtrlID(control);
    for (std::size_t i = 0; i < kFrameColourButtons.size(); ++i) {
        if (id == kFrameColourButtons[i]) {
            const RgbColour& colour = kFrameColours[i];
            SetTextColor(dc, RGB(colour.red, colour.green, colour.blue));
            SetBkMode(dc, TRANSPARENT);
            // The page's own background under the button, textured or plain.
            DrawThemeParentBackground(control, dc, nullptr);
            return reinterpret_cast<INT_PTR>(GetStockObject(NULL_BRUSH));
        }
    }
    // Every other control gets the page's default, the notebook's body.
    return FALSE;
}

void SetFormWindow::FormCreate() {
    form_.TakeControls(ControlsShown());
    Follow(form_.FormCreate());
}

void SetFormWindow::Button1Click() {
    form_.TakeControls(ControlsShown());
    Follow(form_.Button1Click());
}

void SetFormWindow::Button2Click() {
    form_.TakeControls(ControlsShown());
    Follow(form_.Button2Click());
}

void SetFormWindow::Button3Click() {
    form_.TakeControls(ControlsShown());
    Follow(form_.Button3Click());
}

void SetFormWindow::Image1DblClick() {
    form_.TakeControls(ControlsShown());
    form_.Image1DblClick();
    ShowControls(form_.Controls());
}

void SetFormWindow::SoundClick() {
    form_.TakeControls(ControlsShown());
    form_.SoundClick();
    ShowControls(form_.Controls());
}

void SetFormWindow::CheckListClick() {
    form_.TakeControls(ControlsShown());
    form_.CheckListClick();
    ShowControls(form_.Controls());
}

SettingsFormControls SetFormWindow::ControlsShown() const {
    SettingsFormControls controls = form_.Controls();
    const auto checkedRow = [this](const auto& buttons) {
        for (std::size_t i = 0; i < buttons.size(); ++i) {
            if (Checked(Control(buttons[i]))) {
                return i;
            }
        }
        return buttons.size();
    };
    controls.theme = checkedRow(kThemeButtons);
    controls.machineType = checkedRow(kMachineTypeButtons);
    controls.frameColour = checkedRow(kFrameColourButtons);
    controls.typeXShown = Shown(Control(kSpeckX));
    for (const CheckBoxField& box : kCheckBoxes) {
        const HWND control = Control(box.id);
        controls.*box.field = {Checked(control), IsWindowEnabled(control) != FALSE};
    }
    controls.page = static_cast<int>(SendMessageW(tab_, TCM_GETCURSEL, 0, 0));
    return controls;
}

void SetFormWindow::ShowControls(const SettingsFormControls& controls) const {
    // A radio group shows the model's row; a row outside the group leaves the buttons as they are.
    const auto checkRow = [this](const auto& buttons, std::size_t row) {
        if (row >= buttons.size()) {
            return;
        }
        for (std::size_t i = 0; i < buttons.size(); ++i) {
            SetChecked(Control(buttons[i]), i == row);
        }
    };
    checkRow(kThemeButtons, controls.theme);
    checkRow(kMachineTypeButtons, controls.machineType);
    checkRow(kFrameColourButtons, controls.frameColour);
    ShowWindow(Control(kSpeckX), controls.typeXShown ? SW_SHOWNA : SW_HIDE);
    for (const CheckBoxField& box : kCheckBoxes) {
        const HWND control = Control(box.id);
        const FormCheck& check = controls.*box.field;
        SetChecked(control, check.checked);
        EnableWindow(control, check.enabled ? TRUE : FALSE);
    }
    SendMessageW(tab_, TCM_SETCURSEL, static_cast<WPARAM>(controls.page), 0);
    ShowPage(controls.page);
}

void SetFormWindow::Follow(const SettingsFormAnswer& answer) {
    if (!answer.error.empty()) {
        ShowErrorBox(dialog_, answer.error);
    }
    ShowControls(form_.Controls());
    if (answer.close) {
        Close();
    }
}

void SetFormWindow::Close() {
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
