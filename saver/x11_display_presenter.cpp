/*
 * Shares one picture with the X server through a System V memory segment and has the server copy
 * rectangles of it into a window. Create goes on only when the platform, the extension and the
 * window's pixel format all fit; it then attaches the segment on both sides and makes the graphics
 * context that Show and FillBlack use. Drawing goes into Pixels(), and Show works out which part
 * of the picture belongs in each uncovered rectangle. Destroying the presenter releases what
 * Create acquired, but the connection stays open because it is Qt's. Without
 * KUGIDAMA_HAVE_XCB_SHM, Create returns nullptr and the other methods do nothing.
 */
#include "saver/x11_display_presenter.h"

#include <QGuiApplication>
#include <algorithm>
#include <cstring>
#include <vector>

#ifdef KUGIDAMA_HAVE_XCB_SHM
#include <sys/ipc.h>
#include <sys/shm.h>
#include <xcb/shm.h>
#include <xcb/xcb.h>

#include <cstdlib>
#endif

namespace kugidama {

#ifdef KUGIDAMA_HAVE_XCB_SHM

namespace {

// Frees a reply of libxcb when it goes out of scope.
struct FreeReply {
    void operator()(void* reply) const { std::free(reply); }
};
template <typename T>
using Reply = std::unique_ptr<T, FreeReply>;

// Whether the window's pixels are ours as they are: 32 bits each in the machine's byte order,
// red, green and blue in the low three bytes (0x00RRGGBB), the top byte unused or opaque alpha.
bool TakesOurPixels(xcb_connection_t* connection, xcb_window_t window, std::uint8_t& depth) {
    // Each of these two calls sends its request and waits for the answer. A null reply means that
    // the request failed.
    const Reply<xcb_get_geometry_reply_t> geometry(
        xcb_get_geometry_reply(connection, xcb_get_geometry(connection, window), nullptr));
    const Reply<xcb_get_window_attributes_reply_t> attributes(xcb_get_window_attributes_reply(
        connection, xcb_get_window_attributes(connection, window), nullptr));
    if (!geometry || !attributes) {
        return false;
    }
    depth = geometry->depth;
    const xcb_setup_t* setup = xcb_get_setup(connection);
    // With the low byte first, the server reads the pixel 0x00112233 from memory as the bytes 33
    // 22 11 00.
    if (setup->image_byte_order != XCB_IMAGE_ORDER_LSB_FIRST || (depth != 24 && depth != 32)) {
        return false;
    }
    // Depth counts only the meaningful bits: pixels of depth 24 may be stored in 24 or in 32 bits,
    // and the server's format list tells which.
    bool thirtyTwoBits = false;
    for (auto formats = xcb_setup_pixmap_formats_iterator(setup); formats.rem;
         xcb_format_next(&formats)) {
        if (formats.data->depth == depth) {
            thirtyTwoBits = formats.data->bits_per_pixel == 32;
        }
    }
    if (!thirtyTwoBits) {
        return false;
    }
    // The window names its visual only by number, so the colour masks have to be searched for
    // through the depths of each screen. A visual that is not found counts as unsuitable.
    for (auto screens = xcb_setup_roots_iterator(setup); screens.rem; xcb_screen_next(&screens)) {
        for (auto depths = xcb_screen_allowed_depths_iterator(screens.data); depths.rem;
             xcb_depth_next(&depths)) {
            for (auto visuals = xcb_depth_visuals_iterator(depths.data); visuals.rem;
                 xcb_visualtype_next(&visuals)) {
                const xcb_visualtype_t* visual = visuals.data;
                if (visual->visual_id == attributes->visual) {
                    return visual->_class == XCB_VISUAL_CLASS_TRUE_COLOR &&
                           visual->red_mask == 0xFF0000u && visual->green_mask == 0x00FF00u &&
                           visual->blue_mask == 0x0000FFu;
                }
            }
        }
    }
    return false;
}

}  // namespace

// What Create has acquired so far. A member still 0 or nullptr is skipped on destruction, so each
// early return from Create releases just what it had. The connection and the window are borrowed.
struct X11DisplayPresenter::Connection {
    xcb_connection_t* connection = nullptr;
    xcb_window_t window = 0;
    xcb_gcontext_t gc = 0;
    xcb_shm_seg_t segment = 0;
    void* memory = nullptr;
    QSize size;
    std::uint8_t depth = 24;

