#include "qt/wayland/wayland_saver_screen.h"

#include <linux/input-event-codes.h>
#include <sys/mman.h>
#include <unistd.h>
#include <wayland-client.h>
#include <wayland-cursor.h>
#include <xkbcommon/xkbcommon.h>

#include <QAbstractButton>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QImage>
#include <QKeyEvent>
#include <QKeySequence>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QSocketNotifier>
#include <QStyleHints>
#include <QWidget>
#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "core/engine/display_drift.h"
#include "protocols/viewporter-client.h"
#include "protocols/wlr-layer-shell-unstable-v1-client.h"
#include "qt/wayland/wayland_shm_buffer.h"

namespace kugidama {

namespace {

// The versions the saver speaks: wl_output 2 for its scale, wl_seat 4 (the events of a later
// pointer would need listeners of their own), the layer shell 3 (keyboard exclusivity since 1).
constexpr std::uint32_t kOutputVersion = 2;
constexpr std::uint32_t kSeatVersion = 4;
constexpr std::uint32_t kLayerShellVersion = 3;
constexpr std::uint32_t kCompositorVersion = 4;

// A key as Qt names it, from its symbol in the seat's keymap (a virtual keyboard brings a keymap
// of its own, so the codes alone say nothing): the keys the list panel answers by name (Tab,
// Enter, Space, the arrows, Escape) and the modifiers; letters and digits by their character.
// Any other key is still a key to the saver.
int QtKeyOf(xkb_keysym_t symbol) {
    struct Named {
        xkb_keysym_t symbol;
        int key;
    };
    static constexpr std::array kNamed = {
        Named{XKB_KEY_Escape, Qt::Key_Escape},
        Named{XKB_KEY_Tab, Qt::Key_Tab},
        Named{XKB_KEY_ISO_Left_Tab, Qt::Key_Backtab},
        Named{XKB_KEY_Return, Qt::Key_Return},
        Named{XKB_KEY_KP_Enter, Qt::Key_Enter},
        Named{XKB_KEY_space, Qt::Key_Space},
        Named{XKB_KEY_BackSpace, Qt::Key_Backspace},
        Named{XKB_KEY_Up, Qt::Key_Up},
        Named{XKB_KEY_Down, Qt::Key_Down},
        Named{XKB_KEY_Left, Qt::Key_Left},
        Named{XKB_KEY_Right, Qt::Key_Right},
        Named{XKB_KEY_Shift_L, Qt::Key_Shift},
        Named{XKB_KEY_Shift_R, Qt::Key_Shift},
        Named{XKB_KEY_Control_L, Qt::Key_Control},
        Named{XKB_KEY_Control_R, Qt::Key_Control},
        Named{XKB_KEY_Alt_L, Qt::Key_Alt},
        Named{XKB_KEY_Alt_R, Qt::Key_Alt},
        Named{XKB_KEY_ISO_Level3_Shift, Qt::Key_AltGr},
        Named{XKB_KEY_Super_L, Qt::Key_Meta},
        Named{XKB_KEY_Super_R, Qt::Key_Meta},
    };
    for (const Named& named : kNamed) {
        if (named.symbol == symbol) {
            return named.key;
        }
    }
    const std::uint32_t character = xkb_keysym_to_utf32(symbol);
    if (character >= 'a' && character <= 'z') {
        return Qt::Key_A + static_cast<int>(character - 'a');
    }
    if ((character >= 'A' && character <= 'Z') || (character >= '0' && character <= '9')) {
        return static_cast<int>(character);
    }
    return Qt::Key_unknown;
}

// A subsurface over the playing output's black: the display, or one of the panels.
struct Layer {
    wl_surface* surface = nullptr;
    wl_subsurface* subsurface = nullptr;
    std::array<std::unique_ptr<WaylandShmBuffer>, 2> buffers;
    // What each buffer lacks of the picture, in the layer's logical pixels.
    std::array<QRect, 2> stale;
    // Changed since the last commit but not yet committed: no buffer was free.
    QRect pending;
    QSize size;
    QPoint position;
    int scale = 1;
    bool shown = false;
    bool mapped = false;
    // A panel's widget and its picture at the layer's scale (none for the display).
    QPointer<QWidget> widget;
    QImage picture;
};

struct Output {
    std::uint32_t name = 0;
    wl_output* output = nullptr;
    int scale = 1;
    wl_surface* surface = nullptr;
    zwlr_layer_surface_v1* layer = nullptr;
    wp_viewport* viewport = nullptr;
    std::unique_ptr<WaylandShmBuffer> black;
    QSize size;
    bool configured = false;
};

}  // namespace

struct WaylandSaverScreen::Wayland {
    Wayland(WaylandSaverScreen& screen, QWidget& w) : self(&screen), window(w) {}

    WaylandSaverScreen* self;
    QWidget& window;
    // A commit of the playing output's surface is on its way (see CommitParent).
    bool commitPosted = false;
    CoverInput cover;
    std::function<void()> lost;
    wl_display* connection = nullptr;
    wl_registry* registry = nullptr;
    wl_compositor* compositor = nullptr;
    wl_subcompositor* subcompositor = nullptr;
    wl_shm* shm = nullptr;
    wp_viewporter* viewporter = nullptr;
    zwlr_layer_shell_v1* layerShell = nullptr;
    wl_seat* seat = nullptr;
    wl_pointer* pointer = nullptr;
    wl_keyboard* keyboard = nullptr;
    std::vector<std::unique_ptr<Output>> outputs;
    std::unique_ptr<QSocketNotifier> notifier;
    bool withdrawn = false;
    bool gone = false;

    // The display and the panels, on the output named layersOn.
    Layer reels;
    std::vector<std::unique_ptr<Layer>> widgets;
    Output* layersOn = nullptr;
    const ReelDisplay* displayPicture = nullptr;
    QSize layout;

