// kugidama-test-pointer: the Wayland tests' pointer. The headless seat has none, so this client
// makes one (zwlr_virtual_pointer_v1), waits for the compositor to give it to the seat, and moves
// or clicks it.
//
// Usage: kugidama-test-pointer [-s MS] STEP...
//   -s MS       waits MS milliseconds after making the pointer, before the first step (the
//               compositor must have the device on its seat before it takes its events), and
//               between the steps
//   move DX DY  moves the pointer by DX, DY pixels
//   to X Y W H  moves it to X, Y of a W x H area (the layout of every output)
//   click       presses and releases the left button
//   press, release  the left button alone
// Ends with 0 once every step reached the compositor, 2 on bad arguments, 1 when the compositor
// has no virtual pointers.
#include <linux/input-event-codes.h>
#include <wayland-client.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "protocols/wlr-virtual-pointer-unstable-v1-client.h"

namespace {

struct Globals {
    wl_seat* seat = nullptr;
    zwlr_virtual_pointer_manager_v1* manager = nullptr;
};

void Global(void* data, wl_registry* registry, std::uint32_t name, const char* interface,
            std::uint32_t) {
    auto* globals = static_cast<Globals*>(data);
    if (std::strcmp(interface, wl_seat_interface.name) == 0 && globals->seat == nullptr) {
        globals->seat =
            static_cast<wl_seat*>(wl_registry_bind(registry, name, &wl_seat_interface, 1));
    } else if (std::strcmp(interface, zwlr_virtual_pointer_manager_v1_interface.name) == 0) {
        globals->manager = static_cast<zwlr_virtual_pointer_manager_v1*>(
            wl_registry_bind(registry, name, &zwlr_virtual_pointer_manager_v1_interface, 1));
    }
}

void GlobalRemoved(void*, wl_registry*, std::uint32_t) {}

const wl_registry_listener kRegistryListener = {Global, GlobalRemoved};

std::uint32_t Now() {
    using namespace std::chrono;
    return static_cast<std::uint32_t>(
        duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

int Usage() {
    std::fprintf(stderr,
                 "usage: kugidama-test-pointer [-s MS] (move DX DY | to X Y W H | click | press "
                 "| release)...\n");
    return 2;
}

bool Number(const char* text, long& value) {
    char* end = nullptr;
    value = std::strtol(text, &end, 10);
    return end != text && *end == '\0';
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    long pause = 0;
    std::size_t at = 0;
    if (at + 1 < args.size() && args[at] == "-s") {
        if (!Number(args[at + 1].c_str(), pause) || pause < 0) {
            return Usage();
        }
        at += 2;
    }
    if (at == args.size()) {
        return Usage();
    }
    wl_display* display = wl_display_connect(nullptr);
    if (display == nullptr) {
        std::fprintf(stderr, "kugidama-test-pointer: no Wayland display\n");
        return 1;
    }
    Globals globals;
    wl_registry* registry = wl_display_get_registry(display);
    wl_registry_add_listener(registry, &kRegistryListener, &globals);
    wl_display_roundtrip(display);
    if (globals.manager == nullptr) {
        std::fprintf(stderr, "kugidama-test-pointer: the compositor offers no virtual pointer\n");
        wl_display_disconnect(display);
        return 1;
    }
    zwlr_virtual_pointer_v1* pointer =
        zwlr_virtual_pointer_manager_v1_create_virtual_pointer(globals.manager, globals.seat);
    wl_display_roundtrip(display);
    const auto wait = [&] {
        wl_display_roundtrip(display);
        std::this_thread::sleep_for(std::chrono::milliseconds(pause));
    };
    wait();
    const auto button = [&](bool pressed) {
        zwlr_virtual_pointer_v1_button(
            pointer, Now(), BTN_LEFT,
            pressed ? WL_POINTER_BUTTON_STATE_PRESSED : WL_POINTER_BUTTON_STATE_RELEASED);
        zwlr_virtual_pointer_v1_frame(pointer);
    };
    for (; at < args.size(); wait()) {
        const std::string& step = args[at++];
        long values[4] = {};
        const auto numbers = [&](int count) {
            if (at + static_cast<std::size_t>(count) > args.size()) {
                return false;
            }
            for (int i = 0; i < count; ++i) {
                if (!Number(args[at++].c_str(), values[i])) {
                    return false;
                }
            }
            return true;
        };
        if (step == "move" && numbers(2)) {
            zwlr_virtual_pointer_v1_motion(pointer, Now(), wl_fixed_from_int(int(values[0])),
                                           wl_fixed_from_int(int(values[1])));
            zwlr_virtual_pointer_v1_frame(pointer);
        } else if (step == "to" && numbers(4) && values[2] > 0 && values[3] > 0) {
            zwlr_virtual_pointer_v1_motion_absolute(
                pointer, Now(), std::uint32_t(values[0]), std::uint32_t(values[1]),
                std::uint32_t(values[2]), std::uint32_t(values[3]));
            zwlr_virtual_pointer_v1_frame(pointer);
        } else if (step == "click") {
            button(true);
            button(false);
        } else if (step == "press") {
            button(true);
        } else if (step == "release") {
            button(false);
        } else {
            return Usage();
        }
    }
    zwlr_virtual_pointer_v1_destroy(pointer);
    wl_display_roundtrip(display);
    zwlr_virtual_pointer_manager_v1_destroy(globals.manager);
    if (globals.seat != nullptr) {
        wl_seat_destroy(globals.seat);
    }
    wl_registry_destroy(registry);
    wl_display_disconnect(display);
    return 0;
}
