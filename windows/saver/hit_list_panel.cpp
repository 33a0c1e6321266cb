/*
 * Runs a child dialog made from an empty in-memory template, whose controls are created by hand
 * and laid out from one table of 96-DPI places. Creation, SetDpi and the drawing code share dpi_
 * and font_; SetDpi rescales every control and replaces the font. The saver's message loop offers
 * each message to IsPanelMessage, which keeps Enter for the run and leaves the rest to the dialog
 * manager. Button clicks come back through PanelProcedure to Handle, which calls the actions given
 * at construction. An action may destroy the panel, so both routes work from local copies and
 * touch no member afterwards.
 */
#include "windows/saver/hit_list_panel.h"

#include <commctrl.h>

#include <algorithm>
#include <array>

#include "core/records/program_error.h"
#include "windows/platform/dpi_scale.h"
#include "windows/platform/embedded_picture.h"
#include "windows/platform/error_box.h"
#include "windows/platform/wide_text.h"

namespace kugidama::win {

namespace {

// The controls' numbers; the buttons' are not IDOK or IDCANCEL, so that no key the dialog
// manager turns into those presses one by itself.
enum PanelControlId : int {
    kLabel1 = 201,
    kLabel2,
    kPanel2,
    kPanel3,
    kListBox1,
    kImage0,
    kButton1,
    kButton2,
};

// Places on the panel, in pixels.
constexpr RECT Place(int left, int top, int width, int height) {
    return {left, top, left + width, top + height};
}
constexpr RECT kLabel1Place = Place(24, 32, 161, 13);
constexpr RECT kLabel2Place = Place(196, 32, 149, 13);
constexpr RECT kPanel2Place = Place(8, 8, 93, 17);
// The heads and the list share their left edge (96) and width (253), so a head stands over its
// column. The list begins at 68, one pixel above the heads' bottom edge at 69.
constexpr RECT kPanel3Place = Place(96, 52, 253, 17);
constexpr RECT kListBox1Place = Place(96, 68, 253, 149);
constexpr RECT kImage0Place = Place(16, 72, 63, 63);
constexpr RECT kButton1Place = Place(84, 224, 89, 21);
constexpr RECT kButton2Place = Place(184, 224, 89, 21);

// Every control's place, for laying them out at a DPI.
struct ControlPlace {
    PanelControlId id;
    RECT place;
};
// SetDpi walks this table to place each control and hand it the new font. A control left out would
// keep its 96-DPI place and go on using a font that SetDpi deletes.
constexpr std::array kControlPlaces{
    ControlPlace{kLabel1, kLabel1Place},     ControlPlace{kLabel2, kLabel2Place},
    ControlPlace{kPanel2, kPanel2Place},     ControlPlace{kPanel3, kPanel3Place},
    ControlPlace{kListBox1, kListBox1Place}, ControlPlace{kImage0, kImage0Place},
    ControlPlace{kButton1, kButton1Place},   ControlPlace{kButton2, kButton2Place},
};

constexpr int kFontHeight = 13;
constexpr int kLineHeight = 13;
// A fixed-pitch face: the heads in kPanel3's caption are set over the list's columns by blanks
// alone, which a proportional face would shift.
constexpr wchar_t kFontFace[] = L"ＭＳ ゴシック";
constexpr COLORREF kBlack = RGB(0, 0, 0);
constexpr COLORREF kRed = RGB(255, 0, 0);

// The least a dialog template may hold: the header, then a zero word each for no menu, the
// standard dialog class and an empty title. Left zeroed, the header also counts no controls, so
// nothing has to follow the title.
struct EmptyDialogTemplate {
    DLGTEMPLATE header;
    WORD menu;
    WORD windowClass;
    WCHAR title;
};

// The bevels' width: a pixel at 96 DPI, whole pixels more on denser monitors.
int BevelWidth(UINT dpi) {
    // Whole division, so the bevel grows only at full multiples: with a design DPI of 96, 144
    // gives 1, 192 gives 2 and 240 still 2.
    return dpi >= 2 * kDesignDpi ? static_cast<int>(dpi / kDesignDpi) : 1;
}

// A bevel of `width` pixels around `area`: light at the top and left and dark at the bottom and
// right when raised, the other way round when lowered.
void DrawBevel(HDC dc, const RECT& area, bool raised, int width) {
    const HBRUSH light = GetSysColorBrush(COLOR_BTNHIGHLIGHT);
    const HBRUSH dark = GetSysColorBrush(COLOR_BTNSHADOW);
    const HBRUSH topLeft = raised ? light : dark;
    const HBRUSH bottomRight = raised ? dark : light;
    // The top and left strips stop `width` short of the far corners, which go to the bottom and
    // right strips. For a 10 x 10 area and width 1 the top covers columns 0 to 8 and the right
    // strip takes column 9 from row 0 down. The brushes are the system's own and must not be
    // deleted.
    const RECT top{area.left, area.top, area.right - width, area.top + width};
    const RECT left{area.left, area.top, area.left + width, area.bottom - width};
    const RECT bottom{area.left, area.bottom - width, area.right, area.bottom};
    const RECT right{area.right - width, area.top, area.right, area.bottom};
    FillRect(dc, &top, topLeft);
    FillRect(dc, &left, topLeft);
    FillRect(dc, &bottom, bottomRight);
    FillRect(dc, &right, bottomRight);
}

// A caption panel: the button face, a one-pixel bevel and its caption in its colour.
void DrawCaptionPanel(HWND control, HDC dc, const RECT& area, bool raised, COLORREF colour,
                      UINT alignment, int bevel) {
    FillRect(dc, &area, GetSysColorBrush(COLOR_BTNFACE));
    DrawBevel(dc, area, raised, bevel);
    // One character more than the text, for the terminator GetWindowTextW writes; the resize to
    // the copied count then drops it. An empty caption ends as an empty string.
    std::wstring caption(static_cast<std::size_t>(GetWindowTextLengthW(control)) + 1, L'\0');
    caption.resize(static_cast<std::size_t>(
        GetWindowTextW(control, caption.data(), static_cast<int>(caption.size()))));
    RECT inside = area;
    InflateRect(&inside, -bevel, -bevel);
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, colour);
    // The device context is lent by the control being drawn, so its own font goes back in before
    // returning; the control's font stays owned by the panel.
    const auto oldFont =
        SelectObject(dc, reinterpret_cast<HFONT>(SendMessageW(control, WM_GETFONT, 0, 0)));
    DrawTextW(dc, caption.c_str(), static_cast<int>(caption.size()), &inside,
              alignment | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    SelectObject(dc, oldFont);
}

}  // namespace

HitListPanel::HitListPanel(HINSTANCE instance, HWND parent, Actions actions)
    : instance_(instance), parent_(parent), actions_(std::move(actions)) {
    // A dialog of its own, so that the system's dialog manager gives its buttons the keyboard of
    // a dialog; a child, hidden, with no caption.
    EmptyDialogTemplate dialogTemplate{};
    dialogTemplate.header.style = WS_CHILD | WS_CLIPSIBLINGS;
    // The returned handle is not needed: WM_INITDIALOG arrives during this call, and
    // PanelProcedure stores the window in panel_ there. A panel_ still null afterwards means that
    // no dialog was made.
    CreateDialogIndirectParamW(instance, &dialogTemplate.header, parent, PanelProcedure,
                               reinterpret_cast<LPARAM>(this));
    if (panel_ == nullptr) {
        throw ProgramError("大当りリストのパネルを作れません");
    }
    // The destructor does not run for an object whose constructor throws, so the dialog is
    // destroyed here. Its WM_DESTROY still reaches Handle, which is possible because the members
    // are alive until the exception leaves the constructor.
    try {
        BuildControls();
    } catch (...) {
        DestroyWindow(panel_);
        throw;
    }
}

HitListPanel::~HitListPanel() {
    // panel_ is already null when the parent window went first and took the panel with it.
    // Otherwise the owner pointer is cleared before the window is destroyed, so no message sent
    // meanwhile enters Handle. The font goes last, once no control can be using it.
    if (panel_ != nullptr) {
        SetWindowLongPtrW(panel_, DWLP_USER, 0);
        DestroyWindow(panel_);
    }
    if (font_ != nullptr) {
        DeleteObject(font_);
    }
}

// Makes one child control at its 96-DPI place; a child's number travels in the menu argument.
// While BuildControls runs, font_ is still null, which gives the control the system font until
// SetDpi sends the real one.
HWND HitListPanel::MakeControl(const wchar_t* windowClass, const wchar_t* text, DWORD style,
                               DWORD exStyle, int id, const RECT& place) {
    const HWND control =
        CreateWindowExW(exStyle, windowClass, text, WS_CHILD | WS_VISIBLE | style, place.left,
                        place.top, place.right - place.left, place.bottom - place.top, panel_,
                        reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), instance_, nullptr);
    if (control == nullptr) {
        throw ProgramError("大当りリストのパネルの部品を作れません");
    }
    SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(font_), FALSE);
    return control;
}

