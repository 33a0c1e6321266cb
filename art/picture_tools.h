// Small raster tools shared by the drawings: coverage fields, blurs, colour ramps, the reel cell
// layout and a reduction for the emblems.
#pragma once

#include <QColor>
#include <QImage>
#include <QPainterPath>
#include <QTransform>

#include <functional>
#include <initializer_list>
#include <utility>
#include <vector>

#include "core/records/reel_geometry.h"

namespace kugidama {

// Reel strips: twelve 144 x 144 cells, cell k holding symbol 11 - k. Tiles of 126 x 126 stand at
// columns and rows 9..134, leaving a black margin that separates one symbol from the next.
inline constexpr int kReelCell = kSymbolCellPixels;
inline constexpr int kReelSymbols = kSymbolsPerReel;
inline constexpr int kTileOrigin = 9;
inline constexpr int kTileSize = 126;

// Builds a strip from a drawing of each symbol's whole 144 x 144 cell, and keeps each cell's
// outermost rows and columns black whatever the drawing did there.
QImage AssembleReelStrip(const std::function<QImage(int symbol)>& draw_cell);
// A 144 x 144 black cell with the 126 x 126 tile at its place.
QImage CellWithTile(const QImage& tile);
// The tile area of one symbol's cell cut out of a strip.
QImage TileOfSymbol(const QImage& strip, int symbol);
// Exact half size: each output pixel is the mean of a 2 x 2 block.
QImage ReduceByHalf(const QImage& image);

// A greyscale field of floats, used for masks, glows and height maps.
struct Field {
    Field(int width, int height, float value = 0.0f)
        : width(width), height(height), values(static_cast<std::size_t>(width) * height, value) {}
    float& at(int x, int y) { return values[static_cast<std::size_t>(y) * width + x]; }
    float at(int x, int y) const { return values[static_cast<std::size_t>(y) * width + x]; }
    // Clamped to the edges.
    float Sample(int x, int y) const;
    int width;
    int height;
    std::vector<float> values;
};

// Antialiased coverage (0..1) of a filled path on a field of the given size.
Field Coverage(const QPainterPath& path, int width, int height);
// Three box blurs of the given radius: close to a Gaussian.
Field Blurred(const Field& field, int radius);

float SmoothStep(float edge0, float edge1, float x);
QColor MixColours(const QColor& a, const QColor& b, double t);
// A colour ramp through stops given as (position 0..1, colour), positions rising.
QColor Ramp(std::initializer_list<std::pair<double, QColor>> stops, double t);
// Paints `colour` over `base` with opacity t.
QRgb Over(QRgb base, const QColor& colour, double t);

}  // namespace kugidama
