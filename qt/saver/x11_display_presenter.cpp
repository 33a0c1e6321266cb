#include "qt/saver/x11_display_presenter.h"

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
    const Reply<xcb_get_geometry_reply_t> geometry(
        xcb_get_geometry_reply(connection, xcb_get_geometry(connection, window), nullptr));
    const Reply<xcb_get_window_attributes_reply_t> attributes(xcb_get_window_attributes_reply(
        connection, xcb_get_window_attributes(connection, window), nullptr));
    if (!geometry || !attributes) {
        return false;
    }
    depth = geometry->depth;
    const xcb_setup_t* setup = xcb_get_setup(connection);
    if (setup->image_byte_order != XCB_IMAGE_ORDER_LSB_FIRST || (depth != 24 && depth != 32)) {
        return false;
    }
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

// The rectangle in xcb's terms.
xcb_rectangle_t XRect(const QRect& rect) {
    return {static_cast<std::int16_t>(rect.x()), static_cast<std::int16_t>(rect.y()),
            static_cast<std::uint16_t>(rect.width()), static_cast<std::uint16_t>(rect.height())};
}

}  // namespace

struct X11DisplayPresenter::Connection {
    xcb_connection_t* connection = nullptr;
    xcb_window_t window = 0;
    xcb_gcontext_t blackGc = 0;  // black, never clipped: FillBlack
    xcb_gcontext_t drawGc = 0;   // the display's fills and copies, clipped where covered
    xcb_pixmap_t strip = 0;
    std::uint8_t depth = 24;
    std::uint32_t drawForeground = 0;
    bool drawClipped = false;
    // Kept between pictures, so that a tick allocates nothing.
    std::vector<xcb_rectangle_t> rectangles;
    std::vector<xcb_rectangle_t> frameRectangles;
    std::vector<QRect> blacks;

    // A pixel of ours as the window's depth takes it: at depth 24 the top byte is no colour.
    std::uint32_t ServerPixel(Pixel pixel) const {
        return depth == 24 ? pixel & 0x00FFFFFFu : pixel;
    }

    void CreateContexts() {
        blackGc = xcb_generate_id(connection);
        drawGc = xcb_generate_id(connection);
        const std::uint32_t values[] = {/*foreground: black*/ 0, /*graphics exposures*/ 0};
        for (const xcb_gcontext_t gc : {blackGc, drawGc}) {
            xcb_create_gc(connection, gc, window, XCB_GC_FOREGROUND | XCB_GC_GRAPHICS_EXPOSURES,
                          values);
        }
        drawForeground = 0;
        drawClipped = false;
    }

    void FreeContexts() {
        xcb_free_gc(connection, blackGc);
        xcb_free_gc(connection, drawGc);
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
        if (blackGc != 0) {
            FreeContexts();
        }
        if (strip != 0) {
            xcb_free_pixmap(connection, strip);
        }
        xcb_flush(connection);
    }
};

std::unique_ptr<X11DisplayPresenter> X11DisplayPresenter::Create(
    QWidget& window, std::function<Placement()> placement) {
    if (QGuiApplication::platformName() != QLatin1String("xcb")) {
        return nullptr;
    }
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (x11 == nullptr || x11->connection() == nullptr) {
        return nullptr;
    }
    auto x = std::make_unique<Connection>();
    x->connection = x11->connection();
    x->window = static_cast<xcb_window_t>(window.winId());
    if (!TakesOurPixels(x->connection, x->window, x->depth)) {
        return nullptr;
    }
    x->CreateContexts();
    return std::unique_ptr<X11DisplayPresenter>(
        new X11DisplayPresenter(std::move(x), std::move(placement)));
}

