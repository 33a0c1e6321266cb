// What a 50 Hz screen saver with the saver's picture costs at the least: no toolkit, no game, one
// poll wait per 20 ms tick, then the same X requests as the saver's ticks (the display's border
// and frame filled, three reel windows copied from a strip the X server keeps, the whole moved one
// pixel a tick). bench/saver-cpu.sh runs it beside the saver, so the saver's figures can be read
// against what the X protocol and the kernel's wake-ups cost by themselves on the same machine.
//
// usage: x11_tick_floor   (on $DISPLAY, full screen, until SIGTERM or SIGINT)
#include <poll.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

constexpr int kWidth = 480;
constexpr int kHeight = 184;
constexpr int kCell = 144;
constexpr int kStripRows = 12 * kCell;
constexpr int kWindowTop = 22;
constexpr std::array<int, 3> kWindowLefts = {24, 168, 312};

volatile std::sig_atomic_t stop = 0;

void Stop(int) {
    stop = 1;
}

xcb_rectangle_t Rect(int x, int y, int width, int height) {
    return {static_cast<std::int16_t>(x), static_cast<std::int16_t>(y),
            static_cast<std::uint16_t>(width), static_cast<std::uint16_t>(height)};
}

}  // namespace

int main() {
    std::signal(SIGTERM, Stop);
    std::signal(SIGINT, Stop);
    xcb_connection_t* x = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(x) != 0) {
        std::fprintf(stderr, "x11_tick_floor: cannot open the display\n");
        return 1;
    }
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(x)).data;
    const int screenWidth = screen->width_in_pixels;
    const int screenHeight = screen->height_in_pixels;

    const xcb_window_t window = xcb_generate_id(x);
    const std::uint32_t windowValues[] = {screen->black_pixel, 1};
    xcb_create_window(
        x, screen->root_depth, window, screen->root, 0, 0, static_cast<std::uint16_t>(screenWidth),
        static_cast<std::uint16_t>(screenHeight), 0, XCB_WINDOW_CLASS_INPUT_OUTPUT,
        screen->root_visual, XCB_CW_BACK_PIXEL | XCB_CW_OVERRIDE_REDIRECT, windowValues);
    xcb_map_window(x, window);
    const xcb_gcontext_t gc = xcb_generate_id(x);
    const std::uint32_t gcValues[] = {screen->black_pixel, 0};
    xcb_create_gc(x, gc, window, XCB_GC_FOREGROUND | XCB_GC_GRAPHICS_EXPOSURES, gcValues);

    // A strip of coloured rows, uploaded once in requests of 64 rows.
    const xcb_pixmap_t strip = xcb_generate_id(x);
    xcb_create_pixmap(x, screen->root_depth, strip, window, kCell, kStripRows);
    std::vector<std::uint32_t> rows(std::size_t(kCell) * 64);
    for (int top = 0; top < kStripRows; top += 64) {
        for (std::size_t i = 0; i < rows.size(); ++i) {
            rows[i] = static_cast<std::uint32_t>((top * kCell + i) * 2654435761u) & 0x00FFFFFFu;
        }
        xcb_put_image(x, XCB_IMAGE_FORMAT_Z_PIXMAP, strip, gc, kCell, 64, 0,
                      static_cast<std::int16_t>(top), 0, screen->root_depth,
                      static_cast<std::uint32_t>(rows.size() * sizeof(std::uint32_t)),
                      reinterpret_cast<const std::uint8_t*>(rows.data()));
    }
    xcb_flush(x);

    int left = (screenWidth - kWidth) / 2;
    int top = (screenHeight - kHeight) / 2;
    int dx = 1;
    int dy = 1;
    std::array<int, 3> reelRows = {0, 400, 800};
    pollfd connection{xcb_get_file_descriptor(x), POLLIN, 0};
    auto next = std::chrono::steady_clock::now();
    while (stop == 0 && xcb_connection_has_error(x) == 0) {
        next += std::chrono::milliseconds(20);
        const auto wait = std::chrono::duration_cast<std::chrono::milliseconds>(
            next - std::chrono::steady_clock::now());
        if (wait.count() > 0) {
            poll(&connection, 1, static_cast<int>(wait.count()));
        }
        while (xcb_generic_event_t* event = xcb_poll_for_event(x)) {
            std::free(event);
        }
        if (left + dx < 0 || left + dx + kWidth > screenWidth) {
            dx = -dx;
        }
        if (top + dy < 0 || top + dy + kHeight > screenHeight) {
            dy = -dy;
        }
        left += dx;
        top += dy;
        const int bottom = kWindowTop + kCell;
        const int right = kWindowLefts.back() + kCell;
        const xcb_rectangle_t frame[] = {
            Rect(left, top, kWidth, kWindowTop),
            Rect(left, top + bottom, kWidth, kHeight - bottom),
            Rect(left, top + kWindowTop, kWindowLefts.front(), kCell),
            Rect(left + right, top + kWindowTop, kWidth - right, kCell),
        };
        xcb_poly_fill_rectangle(x, window, gc, 4, frame);
        for (std::size_t reel = 0; reel < reelRows.size(); ++reel) {
            // Every reel turns; its rows wrap round the strip's end in two copies.
            reelRows[reel] = (reelRows[reel] + 8) % kStripRows;
            const int first = std::min(kCell, kStripRows - reelRows[reel]);
            const int windowLeft = left + kWindowLefts[reel];
            xcb_copy_area(x, strip, window, gc, 0, static_cast<std::int16_t>(reelRows[reel]),
                          static_cast<std::int16_t>(windowLeft),
                          static_cast<std::int16_t>(top + kWindowTop), kCell,
                          static_cast<std::uint16_t>(first));
            if (first < kCell) {
                xcb_copy_area(x, strip, window, gc, 0, 0, static_cast<std::int16_t>(windowLeft),
                              static_cast<std::int16_t>(top + kWindowTop + first), kCell,
                              static_cast<std::uint16_t>(kCell - first));
            }
        }
        xcb_flush(x);
    }
    xcb_disconnect(x);
    return 0;
}
