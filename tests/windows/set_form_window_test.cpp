// The settings dialog on Windows, made from the core's layout table: each reel theme's line and
// each machine type's button reach it, and each theme's pictures are among the program's
// resources. Runs under wine (scripts/check-windows.sh), with the program's pictures.
#include "windows/setup/set_form_window.h"

#include <gtest/gtest.h>
#include <objbase.h>
#include <windows.h>

#include <string>
#include <vector>

#include "core/engine/machine_types.h"
#include "core/records/reel_themes.h"
#include "core/setup/settings_form_layout.h"
#include "tests/windows/window_test_fixture.h"
#include "windows/platform/embedded_picture.h"
#include "windows/platform/wide_text.h"

namespace kugidama::win {
namespace {

struct Child {
    HWND window;
    std::wstring className;
    std::wstring text;
    LONG_PTR style;
    RECT place;  // on the screen
};

std::vector<Child> ChildrenOf(HWND parent) {
    std::vector<Child> children;
    EnumChildWindows(
        parent,
        [](HWND window, LPARAM found) -> BOOL {
            wchar_t className[64]{};
            GetClassNameW(window, className, 64);
            wchar_t text[256]{};
            GetWindowTextW(window, text, 256);
            RECT place{};
            GetWindowRect(window, &place);
            reinterpret_cast<std::vector<Child>*>(found)->push_back(
                {window, className, text, GetWindowLongPtrW(window, GWL_STYLE), place});
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&children));
    return children;
}

bool IsButtonOfKind(const Child& child, LONG_PTR kind) {
    return _wcsicmp(child.className.c_str(), L"Button") == 0 && (child.style & BS_TYPEMASK) == kind;
}

class SetFormWindowTest : public kugidama::testing::WindowTest {};

// A theme is a row of the themes' table: on the dialog it has its radio button, its emblem and
// its name on one line, and the program has its pictures.
TEST_F(SetFormWindowTest, EveryThemeHasItsLineAndItsPicturesEveryTypeItsButton) {
    Settings settings;
    SetFormWindow dialog(GetModuleHandleW(nullptr), settings);
    const std::vector<Child> children = ChildrenOf(dialog.Handle());
    for (const ReelTheme& theme : kReelThemes) {
        SCOPED_TRACE(theme.number);
        const std::wstring name = WideFromUtf8(theme.name);
        const Child* label = nullptr;
        for (const Child& child : children) {
            if (child.text == name) {
                label = &child;
            }
        }
        ASSERT_NE(label, nullptr) << "no name";
        const LONG line = (label->place.top + label->place.bottom) / 2;
        // On the same page: the pages lie over each other.
        const auto onItsLine = [&](const Child& child) {
            return GetParent(child.window) == GetParent(label->window) && child.place.top <= line &&
                   line < child.place.bottom;
        };
        int buttons = 0;
        int emblems = 0;
        for (const Child& child : children) {
            buttons += IsButtonOfKind(child, BS_AUTORADIOBUTTON) && onItsLine(child) ? 1 : 0;
            emblems += (child.style & SS_TYPEMASK) == SS_OWNERDRAW &&
                               _wcsicmp(child.className.c_str(), L"Static") == 0 && onItsLine(child)
                           ? 1
                           : 0;
        }
        EXPECT_EQ(buttons, 1);
        EXPECT_EQ(emblems, 1);

        const PixelBuffer strip = EmbeddedPixels(GetModuleHandleW(nullptr), theme.stripPicture);
        EXPECT_EQ(strip.width(), 144);
        EXPECT_EQ(strip.height(), 1728);
        const PixelBuffer emblem = EmbeddedPixels(GetModuleHandleW(nullptr), theme.emblemPicture);
        EXPECT_EQ(emblem.width(), 63);
        EXPECT_EQ(emblem.height(), 63);
    }
    for (const MachineType& type : kMachineTypes) {
        SCOPED_TRACE(type.letter);
        const std::wstring caption = WideFromUtf8(type.dialogChoice);
        int found = 0;
        for (const Child& child : children) {
            if (IsButtonOfKind(child, BS_AUTORADIOBUTTON) && child.text == caption) {
                ++found;
                // The hidden type waits for the viewer to uncover it.
                EXPECT_EQ((child.style & WS_VISIBLE) == 0, type.hiddenInDialog);
            }
        }
        EXPECT_EQ(found, 1);
    }
    // The layout table keeps its controls within this room on every page.
    for (const Child& child : children) {
        if (child.className == L"#32770") {
            EXPECT_GE(child.place.right - child.place.left, kSettingsFormPageRoom.width);
            EXPECT_GE(child.place.bottom - child.place.top, kSettingsFormPageRoom.height);
        }
    }
}

}  // namespace
}  // namespace kugidama::win