void HitListPanel::BuildControls() {
    // In the order the Tab key walks: 終了 first, then 継続; nothing else takes it.
    button1_ = MakeControl(WC_BUTTONW, L"終了(&X)", WS_TABSTOP | WS_GROUP | BS_DEFPUSHBUTTON, 0,
                           kButton1, kButton1Place);
    button2_ = MakeControl(WC_BUTTONW, L"継続(&C)", WS_TABSTOP | BS_PUSHBUTTON, 0, kButton2,
                           kButton2Place);
    label1_ = MakeControl(WC_STATICW, L"マシンスペック タイプＡ", SS_LEFT | SS_NOPREFIX | WS_GROUP,
                          0, kLabel1, kLabel1Place);
    label2_ = MakeControl(WC_STATICW, L"", SS_LEFT | SS_NOPREFIX, 0, kLabel2, kLabel2Place);
    // The three owner-drawn statics paint nothing themselves: each asks the panel through
    // WM_DRAWITEM, answered in DrawItem. The captions given here are kept as window text and read
    // back by DrawCaptionPanel.
    MakeControl(WC_STATICW, L"大当りリスト", SS_OWNERDRAW, 0, kPanel2, kPanel2Place);
    MakeControl(WC_STATICW, L"当り目  回転数 モード 時刻", SS_OWNERDRAW, 0, kPanel3, kPanel3Place);
    MakeControl(WC_STATICW, L"", SS_OWNERDRAW, 0, kImage0, kImage0Place);
    // LBS_NOINTEGRALHEIGHT keeps the list at exactly the height asked for; without it the list box
    // would shrink to a whole number of lines. There is no sort style, so lines stay in the order
    // they were added.
    listBox_ = MakeControl(WC_LISTBOXW, L"",
                           WS_VSCROLL | LBS_NOTIFY | LBS_NOINTEGRALHEIGHT | LBS_HASSTRINGS,
                           WS_EX_CLIENTEDGE, kListBox1, kListBox1Place);
    SendMessageW(panel_, DM_SETDEFID, kButton1, 0);
    // Last, because SetDpi looks the controls up by their numbers and needs them all to exist.
    SetDpi(WindowDpi(parent_));
}

