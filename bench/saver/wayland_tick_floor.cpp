// What a 50 Hz screen saver with the saver's picture costs on a Wayland compositor at the least:
// no toolkit, no game, one poll wait per 20 ms tick; an overlay layer surface per output, black,
// and on the first one the 480 x 184 picture (three reels turning in a frame) moved one pixel a
// tick, drawn into the one of two output-sized wl_shm buffers the compositor has released and
// committed with the damage of its old and new place. bench/saver-wayland-cpu.sh runs it beside
// the saver, so the saver's figures can be read against what the protocol, the compositor and the
// kernel's wake-ups cost by themselves on the same machine.
//
// usage: wayland_tick_floor   (on $WAYLAND_DISPLAY, every output, until SIGTERM or SIGINT)
#include <poll.h>
#include <wayland-client.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

#include "protocols/wlr-layer-shell-unstable-v1-client.h"
#include "qt/wayland/wayland_shm_buffer.h"

namespace {

using kugidama::WaylandShmBuffer;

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

struct Output {
    wl_output* output = nullptr;
    wl_surface* surface = nullptr;
    zwlr_layer_surface_v1* layer = nullptr;
    int width = 0;
    int height = 0;
    bool configured = false;
    std::array<std::unique_ptr<WaylandShmBuffer>, 2> buffers;
    // Where each buffer holds the picture (x, y; -1 before the first).
    std::array<std::array<int, 2>, 2> drawnAt = {{{-1, -1}, {-1, -1}}};
};

struct Client {
    wl_compositor* compositor = nullptr;
    wl_shm* shm = nullptr;
    zwlr_layer_shell_v1* layerShell = nullptr;
    std::vector<std::unique_ptr<Output>> outputs;
};

void Global(void* data, wl_registry* registry, std::uint32_t name, const char* interface,
            std::uint32_t version) {
    auto& client = *static_cast<Client*>(data);
    if (std::strcmp(interface, wl_compositor_interface.name) == 0) {
        client.compositor = static_cast<wl_compositor*>(
            wl_registry_bind(registry, name, &wl_compositor_interface, std::min(version, 4u)));
    } else if (std::strcmp(interface, wl_shm_interface.name) == 0) {
        client.shm = static_cast<wl_shm*>(wl_registry_bind(registry, name, &wl_shm_interface, 1));
    } else if (std::strcmp(interface, zwlr_layer_shell_v1_interface.name) == 0) {
        client.layerShell = static_cast<zwlr_layer_shell_v1*>(
            wl_registry_bind(registry, name, &zwlr_layer_shell_v1_interface, 1));
    } else if (std::strcmp(interface, wl_output_interface.name) == 0) {
        auto output = std::make_unique<Output>();
        output->output =
            static_cast<wl_output*>(wl_registry_bind(registry, name, &wl_output_interface, 1));
        client.outputs.push_back(std::move(output));
    }
}

void GlobalRemoved(void*, wl_registry*, std::uint32_t) {}

const wl_registry_listener kRegistryListener = {Global, GlobalRemoved};

void Configure(void* data, zwlr_layer_surface_v1* layer, std::uint32_t serial, std::uint32_t width,
               std::uint32_t height) {
    auto& output = *static_cast<Output*>(data);
    zwlr_layer_surface_v1_ack_configure(layer, serial);
    output.width = static_cast<int>(width);
    output.height = static_cast<int>(height);
    output.configured = true;
}

void Closed(void*, zwlr_layer_surface_v1*) {
    stop = 1;
}

const zwlr_layer_surface_v1_listener kLayerListener = {Configure, Closed};

// A strip of coloured rows, made once, as the X11 floor uploads its strip once.
std::vector<std::uint32_t> MakeStrip() {
    std::vector<std::uint32_t> strip(std::size_t(kCell) * kStripRows);
    for (std::size_t i = 0; i < strip.size(); ++i) {
        strip[i] = static_cast<std::uint32_t>(i * 2654435761u) & 0x00FFFFFFu;
    }
    return strip;
}

// The picture at (left, top) of `buffer`: the frame black, the three reels copied from the strip,
// which turns 8 rows a tick.
void DrawPicture(WaylandShmBuffer& buffer, int left, int top, const std::array<int, 3>& reelRows,
                 const std::vector<std::uint32_t>& strip) {
    for (int y = 0; y < kHeight; ++y) {
        std::uint32_t* row = buffer.Row(top + y) + left;
        if (y < kWindowTop || y >= kWindowTop + kCell) {
            std::fill_n(row, kWidth, 0u);
            continue;
        }
        std::fill_n(row, kWindowLefts.front(), 0u);
        for (std::size_t reel = 0; reel < reelRows.size(); ++reel) {
            const int stripRow = (reelRows[reel] + y - kWindowTop) % kStripRows;
            const std::uint32_t* from = strip.data() + std::size_t(stripRow) * kCell;
            std::copy(from, from + kCell, row + kWindowLefts[reel]);
        }
        const int right = kWindowLefts.back() + kCell;
        std::fill_n(row + right, kWidth - right, 0u);
    }
}

void Erase(WaylandShmBuffer& buffer, int left, int top) {
    for (int y = 0; y < kHeight; ++y) {
        std::fill_n(buffer.Row(top + y) + left, kWidth, 0u);
    }
}

}  // namespace

