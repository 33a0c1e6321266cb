#include "windows/setup/page_turn_keys.h"

#include <commctrl.h>

namespace kugidama::win {

namespace {

bool Down(int key) {
    return (GetKeyState(key) & 0x8000) != 0;
}

// Tells the notebook's dialog what a click on a tab would: it may refuse the change, and it shows
// the page after it.
LRESULT Notify(HWND tab, UINT code) {
    NMHDR header{};
    header.hwndFrom = tab;
    header.idFrom = static_cast<UINT_PTR>(GetDlgCtrlID(tab));
    header.code = code;
    return SendMessageW(GetParent(tab), WM_NOTIFY, header.idFrom,
                        reinterpret_cast<LPARAM>(&header));
}

}  // namespace

bool TurnPageOnKey(const MSG& message, HWND dialog, HWND tab) {
    if (message.message != WM_KEYDOWN || !Down(VK_CONTROL) || dialog == nullptr ||
        (message.hwnd != dialog && !IsChild(dialog, message.hwnd))) {
        return false;
    }
    int step = 0;
    switch (message.wParam) {
        case VK_TAB:
            step = Down(VK_SHIFT) ? -1 : 1;
            break;
        case VK_NEXT:
            step = 1;
            break;
        case VK_PRIOR:
            step = -1;
            break;
        default:
            return false;
    }
    // A control that takes every key (an edit box of several lines) keeps Ctrl+Tab for itself.
    MSG asked = message;
    if ((SendMessageW(message.hwnd, WM_GETDLGCODE, message.wParam,
                      reinterpret_cast<LPARAM>(&asked)) &
         DLGC_WANTMESSAGE) != 0) {
        return false;
    }
    const int count = static_cast<int>(SendMessageW(tab, TCM_GETITEMCOUNT, 0, 0));
    const int current = static_cast<int>(SendMessageW(tab, TCM_GETCURSEL, 0, 0));
    if (count <= 1 || current < 0) {
        return true;
    }
    if (Notify(tab, TCN_SELCHANGING) != FALSE) {
        return true;
    }
    SendMessageW(tab, TCM_SETCURSEL, static_cast<WPARAM>((current + step + count) % count), 0);
    Notify(tab, TCN_SELCHANGE);
    // The keyboard was on a control of the page that went: it goes to the notebook, as after a
    // click on a tab, instead of staying on a hidden control.
    const HWND focus = GetFocus();
    if (focus == nullptr || !IsWindowVisible(focus)) {
        SendMessageW(dialog, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(tab), TRUE);
    }
    return true;
}

}  // namespace kugidama::win