    // The pointer.
    wl_surface* pointerSurface = nullptr;
    std::uint32_t pointerSerial = 0;
    QPointF pointerAt;
    Qt::MouseButtons buttons;
    bool pointerShown = false;
    wl_cursor_theme* cursorTheme = nullptr;
    wl_surface* cursorSurface = nullptr;
    std::uint32_t lastPressTime = 0;
    QPointF lastPressAt;
    bool lastPressCounted = false;
    // The keyboard's map and state, from the seat.
    xkb_context* xkb = nullptr;
    xkb_keymap* keymap = nullptr;
    xkb_state* keyState = nullptr;
    Qt::KeyboardModifiers modifiers;

    ~Wayland();
    static const wl_registry_listener kRegistryListener;
    static const wl_output_listener kOutputListener;
    static const zwlr_layer_surface_v1_listener kLayerListener;
    static const wl_seat_listener kSeatListener;
    static const wl_pointer_listener kPointerListener;
    static const wl_keyboard_listener kKeyboardListener;

    void AddOutput(std::uint32_t name, std::uint32_t version);
    void RemoveOutput(std::uint32_t name);
    void CoverOutput(Output& output);
    void UncoverOutput(Output& output);
    void Configured(Output& output, std::uint32_t serial, QSize size);
    Output* Playing();
    // Puts the display and the panels on the playing output (again, after a change of outputs).
    void FollowPlaying();
    void DetachLayers();
    void AttachLayer(Layer& layer);
    void CommitParent();
    void Present(Layer& layer, const QRect& changed);
    void CopyInto(Layer& layer, WaylandShmBuffer& buffer, const QRect& area);
    void HideLayer(Layer& layer);
    void RetryPending();
    Layer* WidgetLayer(QWidget* widget);
    void RenderWidget(Layer& layer);
    void RefreshWidgets();
    void ApplyPointer();

