// Theme 2: very heavy serif numerals that seem to glow from inside, pastel at the edges and almost
// white at the heart, in a dark maroon haze on black.
#include <QPainterPathStroker>

#include <algorithm>
#include <cmath>

#include "art/art_drawings.h"
#include "art/font_choice.h"
#include "art/picture_tools.h"

namespace kugidama {

namespace {

const char* const kCharacters[kReelSymbols] = {"0", "1", "2", "3", "4", "5",
                                               "6", "7", "8", "9", "F", "V"};

// The pastel colour cycles green, lavender, yellow, pink through the symbols.
QColor PastelOf(int symbol) {
    switch (symbol % 4) {
        case 0:
            return QColor(173, 222, 173);
        case 1:
            return QColor(165, 165, 255);
        case 2:
            return QColor(247, 247, 156);
        default:
            return QColor(247, 198, 198);
    }
}

// The glyph outline, fattened by a round stroke so the counters close to narrow slots, and placed
// in the middle of the cell at about 110 pixels high.
QPainterPath HeavyGlyph(int symbol) {
    const QFont font = RequireFont(kHeavySerifFont, 200, QFont::Bold);
    QPainterPath glyph;
    glyph.addText(0, 0, font, QString::fromLatin1(kCharacters[symbol]));

    const QRectF bounds = glyph.boundingRect();
    constexpr double kHeight = 100.0;
    constexpr double kMaxWidth = 92.0;
    double scale = kHeight / bounds.height();
    const double squeeze = std::min(1.0, kMaxWidth / (bounds.width() * scale));
    QTransform place;
    place.translate(72.0, 72.0);
    place.scale(scale * squeeze, scale);
    place.translate(-bounds.center().x(), -bounds.center().y());
    QPainterPath placed = place.map(glyph);

    QPainterPathStroker stroker;
    stroker.setWidth(9.0);
    stroker.setJoinStyle(Qt::RoundJoin);
    stroker.setCapStyle(Qt::RoundCap);
    return placed.united(stroker.createStroke(placed)).simplified();
}

QImage DrawNumeralCell(int symbol) {
    const QPainterPath glyph = HeavyGlyph(symbol);
    const Field body = Blurred(Coverage(glyph, kReelCell, kReelCell), 1);
    const Field depth = Blurred(body, 7);

    QPainterPathStroker halo_pen;
    halo_pen.setWidth(14.0);
    halo_pen.setJoinStyle(Qt::RoundJoin);
    const Field halo =
        Blurred(Coverage(glyph.united(halo_pen.createStroke(glyph)), kReelCell, kReelCell), 5);

    const QColor pastel = PastelOf(symbol);
    const QColor heart(252, 252, 246);
    const QColor glow_near(74, 33, 33);
    const QColor glow_far(57, 8, 8);
    const QRectF bounds = glyph.boundingRect();
    const QPointF centre = bounds.center();
    const double reach = 0.5 * std::hypot(bounds.width(), bounds.height());

    QImage cell(kReelCell, kReelCell, QImage::Format_RGB32);
    for (int y = 0; y < kReelCell; ++y) {
        for (int x = 0; x < kReelCell; ++x) {
            // The haze fades out before the figure's box so the cells stay black around it.
            const float window = SmoothStep(10.0f, 16.0f, x) * SmoothStep(134.0f, 128.0f, x) *
                                 SmoothStep(11.0f, 17.0f, y) * SmoothStep(133.0f, 127.0f, y);
            const float glow = std::clamp(halo.at(x, y) * 1.4f, 0.0f, 1.0f) * window;
            QRgb pixel = MixColours(Qt::black, MixColours(glow_far, glow_near, glow), glow).rgb();

            const double radial = std::hypot(x - centre.x(), y - centre.y()) / reach;
            const double inner = SmoothStep(0.5f, 0.98f, depth.at(x, y));
            const double whiteness =
                std::clamp(0.7 * (1.0 - radial * 1.45) + 0.4 * inner, 0.0, 1.0);
            const QColor fill = MixColours(pastel, heart, whiteness);
            pixel = Over(pixel, fill, body.at(x, y));
            cell.setPixel(x, y, pixel);
        }
    }
    return cell;
}

}  // namespace

QImage DrawGlowingNumeralStrip() {
    return AssembleReelStrip(DrawNumeralCell);
}

}  // namespace kugidama
