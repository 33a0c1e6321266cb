// Theme 3: a children's cartoon per symbol, drawn as vector pictures (cartoons/*.svg) in flat
// colours with black outlines, on a pastel tile with the symbol's number in rainbow colours.
#include <QFile>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPainterPathStroker>
#include <QSvgRenderer>

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

#include "art/art_drawings.h"
#include "art/font_choice.h"
#include "art/picture_tools.h"

namespace kugidama {

namespace {

const char* const kCartoons[kReelSymbols] = {
    "green_apple", "monkey_face", "peach",  "cat_face", "green_fruit", "hippopotamus_face",
    "cherries",    "puppy_face",  "grapes", "squirrel", "strawberry",  "snail",
};

QColor BackgroundOf(int symbol) {
    return symbol % 2 == 1 ? QColor(128, 255, 255) : QColor(255, 255, 128);
}

// Ordered dithering to eight steps per channel gives the flat colours the fine cross-hatched
// grain of a picture held in a small palette. Black, white and the backgrounds fall exactly on a
// step, so they stay solid.
QRgb Dithered(QRgb pixel, int x, int y) {
    static constexpr int kBayer[4][4] = {
        {0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};
    const double threshold = kBayer[y % 4][x % 4] / 16.0;
    const auto channel = [&](int value) {
        const int level =
            std::min(8, static_cast<int>(std::floor(value * 8.0 / 255.0 + threshold)));
        return static_cast<int>(std::lround(level * 255.0 / 8.0));
    };
    return qRgb(channel(qRed(pixel)), channel(qGreen(pixel)), channel(qBlue(pixel)));
}

void PaintCartoon(QPainter& painter, int symbol) {
    const QString resource =
        QStringLiteral(":/cartoons/%1.svg").arg(QLatin1String(kCartoons[symbol]));
    QSvgRenderer renderer(resource);
    if (!renderer.isValid()) {
        throw std::runtime_error("cannot read the cartoon " + resource.toStdString());
    }
    renderer.render(&painter, QRectF(0, 0, kTileSize, kTileSize));
}

// The number in the bottom-right corner: bold figures about twenty pixels high, outlined in white,
// filled with a rainbow running from orange-yellow at the top to blue at the bottom.
void PaintRainbowNumber(QPainter& painter, int symbol) {
    const QFont font = RequireFont(kCartoonNumberFont, 27, QFont::Bold);
    QPainterPath number;
    number.addText(0, 0, font, QString::number(symbol));
    const QRectF bounds = number.boundingRect();
    number.translate(kTileSize - 5.0 - bounds.right(), kTileSize - 5.0 - bounds.bottom());
    const QRectF placed = number.boundingRect();

    QPainterPathStroker outline;
    outline.setWidth(5.0);
    outline.setJoinStyle(Qt::RoundJoin);
    painter.fillPath(outline.createStroke(number).united(number), Qt::white);
    QLinearGradient rainbow(placed.topLeft(), placed.bottomLeft());
    rainbow.setColorAt(0.0, QColor(255, 180, 0));
    rainbow.setColorAt(0.3, QColor(255, 230, 0));
    rainbow.setColorAt(0.55, QColor(40, 200, 40));
    rainbow.setColorAt(1.0, QColor(20, 70, 255));
    painter.fillPath(number, rainbow);
}

QImage DrawCartoonTile(int symbol) {
    QImage tile(kTileSize, kTileSize, QImage::Format_RGB32);
    tile.fill(BackgroundOf(symbol));
    {
        QPainter painter(&tile);
        painter.setRenderHint(QPainter::Antialiasing);
        PaintCartoon(painter, symbol);
    }
    for (int y = 0; y < kTileSize; ++y) {
        for (int x = 0; x < kTileSize; ++x) {
            tile.setPixel(x, y, Dithered(tile.pixel(x, y), x, y));
        }
    }
    QPainter painter(&tile);
    painter.setRenderHint(QPainter::Antialiasing);
    PaintRainbowNumber(painter, symbol);
    return tile;
}

}  // namespace

QImage DrawCartoonStrip() {
    return AssembleReelStrip([](int symbol) { return CellWithTile(DrawCartoonTile(symbol)); });
}

}  // namespace kugidama