    // Input.
    void PointerMoved(QPointF at);
    void PointerButton(std::uint32_t time, std::uint32_t button, bool pressed);
    void Key(std::uint32_t code, bool pressed);
    void MoveFocus(QWidget& from, bool forward);
    void Keymap(std::uint32_t format, int fd, std::uint32_t size);
    void Modifiers(std::uint32_t depressed, std::uint32_t latched, std::uint32_t locked,
                   std::uint32_t group);
    // Where the pointer is, as the widget that gets its events and the point in that widget;
    // nullptr over another output's black.
    QWidget* PointerTarget(QPointF& local);
    // The number of the output under the pointer, for the covers' input.
    int CoverNumber() const;
    void SendMouse(QEvent::Type type, Qt::MouseButton button);
};

namespace {

template <typename T>
void DestroyWith(T*& object, void (*destroy)(T*)) {
    if (object != nullptr) {
        destroy(object);
        object = nullptr;
    }
}

}  // namespace

WaylandSaverScreen::Wayland::~Wayland() {
    DetachLayers();
    reels.buffers = {};
    DestroyWith(reels.surface, wl_surface_destroy);
    for (auto& layer : widgets) {
        layer->buffers = {};
        DestroyWith(layer->surface, wl_surface_destroy);
    }
    for (auto& output : outputs) {
        UncoverOutput(*output);
        if (output->output != nullptr) {
            wl_output_destroy(output->output);
        }
    }
    DestroyWith(cursorSurface, wl_surface_destroy);
    DestroyWith(cursorTheme, wl_cursor_theme_destroy);
    DestroyWith(pointer, wl_pointer_destroy);
    DestroyWith(keyboard, wl_keyboard_destroy);
    DestroyWith(keyState, xkb_state_unref);
    DestroyWith(keymap, xkb_keymap_unref);
    DestroyWith(xkb, xkb_context_unref);
    DestroyWith(seat, wl_seat_destroy);
    DestroyWith(layerShell, zwlr_layer_shell_v1_destroy);
    DestroyWith(viewporter, wp_viewporter_destroy);
    DestroyWith(shm, wl_shm_destroy);
    DestroyWith(subcompositor, wl_subcompositor_destroy);
    DestroyWith(compositor, wl_compositor_destroy);
    DestroyWith(registry, wl_registry_destroy);
    if (connection != nullptr) {
        wl_display_flush(connection);
        wl_display_disconnect(connection);
    }
}

const wl_registry_listener WaylandSaverScreen::Wayland::kRegistryListener = {
    +[](void* data, wl_registry* registry, std::uint32_t name, const char* interface,
        std::uint32_t version) {
        auto& wl = *static_cast<Wayland*>(data);
        const std::string_view named(interface);
        const auto bind = [&](const wl_interface* kind, std::uint32_t highest) {
            return wl_registry_bind(registry, name, kind, std::min(version, highest));
        };
        if (named == wl_compositor_interface.name && wl.compositor == nullptr) {
            wl.compositor =
                static_cast<wl_compositor*>(bind(&wl_compositor_interface, kCompositorVersion));
        } else if (named == wl_subcompositor_interface.name && wl.subcompositor == nullptr) {
            wl.subcompositor = static_cast<wl_subcompositor*>(bind(&wl_subcompositor_interface, 1));
        } else if (named == wl_shm_interface.name && wl.shm == nullptr) {
            wl.shm = static_cast<wl_shm*>(bind(&wl_shm_interface, 1));
        } else if (named == wp_viewporter_interface.name && wl.viewporter == nullptr) {
            wl.viewporter = static_cast<wp_viewporter*>(bind(&wp_viewporter_interface, 1));
        } else if (named == zwlr_layer_shell_v1_interface.name && wl.layerShell == nullptr) {
            wl.layerShell = static_cast<zwlr_layer_shell_v1*>(
                bind(&zwlr_layer_shell_v1_interface, kLayerShellVersion));
        } else if (named == wl_seat_interface.name && wl.seat == nullptr) {
            wl.seat = static_cast<wl_seat*>(bind(&wl_seat_interface, kSeatVersion));
            wl_seat_add_listener(wl.seat, &kSeatListener, &wl);
        } else if (named == wl_output_interface.name) {
            wl.AddOutput(name, version);
        }
    },
    +[](void* data, wl_registry*, std::uint32_t name) {
        static_cast<Wayland*>(data)->RemoveOutput(name);
    },
};

const wl_output_listener WaylandSaverScreen::Wayland::kOutputListener = {
    +[](void*, wl_output*, std::int32_t, std::int32_t, std::int32_t, std::int32_t, std::int32_t,
        const char*, const char*, std::int32_t) {},
    +[](void*, wl_output*, std::uint32_t, std::int32_t, std::int32_t, std::int32_t) {},
    +[](void*, wl_output*) {},
    +[](void* data, wl_output*, std::int32_t factor) {
        static_cast<Output*>(data)->scale = std::max(1, factor);
    },
    nullptr,  // name and description: wl_output 4, not bound
    nullptr,
};

const zwlr_layer_surface_v1_listener WaylandSaverScreen::Wayland::kLayerListener = {
    +[](void* data, zwlr_layer_surface_v1* layer, std::uint32_t serial, std::uint32_t width,
        std::uint32_t height) {
        auto* wl = static_cast<Wayland*>(data);
        for (auto& output : wl->outputs) {
            if (output->layer == layer) {
                wl->Configured(*output, serial,
                               QSize(static_cast<int>(width), static_cast<int>(height)));
                return;
            }
        }
    },
    +[](void* data, zwlr_layer_surface_v1* layer) {
        // The compositor took the output's surface away (the output was switched off): that
        // output is let go.
        auto* wl = static_cast<Wayland*>(data);
        for (auto& output : wl->outputs) {
            if (output->layer == layer) {
                wl->UncoverOutput(*output);
                wl->FollowPlaying();
                return;
            }
        }
    },
};

const wl_seat_listener WaylandSaverScreen::Wayland::kSeatListener = {
    +[](void* data, wl_seat* seat, std::uint32_t capabilities) {
        auto& wl = *static_cast<Wayland*>(data);
        const bool pointer = (capabilities & WL_SEAT_CAPABILITY_POINTER) != 0;
        const bool keyboard = (capabilities & WL_SEAT_CAPABILITY_KEYBOARD) != 0;
        if (pointer && wl.pointer == nullptr) {
            wl.pointer = wl_seat_get_pointer(seat);
            wl_pointer_add_listener(wl.pointer, &kPointerListener, &wl);
        } else if (!pointer && wl.pointer != nullptr) {
            // The pointer stays where it was, over the same surface, for the next device: a
            // compositor sends a new pointer no enter until it moves.
            DestroyWith(wl.pointer, wl_pointer_destroy);
        }
        if (keyboard && wl.keyboard == nullptr) {
            wl.keyboard = wl_seat_get_keyboard(seat);
            wl_keyboard_add_listener(wl.keyboard, &kKeyboardListener, &wl);
        } else if (!keyboard && wl.keyboard != nullptr) {
            DestroyWith(wl.keyboard, wl_keyboard_destroy);
        }
    },
    +[](void*, wl_seat*, const char*) {},
};

const wl_pointer_listener WaylandSaverScreen::Wayland::kPointerListener = {
    // enter
    +[](void* data, wl_pointer*, std::uint32_t serial, wl_surface* surface, wl_fixed_t x,
        wl_fixed_t y) {
        auto& wl = *static_cast<Wayland*>(data);
        wl.pointerSurface = surface;
        wl.pointerSerial = serial;
        wl.ApplyPointer();
        wl.PointerMoved(QPointF(wl_fixed_to_double(x), wl_fixed_to_double(y)));
    },
    // leave
    +[](void* data, wl_pointer*, std::uint32_t, wl_surface*) {
        static_cast<Wayland*>(data)->pointerSurface = nullptr;
    },
    // motion
    +[](void* data, wl_pointer*, std::uint32_t, wl_fixed_t x, wl_fixed_t y) {
        static_cast<Wayland*>(data)->PointerMoved(
            QPointF(wl_fixed_to_double(x), wl_fixed_to_double(y)));
    },
    // button
    +[](void* data, wl_pointer*, std::uint32_t, std::uint32_t time, std::uint32_t button,
        std::uint32_t state) {
        static_cast<Wayland*>(data)->PointerButton(time, button,
                                                   state == WL_POINTER_BUTTON_STATE_PRESSED);
    },
    // axis: the wheel is no input the saver ends on, as on X11
    +[](void*, wl_pointer*, std::uint32_t, std::uint32_t, wl_fixed_t) {},
    nullptr,  // the events of wl_pointer 5 and later: not bound
    nullptr,
    nullptr,
    nullptr,
    nullptr,
};

const wl_keyboard_listener WaylandSaverScreen::Wayland::kKeyboardListener = {
    // keymap
    +[](void* data, wl_keyboard*, std::uint32_t format, std::int32_t fd, std::uint32_t size) {
        static_cast<Wayland*>(data)->Keymap(format, fd, size);
    },
    // enter: keys already held when the saver came are no press of the viewer's
    +[](void*, wl_keyboard*, std::uint32_t, wl_surface*, wl_array*) {},
    // leave
    +[](void*, wl_keyboard*, std::uint32_t, wl_surface*) {},
    // key
    +[](void* data, wl_keyboard*, std::uint32_t, std::uint32_t, std::uint32_t key,
        std::uint32_t state) {
        static_cast<Wayland*>(data)->Key(key, state == WL_KEYBOARD_KEY_STATE_PRESSED);
    },
    // modifiers
    +[](void* data, wl_keyboard*, std::uint32_t, std::uint32_t depressed, std::uint32_t latched,
        std::uint32_t locked, std::uint32_t group) {
        static_cast<Wayland*>(data)->Modifiers(depressed, latched, locked, group);
    },
    // repeat_info: a held key is one press to the saver
    +[](void*, wl_keyboard*, std::int32_t, std::int32_t) {},
};

void WaylandSaverScreen::Wayland::Keymap(std::uint32_t format, int fd, std::uint32_t size) {
    DestroyWith(keyState, xkb_state_unref);
    DestroyWith(keymap, xkb_keymap_unref);
    if (format == WL_KEYBOARD_KEYMAP_FORMAT_XKB_V1 && size > 0) {
        void* text = mmap(nullptr, size, PROT_READ, MAP_PRIVATE, fd, 0);
        if (text != MAP_FAILED) {
            if (xkb == nullptr) {
                xkb = xkb_context_new(XKB_CONTEXT_NO_FLAGS);
            }
            if (xkb != nullptr) {
                // The map ends with a zero byte within `size`.
                keymap = xkb_keymap_new_from_buffer(xkb, static_cast<const char*>(text),
                                                    strnlen(static_cast<const char*>(text), size),
                                                    XKB_KEYMAP_FORMAT_TEXT_V1,
                                                    XKB_KEYMAP_COMPILE_NO_FLAGS);
            }
            munmap(text, size);
        }
    }
    close(fd);
    if (keymap != nullptr) {
        keyState = xkb_state_new(keymap);
    }
}

void WaylandSaverScreen::Wayland::Modifiers(std::uint32_t depressed, std::uint32_t latched,
                                            std::uint32_t locked, std::uint32_t group) {
    if (keyState == nullptr) {
        return;
    }
    xkb_state_update_mask(keyState, depressed, latched, locked, 0, 0, group);
    const auto active = [&](const char* name) {
        return xkb_state_mod_name_is_active(keyState, name, XKB_STATE_MODS_EFFECTIVE) > 0;
    };
    modifiers = {};
    modifiers.setFlag(Qt::ShiftModifier, active(XKB_MOD_NAME_SHIFT));
    modifiers.setFlag(Qt::ControlModifier, active(XKB_MOD_NAME_CTRL));
    modifiers.setFlag(Qt::AltModifier, active(XKB_MOD_NAME_ALT));
    modifiers.setFlag(Qt::MetaModifier, active(XKB_MOD_NAME_LOGO));
}

void WaylandSaverScreen::Wayland::AddOutput(std::uint32_t name, std::uint32_t version) {
    auto output = std::make_unique<Output>();
    output->name = name;
    output->output = static_cast<wl_output*>(
        wl_registry_bind(registry, name, &wl_output_interface, std::min(version, kOutputVersion)));
    wl_output_add_listener(output->output, &kOutputListener, output.get());
    outputs.push_back(std::move(output));
    if (layerShell != nullptr && compositor != nullptr && !withdrawn) {
        CoverOutput(*outputs.back());
    }
}

void WaylandSaverScreen::Wayland::RemoveOutput(std::uint32_t name) {
    const auto found = std::find_if(outputs.begin(), outputs.end(),
                                    [name](const auto& output) { return output->name == name; });
    if (found == outputs.end()) {
        return;
    }
    if (layersOn == found->get()) {
        DetachLayers();
    }
    UncoverOutput(**found);
    wl_output_destroy((*found)->output);
    outputs.erase(found);
    FollowPlaying();
}

void WaylandSaverScreen::Wayland::CoverOutput(Output& output) {
    if (output.surface != nullptr) {
        return;
    }
    output.surface = wl_compositor_create_surface(compositor);
    output.layer = zwlr_layer_shell_v1_get_layer_surface(
        layerShell, output.surface, output.output, ZWLR_LAYER_SHELL_V1_LAYER_OVERLAY, "kugidama");
    zwlr_layer_surface_v1_set_anchor(
        output.layer, ZWLR_LAYER_SURFACE_V1_ANCHOR_TOP | ZWLR_LAYER_SURFACE_V1_ANCHOR_BOTTOM |
                          ZWLR_LAYER_SURFACE_V1_ANCHOR_LEFT | ZWLR_LAYER_SURFACE_V1_ANCHOR_RIGHT);
    zwlr_layer_surface_v1_set_size(output.layer, 0, 0);
    zwlr_layer_surface_v1_set_exclusive_zone(output.layer, -1);
    zwlr_layer_surface_v1_set_keyboard_interactivity(output.layer, 1);  // exclusive
    zwlr_layer_surface_v1_add_listener(output.layer, &kLayerListener, this);
    if (viewporter != nullptr) {
        output.viewport = wp_viewporter_get_viewport(viewporter, output.surface);
    }
    // No buffer before the first configure, which gives the size.
    wl_surface_commit(output.surface);
}

void WaylandSaverScreen::Wayland::UncoverOutput(Output& output) {
    if (layersOn == &output) {
        DetachLayers();
    }
    DestroyWith(output.viewport, wp_viewport_destroy);
    DestroyWith(output.layer, zwlr_layer_surface_v1_destroy);
    DestroyWith(output.surface, wl_surface_destroy);
    output.black.reset();
    output.configured = false;
}

void WaylandSaverScreen::Wayland::Configured(Output& output, std::uint32_t serial, QSize size) {
    zwlr_layer_surface_v1_ack_configure(output.layer, serial);
    if (size.isEmpty()) {
        return;
    }
    const bool first = !output.configured;
    if (output.viewport != nullptr) {
        // A few black pixels, stretched over the output by the compositor. Only the middle of
        // them is shown: a compositor that filters as it stretches then mixes black with black
        // at the edges too, never with what lies beyond the buffer.
        if (!output.black) {
            output.black = WaylandShmBuffer::Create(shm, 4, 4);
            wp_viewport_set_source(output.viewport, wl_fixed_from_int(1), wl_fixed_from_int(1),
                                   wl_fixed_from_int(2), wl_fixed_from_int(2));
        }
        wp_viewport_set_destination(output.viewport, size.width(), size.height());
    } else if (output.size != size || !output.black) {
        // Shared memory starts black: the output-sized buffer is never written into.
        output.black = WaylandShmBuffer::Create(shm, size.width() * output.scale,
                                                size.height() * output.scale);
        wl_surface_set_buffer_scale(output.surface, output.scale);
    }
    output.size = size;
    output.configured = output.black != nullptr;
    if (output.black) {
        wl_surface_attach(output.surface, output.black->Buffer(), 0, 0);
        wl_surface_damage_buffer(output.surface, 0, 0, INT32_MAX, INT32_MAX);
    }
    wl_surface_commit(output.surface);
    if (first) {
        FollowPlaying();
    }
}

Output* WaylandSaverScreen::Wayland::Playing() {
    for (auto& output : outputs) {
        if (output->configured) {
            return output.get();
        }
    }
    return nullptr;
}

void WaylandSaverScreen::Wayland::DetachLayers() {
    if (layersOn == nullptr) {
        return;
    }
    DestroyWith(reels.subsurface, wl_subsurface_destroy);
    reels.mapped = false;
    for (auto& layer : widgets) {
        DestroyWith(layer->subsurface, wl_subsurface_destroy);
        layer->mapped = false;
    }
    layersOn = nullptr;
}

void WaylandSaverScreen::Wayland::FollowPlaying() {
    Output* playing = Playing();
    if (playing == layersOn || layout.isEmpty()) {
        return;  // before the layout is known nothing stands on the outputs but black
    }
    DetachLayers();
    if (playing == nullptr) {
        return;
    }
    layersOn = playing;
    AttachLayer(reels);
    for (auto& layer : widgets) {
        AttachLayer(*layer);
    }
    CommitParent();
}

void WaylandSaverScreen::Wayland::AttachLayer(Layer& layer) {
    if (layer.surface == nullptr) {
        layer.surface = wl_compositor_create_surface(compositor);
        // The display takes no input of its own: the pointer over it stays on the output's
        // surface, as on X11 it stays on the window. The panels take theirs, as child controls.
        if (layer.widget == nullptr) {
            wl_region* none = wl_compositor_create_region(compositor);
            wl_surface_set_input_region(layer.surface, none);
            wl_region_destroy(none);
        }
    }
    layer.subsurface =
        wl_subcompositor_get_subsurface(subcompositor, layer.surface, layersOn->surface);
    wl_subsurface_set_position(layer.subsurface, layer.position.x(), layer.position.y());
    // New buffers: the compositor may keep the old ones as the last picture of the surface's old
    // place and never release them.
    layer.buffers = {};
    layer.stale = {QRect(QPoint(), layer.size), QRect(QPoint(), layer.size)};
    layer.mapped = false;
    if (!layer.shown) {
        return;
    }
    if (layer.widget != nullptr) {
        // Drawn anew, at the scale of the output it stands on now.
        layer.picture = QImage();
        RenderWidget(layer);
    } else {
        Present(layer, QRect(QPoint(), layer.size));
    }
}

void WaylandSaverScreen::Wayland::CommitParent() {
    // Once the handler that changed something is done: the display, the information panel and the
    // list panel, whose subsurfaces hold their commits until their parent's, come on the screen
    // together, as one picture of the tick.
    if (commitPosted) {
        return;
    }
    commitPosted = true;
    QMetaObject::invokeMethod(
        self,
        [this] {
            commitPosted = false;
            if (layersOn != nullptr && layersOn->surface != nullptr && !gone) {
                wl_surface_commit(layersOn->surface);
                wl_display_flush(connection);
            }
        },
        Qt::QueuedConnection);
}

void WaylandSaverScreen::Wayland::CopyInto(Layer& layer, WaylandShmBuffer& buffer,
                                           const QRect& area) {
    const int scale = layer.scale;
    if (layer.widget != nullptr) {
        // The widget's picture is at the layer's scale already; one drawn at another scale waits
        // for the next drawing.
        if (layer.picture.size() != layer.size * scale) {
            return;
        }
        const QRect pixels(area.topLeft() * scale, area.size() * scale);
        for (int y = pixels.top(); y <= pixels.bottom(); ++y) {
            const auto* from =
                reinterpret_cast<const std::uint32_t*>(layer.picture.constScanLine(y));
            std::copy(from + pixels.left(), from + pixels.left() + pixels.width(),
                      buffer.Row(y) + pixels.left());
        }
        return;
    }
    if (displayPicture == nullptr || !displayPicture->Ready()) {
        return;
    }
    const PixelBuffer& picture = displayPicture->Picture();
    const QRect inside = area.intersected(QRect(0, 0, picture.width(), picture.height()));
    for (int y = inside.top(); y <= inside.bottom(); ++y) {
        const Pixel* from = picture.Row(y);
        if (scale == 1) {
            std::copy(from + inside.left(), from + inside.left() + inside.width(),
                      buffer.Row(y) + inside.left());
            continue;
        }
        // Each pixel doubled (or more) both ways: crisp at the output's scale.
        std::uint32_t* row = buffer.Row(y * scale);
        for (int x = inside.left(); x <= inside.right(); ++x) {
            std::fill_n(row + x * scale, scale, from[x]);
        }
        for (int copy = 1; copy < scale; ++copy) {
            std::copy(row + inside.left() * scale, row + (inside.right() + 1) * scale,
                      buffer.Row(y * scale + copy) + inside.left() * scale);
        }
    }
}

void WaylandSaverScreen::Wayland::Present(Layer& layer, const QRect& changed) {
    if (layersOn == nullptr || layer.subsurface == nullptr) {
        return;
    }
    const int scale = layersOn->scale;
    if (layer.scale != scale) {
        // A new scale: new buffers, drawn whole.
        layer.scale = scale;
        layer.buffers = {};
    }
    for (QRect& stale : layer.stale) {
        stale |= changed;
    }
    layer.pending |= changed;
    if (layer.pending.isEmpty() && layer.mapped) {
        return;
    }
    std::size_t free = layer.buffers.size();
    for (std::size_t i = 0; i < layer.buffers.size(); ++i) {
        auto& buffer = layer.buffers[i];
        if (buffer && (buffer->Width() != layer.size.width() * scale ||
                       buffer->Height() != layer.size.height() * scale)) {
            buffer.reset();
        }
        if (!buffer) {
            buffer = WaylandShmBuffer::Create(shm, layer.size.width() * scale,
                                              layer.size.height() * scale);
            layer.stale[i] = QRect(QPoint(), layer.size);
        }
        if (buffer && !buffer->Busy()) {
            free = i;
            break;
        }
    }
    if (free == layer.buffers.size()) {
        return;  // both with the compositor: drawn when one comes back (RetryPending)
    }
    WaylandShmBuffer& buffer = *layer.buffers[free];
    CopyInto(layer, buffer, layer.stale[free]);
    layer.stale[free] = QRect();
    const QRect damage = layer.mapped ? layer.pending : QRect(QPoint(), layer.size);
    wl_surface_set_buffer_scale(layer.surface, scale);
    wl_surface_attach(layer.surface, buffer.Buffer(), 0, 0);
    wl_surface_damage_buffer(layer.surface, damage.x() * scale, damage.y() * scale,
                             damage.width() * scale, damage.height() * scale);
    buffer.MarkBusy();
    wl_surface_commit(layer.surface);
    layer.pending = QRect();
    layer.mapped = true;
}

void WaylandSaverScreen::Wayland::HideLayer(Layer& layer) {
    layer.shown = false;
    layer.pending = QRect();
    if (!layer.mapped || layer.surface == nullptr) {
        return;
    }
    wl_surface_attach(layer.surface, nullptr, 0, 0);
    wl_surface_commit(layer.surface);
    layer.mapped = false;
    CommitParent();
}

void WaylandSaverScreen::Wayland::RetryPending() {
    bool committed = false;
    const auto retry = [&](Layer& layer) {
        if (layer.shown && !layer.pending.isEmpty()) {
            Present(layer, QRect());
            committed = committed || layer.pending.isEmpty();
        }
    };
    retry(reels);
    for (auto& layer : widgets) {
        retry(*layer);
    }
    if (committed) {
        CommitParent();
    }
}

Layer* WaylandSaverScreen::Wayland::WidgetLayer(QWidget* widget) {
    for (auto& layer : widgets) {
        if (layer->widget == widget) {
            return layer.get();
        }
    }
    auto layer = std::make_unique<Layer>();
    layer->widget = widget;
    widgets.push_back(std::move(layer));
    Layer& made = *widgets.back();
    if (layersOn != nullptr) {
        // Above what is there: the display first, then the panels in the order they first came.
        AttachLayer(made);
    }
    return &made;
}

void WaylandSaverScreen::Wayland::RenderWidget(Layer& layer) {
    QWidget* widget = layer.widget;
    if (widget == nullptr || layersOn == nullptr) {
        return;
    }
    const int scale = layersOn->scale;
    QImage picture(widget->size() * scale, QImage::Format_RGB32);
    picture.setDevicePixelRatio(scale);
    picture.fill(Qt::black);
    widget->render(&picture);
    const QPoint position = widget->pos();
    const bool moved = position != layer.position;
    layer.position = position;
    if (moved && layer.subsurface != nullptr) {
        wl_subsurface_set_position(layer.subsurface, position.x(), position.y());
    }
    QRect changed;
    if (picture != layer.picture || layer.size != widget->size()) {
        layer.picture = picture;
        layer.size = widget->size();
        changed = QRect(QPoint(), layer.size);
    }
    if (!changed.isEmpty() || !layer.mapped) {
        Present(layer, changed);
    }
    if (!changed.isEmpty() || moved) {
        CommitParent();
    }
}

void WaylandSaverScreen::Wayland::RefreshWidgets() {
    for (auto& layer : widgets) {
        if (layer->shown) {
            RenderWidget(*layer);
        }
    }
}

void WaylandSaverScreen::Wayland::ApplyPointer() {
    if (pointer == nullptr || pointerSurface == nullptr) {
        return;
    }
    if (!pointerShown) {
        wl_pointer_set_cursor(pointer, pointerSerial, nullptr, 0, 0);
        return;
    }
    if (cursorTheme == nullptr) {
        const char* size = std::getenv("XCURSOR_SIZE");
        const int pixels = size != nullptr && std::atoi(size) > 0 ? std::atoi(size) : 24;
        cursorTheme = wl_cursor_theme_load(std::getenv("XCURSOR_THEME"), pixels, shm);
    }
    wl_cursor* arrow = cursorTheme ? wl_cursor_theme_get_cursor(cursorTheme, "left_ptr") : nullptr;
    if (arrow == nullptr || arrow->image_count == 0) {
        // No cursor theme on the system: the compositor's own arrow is the best left.
        return;
    }
    wl_cursor_image* image = arrow->images[0];
    if (cursorSurface == nullptr) {
        cursorSurface = wl_compositor_create_surface(compositor);
        wl_surface_attach(cursorSurface, wl_cursor_image_get_buffer(image), 0, 0);
        wl_surface_damage_buffer(cursorSurface, 0, 0, INT32_MAX, INT32_MAX);
        wl_surface_commit(cursorSurface);
    }
    wl_pointer_set_cursor(pointer, pointerSerial, cursorSurface,
                          static_cast<std::int32_t>(image->hotspot_x),
                          static_cast<std::int32_t>(image->hotspot_y));
}

QWidget* WaylandSaverScreen::Wayland::PointerTarget(QPointF& local) {
    const QPointF at = pointerAt;
    if (layersOn == nullptr || pointerSurface != layersOn->surface) {
        for (auto& layer : widgets) {
            if (layer->surface == pointerSurface && layer->shown && layer->widget != nullptr) {
                QWidget* widget = layer->widget;
                QWidget* child = widget->childAt(at.toPoint());
                QWidget* target = child != nullptr ? child : widget;
                local =
                    QPointF(target->mapFrom(widget, at.toPoint())) + (at - QPointF(at.toPoint()));
                return target;
            }
        }
        // Another output's black.
        local = at;
        return nullptr;
    }
    local = at;
    return &window;
}

int WaylandSaverScreen::Wayland::CoverNumber() const {
    for (const auto& output : outputs) {
        if (output->surface != nullptr && output->surface == pointerSurface) {
            return static_cast<int>(output->name);
        }
    }
    return 0;
}

void WaylandSaverScreen::Wayland::SendMouse(QEvent::Type type, Qt::MouseButton button) {
    QPointF local;
    QWidget* target = PointerTarget(local);
    const QPoint at = pointerAt.toPoint();
    if (target == nullptr) {
        // As the covers of the other monitors on X11 take it.
        if (type == QEvent::MouseMove) {
            if (cover.moved) {
                cover.moved(CoverNumber(), at);
            }
        } else if (button == Qt::LeftButton) {
            const auto& call = type == QEvent::MouseButtonPress     ? cover.pressed
                               : type == QEvent::MouseButtonRelease ? cover.released
                                                                    : cover.doubleClicked;
            if (call) {
                call();
            }
        }
        return;
    }
    QMouseEvent event(type, local, window.mapToGlobal(local), button, buttons, modifiers);
    QCoreApplication::sendEvent(target, &event);
}

void WaylandSaverScreen::Wayland::PointerMoved(QPointF at) {
    pointerAt = at;
    SendMouse(QEvent::MouseMove, Qt::NoButton);
    RefreshWidgets();
}

void WaylandSaverScreen::Wayland::PointerButton(std::uint32_t time, std::uint32_t code,
                                                bool pressed) {
    const Qt::MouseButton button = code == BTN_LEFT     ? Qt::LeftButton
                                   : code == BTN_RIGHT  ? Qt::RightButton
                                   : code == BTN_MIDDLE ? Qt::MiddleButton
                                                        : Qt::NoButton;
    if (button == Qt::NoButton) {
        return;
    }
    buttons.setFlag(button, pressed);
    if (!pressed) {
        SendMouse(QEvent::MouseButtonRelease, button);
        RefreshWidgets();
        return;
    }
    // A second press soon after the first and near it is a double click, by the desktop's own
    // interval and distance, as Qt's platforms count one, and comes in the place of that press.
    const QStyleHints* hints = QGuiApplication::styleHints();
    const bool twice =
        button == Qt::LeftButton && lastPressCounted &&
        time - lastPressTime < static_cast<std::uint32_t>(hints->mouseDoubleClickInterval()) &&
        (pointerAt - lastPressAt).manhattanLength() <= hints->mouseDoubleClickDistance();
    SendMouse(twice ? QEvent::MouseButtonDblClick : QEvent::MouseButtonPress, button);
    lastPressCounted = button == Qt::LeftButton && !twice;
    lastPressTime = time;
    lastPressAt = pointerAt;
    RefreshWidgets();
}

void WaylandSaverScreen::Wayland::MoveFocus(QWidget& from, bool forward) {
    QWidget* next = &from;
    do {
        next = forward ? next->nextInFocusChain() : next->previousInFocusChain();
        if ((next->focusPolicy() & Qt::TabFocus) == Qt::TabFocus && next->isEnabled() &&
            next->isVisibleTo(&window) && next != &window) {
            next->setFocus(forward ? Qt::TabFocusReason : Qt::BacktabFocusReason);
            return;
        }
    } while (next != &from);
}

void WaylandSaverScreen::Wayland::Key(std::uint32_t code, bool pressed) {
    // Wayland's key codes are the keyboard's evdev codes, xkb's are 8 higher.
    const xkb_keycode_t xkbCode = code + 8;
    int key = Qt::Key_unknown;
    QString text;
    if (keyState != nullptr) {
        key = QtKeyOf(xkb_state_key_get_one_sym(keyState, xkbCode));
        char utf8[16] = {};
        xkb_state_key_get_utf8(keyState, xkbCode, utf8, sizeof utf8);
        text = QString::fromUtf8(utf8);
        if (text.size() == 1 && text.at(0).category() == QChar::Other_Control &&
            key != Qt::Key_Tab && key != Qt::Key_Return && key != Qt::Key_Enter) {
            text.clear();
        }
    }
    if (key == Qt::Key_Tab && modifiers.testFlag(Qt::ShiftModifier)) {
        key = Qt::Key_Backtab;
    }
    // The key goes where Qt would send it: the control with the keyboard (a list panel's button),
    // else the saver window itself.
    QWidget* target = window.focusWidget();
    if (target == nullptr || !target->isVisibleTo(&window)) {
        target = &window;
    }
    const bool tab = key == Qt::Key_Tab || key == Qt::Key_Backtab;
    if (tab && target != &window &&
        !modifiers.testAnyFlags(Qt::ControlModifier | Qt::AltModifier)) {
        // Qt moves the focus with Tab only in a window that is shown; the saver window never is
        // here, so the focus goes along the same chain from here.
        if (pressed) {
            MoveFocus(*target, key == Qt::Key_Tab);
        }
        RefreshWidgets();
        return;
    }
    QKeyEvent event(pressed ? QEvent::KeyPress : QEvent::KeyRelease, key, modifiers, xkbCode, 0, 0,
                    text);
    QCoreApplication::sendEvent(target, &event);
    // Alt and a button's underlined letter press that button, as the platforms' shortcut maps do
    // for a window that has the keyboard (the saver window, never shown here, has no such map).
    if (pressed && target != &window && modifiers.testFlag(Qt::AltModifier) && key >= Qt::Key_A &&
        key <= Qt::Key_Z) {
        const QKeySequence wanted(QKeyCombination(Qt::AltModifier, static_cast<Qt::Key>(key)));
        for (QAbstractButton* button : window.findChildren<QAbstractButton*>()) {
            if (button->isVisibleTo(&window) && button->isEnabled() &&
                QKeySequence::mnemonic(button->text()) == wanted) {
                button->click();
                break;
            }
        }
    }
    RefreshWidgets();
}

WaylandSaverScreen::WaylandSaverScreen(QWidget& window)
    : wl_(std::make_unique<Wayland>(*this, window)) {}

WaylandSaverScreen::~WaylandSaverScreen() = default;

std::unique_ptr<WaylandSaverScreen> WaylandSaverScreen::Create(QWidget& window, CoverInput cover,
                                                               std::function<void()> lost) {
    // Only in a Wayland session: libwayland would otherwise try a default socket name.
    if (qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") &&
        qEnvironmentVariableIsEmpty("WAYLAND_SOCKET")) {
        return nullptr;
    }
    std::unique_ptr<WaylandSaverScreen> screen(new WaylandSaverScreen(window));
    Wayland& wl = *screen->wl_;
    wl.lost = std::move(lost);
    wl.cover = std::move(cover);
    wl.connection = wl_display_connect(nullptr);
    if (wl.connection == nullptr) {
        return nullptr;
    }
    wl.registry = wl_display_get_registry(wl.connection);
    wl_registry_add_listener(wl.registry, &Wayland::kRegistryListener, &wl);
    // The globals, then the outputs' scales.
    if (wl_display_roundtrip(wl.connection) < 0 || wl_display_roundtrip(wl.connection) < 0) {
        return nullptr;
    }
    if (wl.compositor == nullptr || wl.subcompositor == nullptr || wl.shm == nullptr ||
        wl.layerShell == nullptr || wl.outputs.empty()) {
        return nullptr;
    }
    for (auto& output : wl.outputs) {
        wl.CoverOutput(*output);
    }
    // The first configure of each surface gives its output's size.
    for (int round = 0; round < 4 && wl.Playing() == nullptr; ++round) {
        if (wl_display_roundtrip(wl.connection) < 0) {
            return nullptr;
        }
    }
    Output* playing = wl.Playing();
    if (playing == nullptr) {
        return nullptr;
    }
    wl.layout = playing->size;
    wl.reels.size = QSize(kDisplayWidth, kDisplayHeight);
    wl.FollowPlaying();
    screen->Flush();
    wl.notifier =
        std::make_unique<QSocketNotifier>(wl_display_get_fd(wl.connection), QSocketNotifier::Read);
    QObject::connect(wl.notifier.get(), &QSocketNotifier::activated, screen.get(),
                     [raw = screen.get()] { raw->Dispatch(); });
    return screen;
}

void WaylandSaverScreen::Dispatch() {
    Wayland& wl = *wl_;
    if (wl.gone) {
        return;
    }
    if (wl_display_dispatch(wl.connection) < 0) {
        // The compositor is gone (the session ended): the run ends as on a termination request.
        wl.gone = true;
        wl.notifier->setEnabled(false);
        if (wl.lost) {
            wl.lost();
        }
        return;
    }
    wl.RetryPending();
    Flush();
}

void WaylandSaverScreen::Flush() {
    if (!wl_->gone) {
        wl_display_flush(wl_->connection);
    }
}

QSize WaylandSaverScreen::LayoutSize() const {
    return wl_->layout;
}

void WaylandSaverScreen::Present(const ReelDisplay& display, const DisplayUpdate& update) {
    Wayland& wl = *wl_;
    Layer& layer = wl.reels;
    wl.displayPicture = &display;
    const QPoint topLeft(update.origin.left, update.origin.top);
    const QRect part(update.part.left, update.part.top, update.part.width, update.part.height);
    const bool moved = topLeft != layer.position;
    layer.position = topLeft;
    layer.shown = true;
    if (moved && layer.subsurface != nullptr) {
        wl_subsurface_set_position(layer.subsurface, topLeft.x(), topLeft.y());
    }
    const bool drawn = !part.isEmpty() || !layer.mapped;
    if (drawn) {
        wl.Present(layer, part.intersected(QRect(QPoint(), layer.size)));
    }
    if (drawn || moved) {
        wl.CommitParent();
    }
    Flush();
}

void WaylandSaverScreen::FillBlack(const PictureRect& area) {
    Wayland& wl = *wl_;
    if (QRect(wl.reels.position, wl.reels.size)
            .intersects(QRect(area.left, area.top, area.width, area.height))) {
        wl.HideLayer(wl.reels);
        Flush();
    }
}

void WaylandSaverScreen::ShowWidget(QWidget* widget, bool shown) {
    Wayland& wl = *wl_;
    Layer* layer = wl.WidgetLayer(widget);
    if (!shown) {
        if (layer->shown) {
            wl.HideLayer(*layer);
        }
    } else {
        layer->shown = true;
        wl.RenderWidget(*layer);
    }
    Flush();
}

void WaylandSaverScreen::ShowPointer(bool shown) {
    wl_->pointerShown = shown;
    wl_->ApplyPointer();
    Flush();
}

void WaylandSaverScreen::Withdraw() {
    Wayland& wl = *wl_;
    if (wl.withdrawn) {
        return;
    }
    wl.withdrawn = true;
    for (auto& output : wl.outputs) {
        wl.UncoverOutput(*output);
    }
    Flush();
}

void WaylandSaverScreen::Restore() {
    Wayland& wl = *wl_;
    if (!wl.withdrawn) {
        return;
    }
    wl.withdrawn = false;
    for (auto& output : wl.outputs) {
        wl.CoverOutput(*output);
    }
    Flush();
}

}  // namespace kugidama
