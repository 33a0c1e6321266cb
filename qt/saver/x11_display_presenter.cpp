#include "qt/saver/x11_display_presenter.h"

#include <QAbstractNativeEventFilter>
#include <QCoreApplication>
#include <QGuiApplication>
#include <algorithm>
#include <cstring>
#include <vector>

#ifdef KUGIDAMA_HAVE_XCB
#include <xcb/xcb.h>

#include <cstdlib>
#endif

namespace kugidama {

#ifdef KUGIDAMA_HAVE_XCB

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
    // Both calls wait for the server's answer. An error gives a null reply, which counts as a
    // window we cannot draw in.
    const Reply<xcb_get_geometry_reply_t> geometry(
        xcb_get_geometry_reply(connection, xcb_get_geometry(connection, window), nullptr));
    const Reply<xcb_get_window_attributes_reply_t> attributes(xcb_get_window_attributes_reply(
        connection, xcb_get_window_attributes(connection, window), nullptr));
    if (!geometry || !attributes) {
        return false;
    }
    depth = geometry->depth;
    const xcb_setup_t* setup = xcb_get_setup(connection);
    // Least significant byte first means 0x00RRGGBB lies in memory as BB GG RR 00.
    if (setup->image_byte_order != XCB_IMAGE_ORDER_LSB_FIRST || (depth != 24 && depth != 32)) {
        return false;
    }
    bool thirtyTwoBits = false;
    for (auto formats = xcb_setup_pixmap_formats_iterator(setup); formats.rem;
         xcb_format_next(&formats)) {
        if (formats.data->depth == depth) {
            // Depth counts the meaningful bits, not the space a pixel takes: depth 24 could also
            // be packed into three bytes, and our rows would not fit that.
            thirtyTwoBits = formats.data->bits_per_pixel == 32;
        }
    }
    if (!thirtyTwoBits) {
        return false;
    }
    for (auto screens = xcb_setup_roots_iterator(setup); screens.rem; xcb_screen_next(&screens)) {
        for (auto depths = xcb_screen_allowed_depths_iterator(screens.data); depths.rem;
             xcb_depth_next(&depths)) {
            for (auto visuals = xcb_depth_visuals_iterator(depths.data); visuals.rem;
                 xcb_visualtype_next(&visuals)) {
                const xcb_visualtype_t* visual = visuals.data;
                // The window's attributes give only the visual's id; its colour masks must be
                // looked up among the visuals of every screen and depth.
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

// The rectangle in xcb's terms.
xcb_rectangle_t XRect(const QRect& rect) {
    // The protocol carries 16-bit numbers, so positions must lie within -32768 to 32767 and sizes
    // must not exceed 65535.
    return {static_cast<std::int16_t>(rect.x()), static_cast<std::int16_t>(rect.y()),
            static_cast<std::uint16_t>(rect.width()), static_cast<std::uint16_t>(rect.height())};
}

}  // namespace

struct X11DisplayPresenter::Connection {
    xcb_connection_t* connection = nullptr;
    xcb_window_t parent = 0;     // the saver's window, Qt's
    xcb_window_t window = 0;     // the display's, ours
    xcb_gcontext_t blackGc = 0;  // black: FillBlack
    xcb_gcontext_t drawGc = 0;   // the display's fills and copies
    xcb_pixmap_t strip = 0;
    std::uint8_t depth = 24;
    std::uint32_t drawForeground = 0;
    QPoint layoutOffset;
    bool shown = false;
    // Kept between pictures, so that a tick allocates nothing.
    std::vector<xcb_rectangle_t> rectangles;
    std::vector<xcb_rectangle_t> frameRectangles;
    std::vector<QRect> blacks;

    // A pixel of ours as the window's depth takes it: at depth 24 the top byte is no colour.
    std::uint32_t ServerPixel(Pixel pixel) const {
        return depth == 24 ? pixel & 0x00FFFFFFu : pixel;
    }

    // The display's window: as deep as the saver's and of its visual, black wherever nothing is
    // drawn, below every child control; it takes no input, which goes on to the saver's window.
    void CreateWindow(QSize size) {
        window = xcb_generate_id(connection);
        const std::uint32_t values[] = {ServerPixel(kBlackPixel), XCB_EVENT_MASK_EXPOSURE};
        xcb_create_window(connection, XCB_COPY_FROM_PARENT, window, parent, 0, 0,
                          static_cast<std::uint16_t>(std::max(size.width(), 1)),
                          static_cast<std::uint16_t>(std::max(size.height(), 1)), 0,
                          XCB_WINDOW_CLASS_INPUT_OUTPUT, XCB_COPY_FROM_PARENT,
                          XCB_CW_BACK_PIXEL | XCB_CW_EVENT_MASK, values);
        const std::uint32_t below = XCB_STACK_MODE_BELOW;
        xcb_configure_window(connection, window, XCB_CONFIG_WINDOW_STACK_MODE, &below);
        blackGc = xcb_generate_id(connection);
        drawGc = xcb_generate_id(connection);
        const std::uint32_t gcValues[] = {ServerPixel(kBlackPixel), /*graphics exposures*/ 0};
        for (const xcb_gcontext_t gc : {blackGc, drawGc}) {
            xcb_create_gc(connection, gc, window, XCB_GC_FOREGROUND | XCB_GC_GRAPHICS_EXPOSURES,
                          gcValues);
        }
        drawForeground = ServerPixel(kBlackPixel);
    }

    void FillWithDrawGc(std::uint32_t foreground, const std::vector<xcb_rectangle_t>& rects) {
        if (rects.empty()) {
            return;
        }
        if (foreground != drawForeground) {
            xcb_change_gc(connection, drawGc, XCB_GC_FOREGROUND, &foreground);
            drawForeground = foreground;
        }
        xcb_poly_fill_rectangle(connection, window, drawGc,
                                static_cast<std::uint32_t>(rects.size()), rects.data());
    }

    ~Connection() {
        if (connection == nullptr) {
            return;
        }
        xcb_free_gc(connection, blackGc);
        xcb_free_gc(connection, drawGc);
        if (strip != 0) {
            xcb_free_pixmap(connection, strip);
        }
        xcb_destroy_window(connection, window);
        xcb_flush(connection);
    }
};

// Qt takes every event of the connection, those of windows it does not know too; the exposures of
// the display's window are picked out here, on the UI thread, before Qt passes them by.
class X11DisplayPresenter::ExposureWatch : public QAbstractNativeEventFilter {
  public:
    ExposureWatch(xcb_window_t window, std::function<void()> exposed)
        : window_(window), exposed_(std::move(exposed)) {
        QCoreApplication::instance()->installNativeEventFilter(this);
    }
    ~ExposureWatch() override {
        if (QCoreApplication* application = QCoreApplication::instance()) {
            application->removeNativeEventFilter(this);
        }
    }
    ExposureWatch(const ExposureWatch&) = delete;
    ExposureWatch& operator=(const ExposureWatch&) = delete;

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) override {
        if (eventType != "xcb_generic_event_t") {
            return false;
        }
        const auto* event = static_cast<const xcb_generic_event_t*>(message);
        if ((event->response_type & 0x7F) == XCB_EXPOSE) {
            const auto* expose = static_cast<const xcb_expose_event_t*>(message);
            // The server sends one event per rectangle, the last with no more to come: the
            // display is drawn once, whole, on the last.
            if (expose->window == window_ && expose->count == 0) {
                exposed_();
                return true;
            }
        }
        return false;
    }

  private:
    xcb_window_t window_;
    std::function<void()> exposed_;
};

std::unique_ptr<X11DisplayPresenter> X11DisplayPresenter::Create(QWidget& window,
                                                                 std::function<void()> exposed) {
    if (QGuiApplication::platformName() != QLatin1String("xcb")) {
        return nullptr;
    }
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (x11 == nullptr || x11->connection() == nullptr) {
        return nullptr;
    }
    auto x = std::make_unique<Connection>();
    x->connection = x11->connection();
    x->parent = static_cast<xcb_window_t>(window.winId());
    if (!TakesOurPixels(x->connection, x->parent, x->depth)) {
        x->connection = nullptr;
        return nullptr;
    }
    x->CreateWindow(window.size());
    xcb_flush(x->connection);
    std::unique_ptr<X11DisplayPresenter> presenter(new X11DisplayPresenter(std::move(x)));
    presenter->exposureWatch_ =
        std::make_unique<ExposureWatch>(presenter->x_->window, std::move(exposed));
    return presenter;
}

bool X11DisplayPresenter::UploadReelStrip(const ReelStrip& strip) {
    xcb_connection_t* connection = x_->connection;
    const PixelBuffer& pixels = strip.pixels();
    if (x_->strip == 0) {
        const xcb_pixmap_t pixmap = xcb_generate_id(connection);
        // The checked request waits for the server's verdict. On refusal x_->strip stays zero, so
        // nothing tries to draw from the pixmap or free it. A later upload reuses the first pixmap
        // and so needs a strip of the same size.
        const Reply<xcb_generic_error_t> refused(xcb_request_check(
            connection, xcb_create_pixmap_checked(connection, x_->depth, pixmap, x_->window,
                                                  static_cast<std::uint16_t>(pixels.width()),
                                                  static_cast<std::uint16_t>(pixels.height()))));
        if (refused) {
            return false;
        }
        x_->strip = pixmap;
    }
    // In pieces of rows that each fit one request; the rows lie one after another in memory.
    constexpr std::size_t kRequestHeader = 24;
    // The length is counted in units of four bytes: 65535 units are 262140 bytes, which after the
    // header leaves room for 655 rows of 400 bytes.
    const std::size_t largest = std::size_t(xcb_get_maximum_request_length(connection)) * 4;
    const std::size_t rowBytes = pixels.bytesPerLine();
    // At least one row, so that the loop below advances.
    const int rowsPerRequest = static_cast<int>(std::clamp<std::size_t>(
        (largest - kRequestHeader) / rowBytes, 1, std::size_t(pixels.height())));
    for (int top = 0; top < pixels.height(); top += rowsPerRequest) {
        const int rows = std::min(rowsPerRequest, pixels.height() - top);
        xcb_put_image(connection, XCB_IMAGE_FORMAT_Z_PIXMAP, x_->strip, x_->blackGc,
                      static_cast<std::uint16_t>(pixels.width()), static_cast<std::uint16_t>(rows),
                      0, static_cast<std::int16_t>(top), 0, x_->depth,
                      static_cast<std::uint32_t>(std::size_t(rows) * rowBytes),
                      reinterpret_cast<const std::uint8_t*>(pixels.Row(top)));
    }
    xcb_flush(connection);
    return true;
}

void X11DisplayPresenter::Show(QPoint target, const QRect& part, const ReelScene* scene,
                               const std::vector<QRect>& blacks) {
    Connection& x = *x_;
    // Out of view, the server would throw every drawing away; the exposure brings the display
    // back once the window is there.
    if (!x.shown) {
        return;
    }
    const QRect whole =
        part.intersected(QRect(0, 0, kDisplayWidth, kDisplayHeight)).translated(target);
    if (whole.isEmpty() && blacks.empty()) {
        return;
    }
    x.rectangles.clear();
    x.frameRectangles.clear();
    for (const QRect& black : blacks) {
        x.rectangles.push_back(XRect(black));
    }
    if (whole.isEmpty()) {
        // only the black
    } else if (scene == nullptr) {
        x.rectangles.push_back(XRect(whole));
    } else {
        // Each piece cut to the part asked for: a part is mostly one reel's window.
        Pixel frame = kBlackPixel;
        for (const DisplayPiece& piece : PiecesOf(*scene)) {
            const QRect placed(piece.left + target.x(), piece.top + target.y(), piece.width,
                               piece.height);
            const QRect drawn = placed.intersected(whole);
            if (drawn.isEmpty()) {
                continue;
            }
            if (piece.IsFill() || x.strip == 0) {
                const bool black = piece.IsFill() ? piece.colour == kBlackPixel : true;
                (black ? x.rectangles : x.frameRectangles).push_back(XRect(drawn));
                if (!black) {
                    frame = piece.colour;
                }
                continue;
            }
            xcb_copy_area(x.connection, x.strip, x.window, x.drawGc,
                          static_cast<std::int16_t>(drawn.x() - placed.x()),
                          static_cast<std::int16_t>(piece.stripRow + drawn.y() - placed.y()),
                          static_cast<std::int16_t>(drawn.x()),
                          static_cast<std::int16_t>(drawn.y()),
                          static_cast<std::uint16_t>(drawn.width()),
                          static_cast<std::uint16_t>(drawn.height()));
        }
        x.FillWithDrawGc(x.ServerPixel(frame), x.frameRectangles);
    }
    x.FillWithDrawGc(x.ServerPixel(kBlackPixel), x.rectangles);
    xcb_flush(x.connection);
}

void X11DisplayPresenter::Present(const ReelDisplay& display, const DisplayUpdate& update) {
    // What the display left of its last place is black already (its outermost pixels are), but a
    // fill of a few pixels in the same request costs nothing and keeps the screen exact.
    const QPoint offset = x_->layoutOffset;
    std::vector<QRect>& blacks = x_->blacks;
    blacks.clear();
    for (int i = 0; i < update.uncoveredCount; ++i) {
        const PictureRect& rect = update.uncovered[static_cast<std::size_t>(i)];
        blacks.push_back(QRect(rect.left, rect.top, rect.width, rect.height).translated(offset));
    }
    Show(QPoint(update.origin.left, update.origin.top) + offset,
         QRect(update.part.left, update.part.top, update.part.width, update.part.height),
         display.Scene(), blacks);
}

void X11DisplayPresenter::FillBlack(const PictureRect& area) {
    if (!x_->shown) {
        return;
    }
    const xcb_rectangle_t rect =
        XRect(QRect(area.left, area.top, area.width, area.height).translated(x_->layoutOffset));
    xcb_poly_fill_rectangle(x_->connection, x_->window, x_->blackGc, 1, &rect);
    xcb_flush(x_->connection);
}

void X11DisplayPresenter::Place(QSize window, QPoint layoutOffset) {
    // A new size has the server fill all of the window black and tell of it (the window keeps no
    // pixels across a resize); the display comes back on that exposure.
    const std::uint32_t size[] = {static_cast<std::uint32_t>(std::max(window.width(), 1)),
                                  static_cast<std::uint32_t>(std::max(window.height(), 1))};
    xcb_configure_window(x_->connection, x_->window,
                         XCB_CONFIG_WINDOW_WIDTH | XCB_CONFIG_WINDOW_HEIGHT, size);
    xcb_flush(x_->connection);
    x_->layoutOffset = layoutOffset;
}

void X11DisplayPresenter::SetShown(bool shown) {
    if (shown == x_->shown) {
        return;
    }
    x_->shown = shown;
    if (shown) {
        xcb_map_window(x_->connection, x_->window);
    } else {
        xcb_unmap_window(x_->connection, x_->window);
    }
    xcb_flush(x_->connection);
}

#else  // no X11 in this build

struct X11DisplayPresenter::Connection {};
class X11DisplayPresenter::ExposureWatch {};

std::unique_ptr<X11DisplayPresenter> X11DisplayPresenter::Create(QWidget&, std::function<void()>) {
    return nullptr;
}

void X11DisplayPresenter::Present(const ReelDisplay&, const DisplayUpdate&) {}

void X11DisplayPresenter::FillBlack(const PictureRect&) {}

bool X11DisplayPresenter::UploadReelStrip(const ReelStrip&) {
    return false;
}

void X11DisplayPresenter::Show(QPoint, const QRect&, const ReelScene*, const std::vector<QRect>&) {}

void X11DisplayPresenter::Place(QSize, QPoint) {}

void X11DisplayPresenter::SetShown(bool) {}

#endif

X11DisplayPresenter::X11DisplayPresenter(std::unique_ptr<Connection> connection)
    : x_(std::move(connection)) {}

// Defined here because Connection is incomplete in the header.
X11DisplayPresenter::~X11DisplayPresenter() = default;

}  // namespace kugidama
