// The saver window started with a preview parent (/s <window>): a plain child over the parent's
// whole inside, not on top of anything, that refuses to let another screen saver start and goes
// with its parent. Runs under wine (scripts/check-windows.sh), with the program's pictures.
#include "windows/saver/saver_window.h"

#include <gtest/gtest.h>
#include <objbase.h>
#include <windows.h>

#include <cstdint>

#include "core/records/process_records.h"
#include "core/records/program_error.h"
#include "tests/windows/window_test_fixture.h"

namespace kugidama::win {
namespace {

class SaverWindowTest : public kugidama::testing::WindowTest {};

TEST_F(SaverWindowTest, FillsThePreviewParentAsAPlainChild) {
    struct Case {
        const char* name;
        int width;
        int height;
    };
    // A settings dialog's small preview, where the picture is scaled, and a window larger than
    // the display.
    const Case cases[] = {{"small", 152, 112}, {"large", 640, 480}};
    for (const Case& c : cases) {
        const HWND parent = CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 0, 0, c.width, c.height,
                                            nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
        ASSERT_NE(parent, nullptr) << c.name;
        RECT inside{};
        GetClientRect(parent, &inside);
        ProcessRecords records;
        {
            SaverWindow saver(GetModuleHandleW(nullptr), records,
                              static_cast<std::int32_t>(reinterpret_cast<std::intptr_t>(parent)));
            const HWND child = FindWindowExW(parent, nullptr, L"KugidamaSaver", nullptr);
            ASSERT_NE(child, nullptr) << c.name;
            const LONG_PTR style = GetWindowLongPtrW(child, GWL_STYLE);
            EXPECT_TRUE(style & WS_CHILD) << c.name;
            EXPECT_FALSE(style & WS_POPUP) << c.name;
            EXPECT_FALSE(GetWindowLongPtrW(child, GWL_EXSTYLE) & WS_EX_TOPMOST) << c.name;
            RECT area{};
            GetClientRect(child, &area);
            EXPECT_EQ(area.right, inside.right) << c.name;
            EXPECT_EQ(area.bottom, inside.bottom) << c.name;
            EXPECT_EQ(SendMessageW(child, WM_SYSCOMMAND, SC_SCREENSAVE, 0), 1) << c.name;
            // The parent's end takes the saver with it; the run ends as on a close.
            DestroyWindow(parent);
            EXPECT_FALSE(IsWindow(child)) << c.name;
        }
        // The pointer is back.
        const int count = ShowCursor(TRUE);
        ShowCursor(FALSE);
        EXPECT_GE(count, 1) << c.name;
    }
}

TEST_F(SaverWindowTest, APreviewParentThatIsNoWindowIsAnError) {
    ProcessRecords records;
    // An odd number is never a window handle.
    EXPECT_THROW(SaverWindow(GetModuleHandleW(nullptr), records, 12345), ProgramError);
}

}  // namespace
}  // namespace kugidama::win
