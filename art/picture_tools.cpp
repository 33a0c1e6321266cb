/*
 * Holds the pixel work shared by the drawings. Cells are built around a tile, stacked into a strip
 * and cut out again, with one symbol-to-cell rule used in both directions. Shapes take another
 * path: Coverage turns a vector path into a field of floats, Blurred softens it, and Over uses
 * such values as opacities to build up a pixel colour by colour. Sizes and symbol numbers are
 * taken as given, so callers must pass valid ones.
 */
#include "art/picture_tools.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

namespace kugidama {

QImage CellWithTile(const QImage& tile) {
    QImage cell(kReelCell, kReelCell, QImage::Format_RGB32);
    cell.fill(Qt::black);
    QPainter painter(&cell);
    // Drawn at its own size without scaling, so a tile larger than 126 pixels would run into the
    // black margin.
    painter.drawImage(kTileOrigin, kTileOrigin, tile);
    return cell;
}

// Calls draw_cell once per symbol from 11 down to 0, which matters if the callback keeps state.
// The image it returns must reach at least pixel 142 both ways, because it is read without a size
// check.
QImage AssembleReelStrip(const std::function<QImage(int symbol)>& draw_cell) {
    QImage strip(kReelCell, kReelCell * kReelSymbols, QImage::Format_RGB32);
    strip.fill(Qt::black);
    for (int cell_index = 0; cell_index < kReelSymbols; ++cell_index) {
        const int symbol = kReelSymbols - 1 - cell_index;
        const QImage cell = draw_cell(symbol).convertToFormat(QImage::Format_RGB32);
        const int top = cell_index * kReelCell;
        for (int y = 1; y < kReelCell - 1; ++y) {
            for (int x = 1; x < kReelCell - 1; ++x) {
                strip.setPixel(x, top + y, cell.pixel(x, y));
            }
        }
    }
    return strip;
}

QImage TileOfSymbol(const QImage& strip, int symbol) {
    // The inverse of the order used in AssembleReelStrip: symbol 7 is in cell 4, so its tile
    // starts at row 4 * 144 + 9 = 585.
    const int cell_index = kReelSymbols - 1 - symbol;
    return strip.copy(kTileOrigin, cell_index * kReelCell + kTileOrigin, kTileSize, kTileSize);
}

QImage ReduceByHalf(const QImage& image) {
    const QImage source = image.convertToFormat(QImage::Format_RGB32);
    // An odd last row or column is dropped by the whole division.
    QImage reduced(source.width() / 2, source.height() / 2, QImage::Format_RGB32);
    for (int y = 0; y < reduced.height(); ++y) {
        for (int x = 0; x < reduced.width(); ++x) {
            int r = 0, g = 0, b = 0;
            for (int dy = 0; dy < 2; ++dy) {
                for (int dx = 0; dx < 2; ++dx) {
                    const QRgb p = source.pixel(2 * x + dx, 2 * y + dy);
                    r += qRed(p);
                    g += qGreen(p);
                    b += qBlue(p);
                }
            }
            // Adding 2 rounds to the nearest value: a sum of 10 gives 3, where plain division
            // would give 2.
            reduced.setPixel(x, y, qRgb((r + 2) / 4, (g + 2) / 4, (b + 2) / 4));
        }
    }
    return reduced;
}

// Repeating the border value lets a blur window hang over the edge without darkening it. The field
// must not be empty.
float Field::Sample(int x, int y) const {
    return at(std::clamp(x, 0, width - 1), std::clamp(y, 0, height - 1));
}

Field Coverage(const QPainterPath& path, int width, int height) {
    QImage mask(width, height, QImage::Format_Grayscale8);
    mask.fill(0);
    {
        // The inner scope ends the painter before the mask is read.
        QPainter painter(&mask);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.fillPath(path, Qt::white);
    }
    Field field(width, height);
    for (int y = 0; y < height; ++y) {
        // Read line by line because image rows may be padded beyond the width.
        const uchar* line = mask.constScanLine(y);
        for (int x = 0; x < width; ++x) {
            field.at(x, y) = line[x] / 255.0f;
        }
    }
    return field;
}

namespace {

// Blurs along rows, then along columns of that result. For radius 12 this takes 25 + 25 samples
// per pixel instead of 625.
Field BoxBlurOnce(const Field& in, int radius) {
    Field across(in.width, in.height);
    const float scale = 1.0f / static_cast<float>(2 * radius + 1);
    for (int y = 0; y < in.height; ++y) {
        for (int x = 0; x < in.width; ++x) {
            float sum = 0.0f;
            for (int d = -radius; d <= radius; ++d) {
                sum += in.Sample(x + d, y);
            }
            across.at(x, y) = sum * scale;
        }
    }
    Field out(in.width, in.height);
    for (int y = 0; y < in.height; ++y) {
        for (int x = 0; x < in.width; ++x) {
            float sum = 0.0f;
            for (int d = -radius; d <= radius; ++d) {
                sum += across.Sample(x, y + d);
            }
            out.at(x, y) = sum * scale;
        }
    }
    return out;
}

}  // namespace

Field Blurred(const Field& field, int radius) {
    if (radius <= 0) {
        return field;
    }
    // Each pass spreads by the radius, so a shape reaches up to three radii beyond its outline.
    return BoxBlurOnce(BoxBlurOnce(BoxBlurOnce(field, radius), radius), radius);
}

// The edges must differ, as their distance is the divisor; edge0 above edge1 gives a falling step.
// Halfway between them the result is 0.5.
float SmoothStep(float edge0, float edge1, float x) {
    const float t = std::clamp((x - edge0) / (edge1 - edge0), 0.0f, 1.0f);
    return t * t * (3.0f - 2.0f * t);
}

QColor MixColours(const QColor& a, const QColor& b, double t) {
    t = std::clamp(t, 0.0, 1.0);
    return QColor::fromRgbF(static_cast<float>(a.redF() + (b.redF() - a.redF()) * t),
                            static_cast<float>(a.greenF() + (b.greenF() - a.greenF()) * t),
                            static_cast<float>(a.blueF() + (b.blueF() - a.blueF()) * t));
}

// Needs at least one stop; t outside the range takes the nearest end colour.
QColor Ramp(std::initializer_list<std::pair<double, QColor>> stops, double t) {
    const auto* previous = stops.begin();
    if (t <= previous->first) {
        return previous->second;
    }
    for (const auto* stop = stops.begin() + 1; stop != stops.end(); ++stop) {
        if (t <= stop->first) {
            // Here t lies above the previous stop and not above this one, so the divisor cannot be
            // zero. Between stops at 0.4 and 1, t = 0.7 mixes them half and half.
            return MixColours(previous->second, stop->second,
                              (t - previous->first) / (stop->first - previous->first));
        }
        previous = stop;
    }
    return previous->second;
}

// Only t sets the opacity: the alpha of both colours is ignored and the result is opaque.
QRgb Over(QRgb base, const QColor& colour, double t) {
    return MixColours(QColor(base), colour, t).rgb();
}

}  // namespace kugidama