    ~Connection() {
        if (gc != 0) {
            xcb_free_gc(connection, gc);
        }
        if (segment != 0) {
            xcb_shm_detach(connection, segment);
        }
        // The requests above may still wait in the output buffer. The server has its own
        // attachment to the segment, so ours can go before it has handled the detach.
        if (connection != nullptr) {
            xcb_flush(connection);
        }
        if (memory != nullptr) {
            shmdt(memory);
        }
    }
};

std::unique_ptr<X11DisplayPresenter> X11DisplayPresenter::Create(QWidget& window,
                                                                 QSize pictureSize) {
    if (QGuiApplication::platformName() != QLatin1String("xcb") ||
        qEnvironmentVariableIsSet("QT_XCB_NO_MITSHM") || pictureSize.isEmpty()) {
        return nullptr;
    }
    // Using Qt's own connection keeps these requests in order with those Qt sends for the same
    // window.
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (x11 == nullptr || x11->connection() == nullptr) {
        return nullptr;
    }
    auto x = std::make_unique<Connection>();
    x->connection = x11->connection();
    // winId() creates the native window if there is none yet.
    x->window = static_cast<xcb_window_t>(window.winId());
    x->size = pictureSize;
    // This reply belongs to libxcb's cache; a Reply would wrongly free it.
    const xcb_query_extension_reply_t* shm = xcb_get_extension_data(x->connection, &xcb_shm_id);
    if (shm == nullptr || !shm->present || !TakesOurPixels(x->connection, x->window, x->depth)) {
        return nullptr;
    }

    // Readable by this user alone; the server only reads it. It is marked for removal at once,
    // so it goes away with the last of the two attachments, also when the program is killed.
    const std::size_t bytes =
        std::size_t(pictureSize.width()) * std::size_t(pictureSize.height()) * sizeof(Pixel);
    const int id = shmget(IPC_PRIVATE, bytes, IPC_CREAT | 0600);
    if (id == -1) {
        return nullptr;
    }
    void* memory = shmat(id, nullptr, 0);
    // shmat reports failure as -1, not as a null pointer. The segment must be removed here, as it
    // would otherwise outlive the process.
    if (memory == reinterpret_cast<void*>(-1)) {
        shmctl(id, IPC_RMID, nullptr);
        return nullptr;
    }
    x->memory = memory;
    const xcb_shm_seg_t segment = xcb_generate_id(x->connection);
    // Waits for the server's answer, so the server has attached or refused before the segment is
    // marked for removal. Some systems refuse to attach one that is already marked.
    const Reply<xcb_generic_error_t> refused(xcb_request_check(
        x->connection,
        xcb_shm_attach_checked(x->connection, segment, static_cast<std::uint32_t>(id),
                               /*read_only=*/1)));
    shmctl(id, IPC_RMID, nullptr);
    if (refused) {
        // A server on another machine, or one that may not read our memory.
        return nullptr;
    }
    // Set only once the server has accepted it, so the destructor does not detach a segment the
    // server does not know.
    x->segment = segment;
    std::fill_n(static_cast<Pixel*>(x->memory), bytes / sizeof(Pixel), kBlackPixel);

    x->gc = xcb_generate_id(x->connection);
    const std::uint32_t values[] = {/*foreground: black*/ 0, /*graphics exposures*/ 0};
    xcb_create_gc(x->connection, x->gc, x->window, XCB_GC_FOREGROUND | XCB_GC_GRAPHICS_EXPOSURES,
                  values);
    return std::unique_ptr<X11DisplayPresenter>(new X11DisplayPresenter(std::move(x)));
}

Pixel* X11DisplayPresenter::Pixels() {
    return static_cast<Pixel*>(x_->memory);
}

std::size_t X11DisplayPresenter::BytesPerLine() const {
    return std::size_t(x_->size.width()) * sizeof(Pixel);
}

void X11DisplayPresenter::Show(QPoint target, const QRect& part, const QRegion& covered) {
    // Clipped to the picture first, then moved into window coordinates. With a 200 x 100 picture
    // at target (100, 50), the part at (10, 20) sized 30 x 40 becomes the window rectangle at
    // (110, 70), same size.
    const QRect whole = part.intersected(QRect(QPoint(), x_->size)).translated(target);
    if (whole.isEmpty()) {
        return;
    }
    // Mostly nothing covers the window: the part in one upload, no region to work out.
    const QRegion shown = covered.intersects(whole) ? QRegion(whole).subtracted(covered) : whole;
    for (const QRect& rect : shown) {
        // The full picture size tells the server how the rows lie in memory. Subtracting the
        // target gives the source offset: window (110, 70) with target (100, 50) reads from (10,
        // 20).
        xcb_shm_put_image(
            x_->connection, x_->window, x_->gc, static_cast<std::uint16_t>(x_->size.width()),
            static_cast<std::uint16_t>(x_->size.height()),
            static_cast<std::uint16_t>(rect.x() - target.x()),
            static_cast<std::uint16_t>(rect.y() - target.y()),
            static_cast<std::uint16_t>(rect.width()), static_cast<std::uint16_t>(rect.height()),
            static_cast<std::int16_t>(rect.x()), static_cast<std::int16_t>(rect.y()), x_->depth,
            XCB_IMAGE_FORMAT_Z_PIXMAP, /*send_event=*/0, x_->segment, 0);
    }
    xcb_flush(x_->connection);
}

void X11DisplayPresenter::FollowWindow(QWidget& window) {
    // Unlike winId(), internalWinId() creates nothing: 0 means there is no native window at the
    // moment, and the old one is kept until a later call.
    const auto id = static_cast<xcb_window_t>(window.internalWinId());
    if (id == 0 || id == x_->window) {
        return;
    }
    xcb_free_gc(x_->connection, x_->gc);
    x_->window = id;
    const std::uint32_t values[] = {/*foreground: black*/ 0, /*graphics exposures*/ 0};
    xcb_create_gc(x_->connection, x_->gc, x_->window, XCB_GC_FOREGROUND | XCB_GC_GRAPHICS_EXPOSURES,
                  values);
}

void X11DisplayPresenter::FillBlack(const QRect& area, const QRegion& covered) {
    std::vector<xcb_rectangle_t> rectangles;
    // Subtracting the covered region can leave several rectangles, or none when the area is wholly
    // covered; then nothing is sent.
    for (const QRect& rect : QRegion(area).subtracted(covered)) {
        rectangles.push_back(
            {static_cast<std::int16_t>(rect.x()), static_cast<std::int16_t>(rect.y()),
             static_cast<std::uint16_t>(rect.width()), static_cast<std::uint16_t>(rect.height())});
    }
    if (!rectangles.empty()) {
        xcb_poly_fill_rectangle(x_->connection, x_->window, x_->gc,
                                static_cast<std::uint32_t>(rectangles.size()), rectangles.data());
        xcb_flush(x_->connection);
    }
}

#else  // no X11 shared memory in this build

// Empty, but needed: the unique_ptr member can only be destroyed where this type is complete.
struct X11DisplayPresenter::Connection {};

std::unique_ptr<X11DisplayPresenter> X11DisplayPresenter::Create(QWidget&, QSize) {
    return nullptr;
}

Pixel* X11DisplayPresenter::Pixels() {
    return nullptr;
}

std::size_t X11DisplayPresenter::BytesPerLine() const {
    return 0;
}

void X11DisplayPresenter::Show(QPoint, const QRect&, const QRegion&) {}

void X11DisplayPresenter::FollowWindow(QWidget&) {}

void X11DisplayPresenter::FillBlack(const QRect&, const QRegion&) {}

#endif

X11DisplayPresenter::X11DisplayPresenter(std::unique_ptr<Connection> connection)
    : x_(std::move(connection)) {}

// Defaulted here and not in the header, where Connection is only declared.
X11DisplayPresenter::~X11DisplayPresenter() = default;

}  // namespace kugidama
