// The program icon: a 7 bent from a neon tube, glowing cyan-white in a blue-green halo on black.
#include <QPainter>
#include <QPainterPath>
#include <QPainterPathStroker>

#include <algorithm>

#include "art/art_drawings.h"
#include "art/picture_tools.h"

namespace kugidama {

QImage DrawProgramIcon() {
    // Drawn four times over and reduced, so the thin tube keeps smooth edges at 32 x 32.
    constexpr int kScale = 4;
    constexpr int kSize = 32 * kScale;
    QPainterPath seven;
    seven.moveTo(7.5 * kScale, 9.0 * kScale);
    seven.lineTo(7.5 * kScale, 6.5 * kScale);
    seven.lineTo(24.5 * kScale, 6.5 * kScale);
    seven.cubicTo(20.0 * kScale, 12.0 * kScale, 15.5 * kScale, 18.0 * kScale, 14.0 * kScale,
                  26.0 * kScale);

    QPainterPathStroker pen;
    pen.setCapStyle(Qt::RoundCap);
    pen.setJoinStyle(Qt::RoundJoin);
    pen.setWidth(9.0 * kScale);
    const Field halo = Blurred(Coverage(pen.createStroke(seven), kSize, kSize), 3 * kScale);
    pen.setWidth(4.0 * kScale);
    const Field tube = Blurred(Coverage(pen.createStroke(seven), kSize, kSize), kScale / 2);
    pen.setWidth(1.6 * kScale);
    const Field core = Blurred(Coverage(pen.createStroke(seven), kSize, kSize), kScale / 2);

    QImage large(kSize, kSize, QImage::Format_RGB32);
    for (int y = 0; y < kSize; ++y) {
        for (int x = 0; x < kSize; ++x) {
            QRgb pixel = qRgb(0, 0, 0);
            pixel = Over(pixel, QColor(0, 170, 150), std::min(1.0f, halo.at(x, y) * 1.5f));
            pixel = Over(pixel, QColor(90, 230, 255), tube.at(x, y));
            pixel = Over(pixel, QColor(235, 255, 255), core.at(x, y));
            large.setPixel(x, y, pixel);
        }
    }
    return ReduceByHalf(ReduceByHalf(large));
}

}  // namespace kugidama