int main() {
    std::signal(SIGTERM, Stop);
    std::signal(SIGINT, Stop);
    wl_display* display = wl_display_connect(nullptr);
    if (display == nullptr) {
        std::fprintf(stderr, "wayland_tick_floor: no Wayland display\n");
        return 1;
    }
    Client client;
    wl_registry* registry = wl_display_get_registry(display);
    wl_registry_add_listener(registry, &kRegistryListener, &client);
    wl_display_roundtrip(display);
    if (client.compositor == nullptr || client.shm == nullptr || client.layerShell == nullptr ||
        client.outputs.empty()) {
        std::fprintf(stderr, "wayland_tick_floor: the compositor offers no layer shell\n");
        return 1;
    }
    for (auto& output : client.outputs) {
        output->surface = wl_compositor_create_surface(client.compositor);
        output->layer = zwlr_layer_shell_v1_get_layer_surface(
            client.layerShell, output->surface, output->output, ZWLR_LAYER_SHELL_V1_LAYER_OVERLAY,
            "wayland_tick_floor");
        zwlr_layer_surface_v1_set_anchor(output->layer, ZWLR_LAYER_SURFACE_V1_ANCHOR_TOP |
                                                            ZWLR_LAYER_SURFACE_V1_ANCHOR_BOTTOM |
                                                            ZWLR_LAYER_SURFACE_V1_ANCHOR_LEFT |
                                                            ZWLR_LAYER_SURFACE_V1_ANCHOR_RIGHT);
        zwlr_layer_surface_v1_set_exclusive_zone(output->layer, -1);
        zwlr_layer_surface_v1_set_keyboard_interactivity(output->layer, 1);
        zwlr_layer_surface_v1_add_listener(output->layer, &kLayerListener, output.get());
        wl_surface_commit(output->surface);
    }
    wl_display_roundtrip(display);
    for (auto& output : client.outputs) {
        if (!output->configured || output->width <= 0 || output->height <= 0) {
            std::fprintf(stderr, "wayland_tick_floor: an output was not configured\n");
            return 1;
        }
        for (auto& buffer : output->buffers) {
            buffer = WaylandShmBuffer::Create(client.shm, output->width, output->height);
            if (!buffer) {
                std::fprintf(stderr, "wayland_tick_floor: no shared memory: %s\n",
                             std::strerror(errno));
                return 1;
            }
        }
        wl_surface_attach(output->surface, output->buffers[0]->Buffer(), 0, 0);
        wl_surface_damage_buffer(output->surface, 0, 0, output->width, output->height);
        output->buffers[0]->MarkBusy();
        wl_surface_commit(output->surface);
    }
    wl_display_flush(display);

    Output& playing = *client.outputs.front();
    int left = (playing.width - kWidth) / 2;
    int top = (playing.height - kHeight) / 2;
    int shownLeft = -1;
    int shownTop = -1;
    int dx = 1;
    int dy = 1;
    std::array<int, 3> reelRows = {0, 400, 800};
    const std::vector<std::uint32_t> strip = MakeStrip();
    pollfd connection{wl_display_get_fd(display), POLLIN, 0};
    auto next = std::chrono::steady_clock::now();
    while (stop == 0) {
        while (wl_display_prepare_read(display) != 0) {
            wl_display_dispatch_pending(display);
        }
        wl_display_flush(display);
        const auto wait = std::chrono::duration_cast<std::chrono::milliseconds>(
            next - std::chrono::steady_clock::now());
        if (wait.count() > 0 && poll(&connection, 1, static_cast<int>(wait.count())) > 0) {
            if (wl_display_read_events(display) < 0) {
                break;
            }
        } else {
            wl_display_cancel_read(display);
        }
        if (wl_display_dispatch_pending(display) < 0) {
            break;
        }
        if (std::chrono::steady_clock::now() < next) {
            continue;  // woken by the compositor (a buffer released), not by the tick
        }
        next += std::chrono::milliseconds(20);
        std::size_t free = 0;
        while (free < playing.buffers.size() && playing.buffers[free]->Busy()) {
            ++free;
        }
        if (free == playing.buffers.size()) {
            continue;  // both with the compositor: this tick's picture is left out
        }
        if (left + dx < 0 || left + dx + kWidth > playing.width) {
            dx = -dx;
        }
        if (top + dy < 0 || top + dy + kHeight > playing.height) {
            dy = -dy;
        }
        left += dx;
        top += dy;
        for (int& row : reelRows) {
            row = (row + 8) % kStripRows;
        }
        WaylandShmBuffer& buffer = *playing.buffers[free];
        auto& drawnAt = playing.drawnAt[free];
        if (drawnAt[0] >= 0) {
            Erase(buffer, drawnAt[0], drawnAt[1]);
        }
        DrawPicture(buffer, left, top, reelRows, strip);
        drawnAt = {left, top};
        wl_surface_attach(playing.surface, buffer.Buffer(), 0, 0);
        if (shownLeft >= 0) {
            wl_surface_damage_buffer(playing.surface, shownLeft, shownTop, kWidth, kHeight);
        }
        wl_surface_damage_buffer(playing.surface, left, top, kWidth, kHeight);
        buffer.MarkBusy();
        wl_surface_commit(playing.surface);
        shownLeft = left;
        shownTop = top;
    }
    client.outputs.clear();
    wl_display_disconnect(display);
    return 0;
}