// Scales the edges rather than the width and height, so controls that share an edge still share it
// at every DPI: the heads and the list both end at 349 and both get the same scaled right edge.
RECT HitListPanel::ScaledPlace(const RECT& place) const {
    return {Scaled(place.left, dpi_), Scaled(place.top, dpi_), Scaled(place.right, dpi_),
            Scaled(place.bottom, dpi_)};
}

SIZE HitListPanel::Size() const {
    return {Scaled(kListPanelWidth, dpi_), Scaled(kListPanelHeight, dpi_)};
}

void HitListPanel::SetDpi(UINT dpi) {
    // The font is made before anything else changes, so a failure throws with the panel still
    // whole at its old DPI. The negative height asks for the height of the characters, without the
    // internal leading a positive one would include.
    const HFONT font = CreateFontW(-Scaled(kFontHeight, dpi), 0, 0, 0, FW_NORMAL, FALSE, FALSE,
                                   FALSE, SHIFTJIS_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                                   DEFAULT_QUALITY, FIXED_PITCH | FF_MODERN, kFontFace);
    if (font == nullptr) {
        throw ProgramError("大当りリストのフォントを作れません");
    }
    // Set before Size and ScaledPlace are called, since both read dpi_.
    dpi_ = dpi;
    SendMessageW(panel_, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    const SIZE size = Size();
    SetWindowPos(panel_, nullptr, 0, 0, size.cx, size.cy,
                 SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOMOVE);
    for (const ControlPlace& control : kControlPlaces) {
        const HWND window = GetDlgItem(panel_, control.id);
        const RECT place = ScaledPlace(control.place);
        SendMessageW(window, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
        SetWindowPos(window, nullptr, place.left, place.top, place.right - place.left,
                     place.bottom - place.top, SWP_NOZORDER | SWP_NOACTIVATE);
    }
    // After the font, which sets a height of its own.
    SendMessageW(listBox_, LB_SETITEMHEIGHT, 0, Scaled(kLineHeight, dpi));
    // The controls hold the old font until they have the new one.
    if (font_ != nullptr) {
        DeleteObject(font_);
    }
    font_ = font;
    InvalidateRect(panel_, nullptr, TRUE);
}

// Moves the panel without resizing it; the corner is already in the parent's pixels and is not
// scaled. These texts are UTF-8, unlike the Shift-JIS lines AddLine takes.
void HitListPanel::SetUp(const ListPanelSetUp& setUp) {
    SetWindowPos(panel_, nullptr, setUp.topLeft.left, setUp.topLeft.top, 0, 0,
                 SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    SetWindowTextW(label1_, WideFromUtf8(setUp.machineType).c_str());
    SetWindowTextW(label2_, WideFromUtf8(setUp.startTime).c_str());
}

void HitListPanel::SetEmblem(const ReelTheme* theme) {
    // The old emblem is dropped first, so a null theme, or one numbered outside 1 to
    // kReelThemeCount, leaves the place empty.
    emblem_.reset();
    if (theme != nullptr && theme->number >= 1 && theme->number <= kReelThemeCount) {
        emblem_ = std::make_unique<EmbeddedPicture>(instance_, theme->emblemPicture);
    }
    InvalidateRect(GetDlgItem(panel_, kImage0), nullptr, TRUE);
}

void HitListPanel::AddLine(const std::string& shiftJisLine) {
    // The converted text is a temporary that lives until the end of this statement. That is long
    // enough: SendMessageW returns only after the list box has stored its own copy.
    SendMessageW(listBox_, LB_ADDSTRING, 0,
                 reinterpret_cast<LPARAM>(WideFromShiftJis(shiftJisLine).c_str()));
}

void HitListPanel::Show(bool shown) {
    if (shown) {
        // Above the saver's other children (the information panel) wherever they overlap.
        SetWindowPos(panel_, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_SHOWWINDOW);
        // As the dialog manager moves the keyboard, so that 終了 is drawn as the default button.
        SendMessageW(panel_, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(button1_), TRUE);
        return;
    }
    // The focus is read before the panel is hidden, so the answer does not depend on what hiding
    // does to it. The parent gets the keyboard only if the panel or one of its controls had it.
    const HWND focused = GetFocus();
    const bool hadKeyboard = focused != nullptr && (focused == panel_ || IsChild(panel_, focused));
    ShowWindow(panel_, SW_HIDE);
    if (hadKeyboard) {
        SetFocus(parent_);
    }
}

ListPanelFocus HitListPanel::Focus() const {
    const HWND focused = GetFocus();
    // The null test matters: GetFocus gives null when no window of this thread has the keyboard,
    // and that would match a button handle that is null.
    if (focused != nullptr && focused == button1_) {
        return ListPanelFocus::kEnd;
    }
    if (focused != nullptr && focused == button2_) {
        return ListPanelFocus::kContinue;
    }
    return ListPanelFocus::kNone;
}

bool HitListPanel::IsPanelMessage(MSG& message) {
    if (panel_ == nullptr || !IsWindowVisible(panel_) ||
        (message.hwnd != panel_ && !IsChild(panel_, message.hwnd))) {
        return false;
    }
    if (message.message == WM_KEYDOWN && message.wParam == VK_RETURN) {
        // The run decides what Enter presses; the dialog manager would press the default button
        // whatever has the keyboard.
        const ListPanelFocus focus = Focus();
        // Copied to locals before the call, as in Handle: what Enter sets off may destroy the
        // panel and actions_ with it, even while the function is running.
        const std::function<void(ListPanelFocus)> enter = actions_.enter;
        const HWND owner = parent_;
        if (enter) {
            ReportingErrors(owner, [&] { enter(focus); });
        }
        // Handled even when no action is set, so Enter never gets through to the dialog manager.
        return true;
    }
    // When this is true, the dialog manager has already translated and dispatched the message, and
    // the loop must not do so again.
    return IsDialogMessageW(panel_, &message) != FALSE;
}

int HitListPanel::LineCount() const {
    return static_cast<int>(SendMessageW(listBox_, LB_GETCOUNT, 0, 0));
}

std::wstring HitListPanel::LineText(int index) const {
    // The length leaves out the terminator that LB_GETTEXT writes, hence the extra character: a
    // line of 30 needs a buffer of 31 and is cut back to the 30 copied. An index outside the list
    // gives LB_ERR and so an empty string.
    const LRESULT length = SendMessageW(listBox_, LB_GETTEXTLEN, static_cast<WPARAM>(index), 0);
    if (length == LB_ERR) {
        return {};
    }
    std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
    const LRESULT copied = SendMessageW(listBox_, LB_GETTEXT, static_cast<WPARAM>(index),
                                        reinterpret_cast<LPARAM>(text.data()));
    text.resize(copied == LB_ERR ? 0 : static_cast<std::size_t>(copied));
    return text;
}

INT_PTR CALLBACK HitListPanel::PanelProcedure(HWND window, UINT message, WPARAM wParam,
                                              LPARAM lParam) {
    if (message == WM_INITDIALOG) {
        auto* self = reinterpret_cast<HitListPanel*>(lParam);
        // From here on the window leads back to its object. Messages that come before this one
        // find a null pointer below and get the dialog's default handling.
        SetWindowLongPtrW(window, DWLP_USER, lParam);
        self->panel_ = window;
        // FALSE tells the dialog manager not to set the keyboard focus itself; Show does that when
        // the panel opens.
        return FALSE;
    }
    auto* self = reinterpret_cast<HitListPanel*>(GetWindowLongPtrW(window, DWLP_USER));
    if (self == nullptr) {
        return FALSE;
    }
    return self->Handle(message, wParam, lParam);
}

// For most messages TRUE means handled and FALSE asks for the default handling. The two colour
// messages are exceptions, where the brush itself is returned as the result.
INT_PTR HitListPanel::Handle(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_COMMAND: {
            const int id = LOWORD(wParam);
            if (HIWORD(wParam) != BN_CLICKED || (id != kButton1 && id != kButton2)) {
                // IDCANCEL, from Esc, among them: the panel has no button for it.
                return TRUE;
            }
            // The action may close the saver window and this panel with it: nothing of the
            // panel is touched after it.
            const std::function<void()> action = id == kButton1 ? actions_.end : actions_.goOn;
            const HWND owner = parent_;
            if (action) {
                ReportingErrors(owner, action);
            }
            return TRUE;
        }
        case WM_DRAWITEM:
            return DrawItem(*reinterpret_cast<const DRAWITEMSTRUCT*>(lParam)) ? TRUE : FALSE;
        case WM_CTLCOLORSTATIC: {
            const auto dc = reinterpret_cast<HDC>(wParam);
            // The control draws its text with these colours and fills the rest of its area with
            // the returned brush, so the background colour and the brush have to match or the text
            // would stand in a box of another shade.
            SetTextColor(dc, kBlack);
            SetBkColor(dc, GetSysColor(COLOR_BTNFACE));
            return reinterpret_cast<INT_PTR>(GetSysColorBrush(COLOR_BTNFACE));
        }
        case WM_CTLCOLORLISTBOX: {
            const auto dc = reinterpret_cast<HDC>(wParam);
            SetTextColor(dc, kBlack);
            SetBkColor(dc, GetSysColor(COLOR_WINDOW));
            return reinterpret_cast<INT_PTR>(GetSysColorBrush(COLOR_WINDOW));
        }
        case WM_PAINT: {
            // The panel's own edge: a raised bevel outside and another inside it.
            PAINTSTRUCT paint;
            const HDC dc = BeginPaint(panel_, &paint);
            RECT area;
            GetClientRect(panel_, &area);
            const int bevel = BevelWidth(dpi_);
            DrawBevel(dc, area, true, bevel);
            InflateRect(&area, -bevel, -bevel);
            DrawBevel(dc, area, true, bevel);
            EndPaint(panel_, &paint);
            return TRUE;
        }
        case WM_DESTROY:
            // Also reached when the parent is destroyed before this object. The null handle then
            // keeps the destructor and IsPanelMessage away from a dead window.
            panel_ = nullptr;
            return FALSE;
        default:
            return FALSE;
    }
}

bool HitListPanel::DrawItem(const DRAWITEMSTRUCT& item) const {
    switch (item.CtlID) {
        case kPanel2:
            DrawCaptionPanel(item.hwndItem, item.hDC, item.rcItem, true, kRed, DT_CENTER,
                             BevelWidth(dpi_));
            return true;
        case kPanel3:
            DrawCaptionPanel(item.hwndItem, item.hDC, item.rcItem, false, kBlack, DT_LEFT,
                             BevelWidth(dpi_));
            return true;
        case kImage0:
            FillRect(item.hDC, &item.rcItem, GetSysColorBrush(COLOR_BTNFACE));
            if (emblem_) {
                // The largest whole multiple of the picture its place holds, centred there: a
                // picture stays sharp only so.
                const int placeWidth = item.rcItem.right - item.rcItem.left;
                const int placeHeight = item.rcItem.bottom - item.rcItem.top;
                // The smaller of the two whole quotients, so that both sides fit: a 32 x 32
                // picture in a 126 x 126 place gets 3, is drawn 96 x 96 and leaves 15 pixels on
                // each side. A picture larger than its place gives 0, raised to 1, and is drawn at
                // its own size.
                const int multiple = std::max(
                    1, std::min(placeWidth / emblem_->Width(), placeHeight / emblem_->Height()));
                const int width = emblem_->Width() * multiple;
                const int height = emblem_->Height() * multiple;
                const int left = item.rcItem.left + (placeWidth - width) / 2;
                const int top = item.rcItem.top + (placeHeight - height) / 2;
                emblem_->Draw(item.hDC, {left, top, left + width, top + height});
            }
            return true;
        default:
            return false;
    }
}

}  // namespace kugidama::win