bool X11DisplayPresenter::UploadReelStrip(const ReelStrip& strip) {
    xcb_connection_t* connection = x_->connection;
    const PixelBuffer& pixels = strip.pixels();
    if (x_->strip == 0) {
        const xcb_pixmap_t pixmap = xcb_generate_id(connection);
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
    const std::size_t largest = std::size_t(xcb_get_maximum_request_length(connection)) * 4;
    const std::size_t rowBytes = pixels.bytesPerLine();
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

void X11DisplayPresenter::Show(QPoint target, const QRect& part, const QRegion& covered,
                               const ReelScene* scene, const std::vector<QRect>& blacks) {
    const QRect whole =
        part.intersected(QRect(0, 0, kDisplayWidth, kDisplayHeight)).translated(target);
    if (whole.isEmpty() && blacks.empty()) {
        return;
    }
    QRect bounds = whole;
    for (const QRect& black : blacks) {
        bounds = bounds.united(black);
    }
    Connection& x = *x_;
    // Mostly nothing covers the window: no clip, no region to work out.
    if (covered.intersects(bounds)) {
        x.rectangles.clear();
        for (const QRect& rect : QRegion(bounds).subtracted(covered)) {
            x.rectangles.push_back(XRect(rect));
        }
        if (x.rectangles.empty()) {
            return;
        }
        xcb_set_clip_rectangles(x.connection, XCB_CLIP_ORDERING_UNSORTED, x.drawGc, 0, 0,
                                static_cast<std::uint32_t>(x.rectangles.size()),
                                x.rectangles.data());
        x.drawClipped = true;
    } else if (x.drawClipped) {
        const std::uint32_t none = XCB_NONE;
        xcb_change_gc(x.connection, x.drawGc, XCB_GC_CLIP_MASK, &none);
        x.drawClipped = false;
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
    const Placement placement = placement_();
    if (!placement.onBlack) {
        return;
    }
    // What the display left of its last place is black already (its outermost pixels are), but a
    // fill of a few pixels in the same request costs nothing and keeps the screen exact.
    std::vector<QRect>& blacks = x_->blacks;
    blacks.clear();
    for (int i = 0; i < update.uncoveredCount; ++i) {
        const PictureRect& rect = update.uncovered[static_cast<std::size_t>(i)];
        blacks.push_back(
            QRect(rect.left, rect.top, rect.width, rect.height).translated(placement.offset));
    }
    Show(QPoint(update.origin.left, update.origin.top) + placement.offset,
         QRect(update.part.left, update.part.top, update.part.width, update.part.height),
         placement.covered, display.Scene(), blacks);
}

void X11DisplayPresenter::FillBlack(const PictureRect& area) {
    const Placement placement = placement_();
    if (placement.onBlack) {
        FillBlack(QRect(area.left, area.top, area.width, area.height).translated(placement.offset),
                  placement.covered);
    }
}

void X11DisplayPresenter::FollowWindow(QWidget& window) {
    const auto id = static_cast<xcb_window_t>(window.internalWinId());
    if (id == 0 || id == x_->window) {
        return;
    }
    x_->FreeContexts();
    x_->window = id;
    x_->CreateContexts();
}

void X11DisplayPresenter::FillBlack(const QRect& area, const QRegion& covered) {
    x_->rectangles.clear();
    for (const QRect& rect : QRegion(area).subtracted(covered)) {
        x_->rectangles.push_back(XRect(rect));
    }
    if (!x_->rectangles.empty()) {
        xcb_poly_fill_rectangle(x_->connection, x_->window, x_->blackGc,
                                static_cast<std::uint32_t>(x_->rectangles.size()),
                                x_->rectangles.data());
        xcb_flush(x_->connection);
    }
}

#else  // no X11 in this build

struct X11DisplayPresenter::Connection {};

std::unique_ptr<X11DisplayPresenter> X11DisplayPresenter::Create(QWidget&,
                                                                 std::function<Placement()>) {
    return nullptr;
}

void X11DisplayPresenter::Present(const ReelDisplay&, const DisplayUpdate&) {}

void X11DisplayPresenter::FillBlack(const PictureRect&) {}

bool X11DisplayPresenter::UploadReelStrip(const ReelStrip&) {
    return false;
}

void X11DisplayPresenter::Show(QPoint, const QRect&, const QRegion&, const ReelScene*,
                               const std::vector<QRect>&) {}

void X11DisplayPresenter::FollowWindow(QWidget&) {}

void X11DisplayPresenter::FillBlack(const QRect&, const QRegion&) {}

#endif

X11DisplayPresenter::X11DisplayPresenter(std::unique_ptr<Connection> connection,
                                         std::function<Placement()> placement)
    : x_(std::move(connection)), placement_(std::move(placement)) {}

X11DisplayPresenter::~X11DisplayPresenter() = default;

}  // namespace kugidama
