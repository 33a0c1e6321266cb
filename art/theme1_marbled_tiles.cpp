// Theme 1: each symbol a tile of its own swirling computer-marbled texture, a near-white double
// frame with ornamental corner pieces, and one large near-white blackletter character.
#include <QPainter>
#include <QPainterPathStroker>

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "art/art_drawings.h"
#include "art/font_choice.h"
#include "art/picture_tools.h"
#include "art/procedural_noise.h"

namespace kugidama {

namespace {

constexpr double kPi = 3.141592653589793;
const QColor kFrameWhite(247, 247, 247);

const char* const kCharacters[kReelSymbols] = {"0", "1", "2", "3", "4", "5",
                                               "6", "7", "8", "9", "F", "V"};

// A texture maps tile coordinates (0..1 across, 0..1 down) to a colour.
using Texture = QColor (*)(const SeededNoise& noise, double u, double v);

double Wave(double x) {
    return 0.5 + 0.5 * std::sin(x);
}

// 0: green with olive and orange blotches, like camouflage.
QColor GreenBlotches(const SeededNoise& noise, double u, double v) {
    const double base = noise.Fractal(u * 3.0, v * 3.0, 5);
    QColor colour =
        Ramp({{-0.6, QColor(20, 90, 30)}, {0.0, QColor(45, 150, 55)}, {0.6, QColor(110, 190, 70)}},
             base);
    const double olive = noise.Fractal(u * 4.0 + 31.0, v * 4.0, 4);
    colour = MixColours(colour, QColor(115, 120, 30), SmoothStep(0.12f, 0.2f, olive));
    const double orange = noise.Fractal(u * 5.0 - 17.0, v * 5.0 + 3.0, 4);
    colour = MixColours(colour, QColor(235, 125, 30), SmoothStep(0.22f, 0.28f, orange));
    const double dark = noise.Fractal(u * 7.0 + 5.0, v * 7.0 - 41.0, 3);
    return MixColours(colour, QColor(15, 60, 20), SmoothStep(0.3f, 0.36f, dark));
}

// 1: orange-red scales overlapping like a woven mail.
QColor OrangeScales(const SeededNoise& noise, double u, double v) {
    constexpr double kScale = 1.0 / 9.0;
    const double row = std::floor(v / (kScale * 0.6));
    // Each scale is a disc hanging from the row above; the nearer-to-the-viewer row wins.
    double best = 1e9;
    double shade = 0.0;
    for (int r = 0; r <= 1; ++r) {
        const double rr = row + r;
        const double s = std::fmod(rr, 2.0) * 0.5 * kScale;
        const double cx = (std::floor((u - s) / kScale) + 0.5) * kScale + s;
        const double cy = rr * kScale * 0.6;
        for (int k = -1; k <= 1; ++k) {
            const double dx = u - (cx + k * kScale);
            const double dy = v - cy;
            const double d = std::hypot(dx, dy) / (kScale * 0.72);
            if (d < 1.0 && dy <= 0.0 && rr < best) {
                best = rr;
                shade = d;
            }
        }
    }
    const double grain = 0.15 * noise.Fractal(u * 12.0, v * 12.0, 3);
    if (best > 1e8) {
        return QColor(90, 15, 5);
    }
    return Ramp({{0.0, QColor(255, 170, 60)},
                 {0.45, QColor(245, 100, 25)},
                 {0.8, QColor(190, 35, 10)},
                 {1.0, QColor(80, 10, 0)}},
                shade + grain);
}

// 2: bright blue bubbles packed into a mosaic.
QColor BlueBubbles(const SeededNoise& noise, double u, double v) {
    const SeededNoise::Cells cells = noise.Cellular(u * 7.0, v * 7.0, 0.9);
    const double edge = cells.second - cells.nearest;
    const double tone = (cells.nearest_id >> 20) / 4096.0;
    QColor colour = Ramp({{0.0, QColor(190, 235, 255)},
                          {0.25, QColor(70, 170, 255)},
                          {0.6, QColor(20, 90, 230)},
                          {1.0, QColor(10, 40, 150)}},
                         cells.nearest * 1.3 + 0.2 * tone);
    // A glint up and to the left in each bubble.
    const double gx = u * 7.0 - (cells.nearest_x - 0.18);
    const double gy = v * 7.0 - (cells.nearest_y - 0.18);
    colour = MixColours(colour, QColor(245, 252, 255),
                        1.0 - SmoothStep(0.05f, 0.14f, std::hypot(gx, gy)));
    return MixColours(QColor(5, 20, 90), colour, SmoothStep(0.02f, 0.09f, edge));
}

// 3: big soft blobs of red, orange, dark blue and black.
QColor BoldBlobs(const SeededNoise& noise, double u, double v) {
    const double wu = u + 0.25 * noise.Fractal(u * 2.0 + 7.0, v * 2.0, 3);
    const double wv = v + 0.25 * noise.Fractal(u * 2.0, v * 2.0 + 13.0, 3);
    const double a = noise.Fractal(wu * 2.2, wv * 2.2, 3);
    const double b = noise.Fractal(wu * 2.2 + 50.0, wv * 2.2 - 20.0, 3);
    const QColor warm =
        MixColours(QColor(215, 30, 20), QColor(250, 145, 20), SmoothStep(-0.05f, 0.05f, b));
    const QColor cool =
        MixColours(QColor(10, 10, 15), QColor(25, 35, 130), SmoothStep(-0.05f, 0.05f, b));
    return MixColours(cool, warm, SmoothStep(-0.04f, 0.04f, a));
}

// 4: grey-green smoke curling through dark blue.
QColor SmokeOverBlue(const SeededNoise& noise, double u, double v) {
    const double wu = u + 0.3 * noise.Fractal(u * 3.0, v * 3.0 + 9.0, 3);
    const double wv = v + 0.3 * noise.Fractal(u * 3.0 + 4.0, v * 3.0, 3);
    const double smoke = noise.Turbulence(wu * 3.0, wv * 3.0, 5);
    return Ramp({{0.0, QColor(200, 215, 195)},
                 {0.12, QColor(140, 165, 140)},
                 {0.3, QColor(80, 105, 100)},
                 {0.55, QColor(25, 40, 95)},
                 {1.0, QColor(10, 15, 55)}},
                smoke * 1.6);
}

// 5: red with a scatter of orange and yellow speckles.
QColor RedSpeckles(const SeededNoise& noise, double u, double v) {
    const double base = noise.Fractal(u * 4.0, v * 4.0, 4);
    QColor colour = Ramp(
        {{-0.5, QColor(120, 5, 5)}, {0.0, QColor(195, 20, 15)}, {0.5, QColor(235, 50, 30)}}, base);
    const SeededNoise::Cells fleck = noise.Cellular(u * 22.0, v * 22.0, 1.0);
    const double size = 0.12 + 0.18 * ((fleck.nearest_id >> 12) & 0xff) / 255.0;
    const double lit = 1.0 - SmoothStep(static_cast<float>(size * 0.7), static_cast<float>(size),
                                        static_cast<float>(fleck.nearest));
    const QColor speck = (fleck.nearest_id & 3) == 0 ? QColor(255, 215, 70) : QColor(255, 140, 30);
    return MixColours(colour, speck, lit * ((fleck.nearest_id >> 4) % 3 != 0 ? 1.0 : 0.0));
}

// 6: blue and black crystal facets, each flat face lit from its own angle.
QColor BlueCrystal(const SeededNoise& noise, double u, double v) {
    const SeededNoise::Cells cells = noise.Cellular(u * 5.0, v * 5.0, 1.0);
    const double angle = (cells.nearest_id & 0xffff) / 65536.0 * 2.0 * kPi;
    const double slope = std::cos(angle) * (u * 5.0 - cells.nearest_x) +
                         std::sin(angle) * (v * 5.0 - cells.nearest_y);
    const double level = ((cells.nearest_id >> 16) & 0xff) / 255.0;
    QColor face = Ramp({{0.0, QColor(0, 0, 10)},
                        {0.35, QColor(15, 30, 110)},
                        {0.7, QColor(40, 90, 220)},
                        {1.0, QColor(170, 205, 255)}},
                       level + slope * 0.9);
    const double edge = cells.second - cells.nearest;
    return MixColours(QColor(190, 220, 255), face, SmoothStep(0.0f, 0.05f, edge));
}

// 7: soft pink and rose marble.
QColor PinkMarble(const SeededNoise& noise, double u, double v) {
    const double vein = Wave((u * 1.2 + v * 0.8) * 9.0 + 6.0 * noise.Fractal(u * 2.5, v * 2.5, 5));
    const double cloud = noise.Fractal(u * 3.0 + 11.0, v * 3.0, 4);
    return Ramp({{0.0, QColor(170, 40, 90)},
                 {0.18, QColor(225, 95, 140)},
                 {0.5, QColor(250, 170, 195)},
                 {0.85, QColor(255, 225, 232)},
                 {1.0, QColor(255, 240, 244)}},
                std::pow(vein, 0.7) * 0.85 + 0.25 * cloud + 0.1);
}

// 8: dark teal crazed with black cracks.
QColor TealCrackle(const SeededNoise& noise, double u, double v) {
    const double wu = u + 0.04 * noise.Fractal(u * 8.0, v * 8.0, 2);
    const double wv = v + 0.04 * noise.Fractal(u * 8.0 + 3.0, v * 8.0, 2);
    const SeededNoise::Cells big = noise.Cellular(wu * 4.0, wv * 4.0, 1.0);
    const SeededNoise::Cells small = noise.Cellular(wu * 11.0 + 20.0, wv * 11.0, 1.0);
    const double tone =
        ((big.nearest_id >> 8) & 0xff) / 255.0 + 0.4 * noise.Fractal(u * 6.0, v * 6.0, 3);
    QColor colour = Ramp(
        {{0.0, QColor(0, 45, 50)}, {0.5, QColor(10, 100, 100)}, {1.0, QColor(40, 150, 140)}}, tone);
    colour = MixColours(QColor(0, 8, 10), colour,
                        SmoothStep(0.015f, 0.06f, small.second - small.nearest) * 0.6 + 0.4);
    return MixColours(QColor(0, 0, 0), colour, SmoothStep(0.02f, 0.08f, big.second - big.nearest));
}

// 9: dark red wood grain bent into swirls around knots.
QColor RedWoodGrain(const SeededNoise& noise, double u, double v) {
    const double warp_u = u + 0.12 * noise.Fractal(u * 2.5, v * 2.5, 4);
    const double warp_v = v + 0.12 * noise.Fractal(u * 2.5 + 8.0, v * 2.5, 4);
    // The grain runs in long stretched rings that bend around two knots.
    const double first = std::hypot((warp_u - 0.28) * 1.6, (warp_v - 0.3) * 0.7);
    const double second = std::hypot((warp_u - 0.75) * 1.6, (warp_v - 0.78) * 0.7);
    const double d =
        std::min(first, second) + 0.25 * std::max(0.0, 0.5 - std::fabs(first - second));
    const double ring = Wave(d * 55.0);
    const double grain = 0.5 + 0.5 * noise.Fractal(u * 30.0, v * 3.0, 2);
    return Ramp({{0.0, QColor(35, 2, 2)},
                 {0.45, QColor(90, 12, 8)},
                 {0.8, QColor(140, 30, 18)},
                 {1.0, QColor(175, 60, 32)}},
                std::pow(ring, 1.5) * 0.8 + grain * 0.25);
}

// F: psychedelic swirls of green, magenta, crimson and dark purple.
QColor PsychedelicSwirl(const SeededNoise& noise, double u, double v) {
    const double x = u - 0.5;
    const double y = v - 0.5;
    const double r = std::hypot(x, y);
    const double twist = std::atan2(y, x) + 7.0 * std::exp(-r * 3.0);
    const double bands =
        twist * 2.0 / (2.0 * kPi) + r * 5.0 + 0.8 * noise.Fractal(u * 3.0, v * 3.0, 4);
    const double t = bands - std::floor(bands);
    return Ramp({{0.0, QColor(30, 190, 60)},
                 {0.22, QColor(20, 110, 40)},
                 {0.3, QColor(230, 30, 200)},
                 {0.5, QColor(200, 10, 50)},
                 {0.7, QColor(55, 5, 70)},
                 {0.9, QColor(80, 210, 90)},
                 {1.0, QColor(30, 190, 60)}},
                t);
}

// V: violet and lilac marble.
QColor VioletMarble(const SeededNoise& noise, double u, double v) {
    const double vein = Wave((u * 0.7 - v * 1.1) * 10.0 + 7.0 * noise.Fractal(u * 2.2, v * 2.2, 5));
    return Ramp({{0.0, QColor(50, 10, 90)},
                 {0.3, QColor(110, 50, 170)},
                 {0.65, QColor(180, 130, 225)},
                 {0.9, QColor(225, 200, 245)},
                 {1.0, QColor(240, 228, 252)}},
                vein * 0.9 + 0.15 * noise.Fractal(u * 6.0, v * 6.0, 3));
}

constexpr Texture kTextures[kReelSymbols] = {
    GreenBlotches, OrangeScales, BlueBubbles, BoldBlobs,    SmokeOverBlue,    RedSpeckles,
    BlueCrystal,   PinkMarble,   TealCrackle, RedWoodGrain, PsychedelicSwirl, VioletMarble,
};

// The top-left corner ornament in tile coordinates: a solid fan in the corner with a round boss on
// the diagonal and a leaf pointing inwards, and two arms running along the frame that end in
// scrolls. Eyes are cut through the boss, the fan and the scrolls. The other corners mirror it.
// Drawn into a mask: solid parts in white, then the cut-outs cleared in black.
void PaintCornerOrnament(QPainter& painter) {
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::white);
    QPainterPath fan;
    fan.moveTo(3, 3);
    fan.lineTo(25, 3);
    fan.cubicTo(20, 7, 15, 9, 13, 13);
    fan.cubicTo(9, 15, 7, 20, 3, 25);
    fan.closeSubpath();
    painter.drawPath(fan);
    painter.drawEllipse(QPointF(15.0, 15.0), 6.5, 6.5);

    QPainterPath arms;
    arms.moveTo(3, 3);
    arms.lineTo(36, 3);
    arms.quadTo(38, 8, 34, 11.5);
    arms.quadTo(28, 8, 20, 9);
    arms.lineTo(9, 20);
    arms.quadTo(8, 28, 11.5, 34);
    arms.quadTo(8, 38, 3, 36);
    arms.closeSubpath();
    painter.drawPath(arms);
    painter.drawEllipse(QPointF(34.0, 8.0), 4.2, 4.2);
    painter.drawEllipse(QPointF(8.0, 34.0), 4.2, 4.2);

    QPainterPath leaf;
    leaf.moveTo(17.5, 22.0);
    leaf.quadTo(21.0, 21.0, 26.0, 26.0);
    leaf.quadTo(21.0, 21.0, 22.0, 17.5);
    leaf.closeSubpath();
    painter.drawPath(leaf);

    painter.setBrush(Qt::black);
    painter.drawEllipse(QPointF(15.0, 15.0), 2.6, 2.6);
    painter.drawEllipse(QPointF(8.2, 8.2), 2.2, 2.2);
    painter.drawEllipse(QPointF(34.0, 8.0), 1.7, 1.7);
    painter.drawEllipse(QPointF(8.0, 34.0), 1.7, 1.7);
    // Scroll curls cut along each arm.
    QPen curl_pen(Qt::black, 1.2);
    curl_pen.setCapStyle(Qt::RoundCap);
    painter.setPen(curl_pen);
    painter.setBrush(Qt::NoBrush);
    QPainterPath curls;
    curls.moveTo(14.0, 6.0);
    curls.cubicTo(20.0, 5.0, 26.0, 5.5, 29.5, 7.0);
    curls.moveTo(6.0, 14.0);
    curls.cubicTo(5.0, 20.0, 5.5, 26.0, 7.0, 29.5);
    painter.drawPath(curls);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::white);
}

// Coverage of the frame: the double line (two pixels wide inset three pixels, then one pixel wide
// inset seven) and the four corner ornaments.
Field FrameOrnaments() {
    QImage mask(kTileSize, kTileSize, QImage::Format_Grayscale8);
    mask.fill(0);
    QPainter painter(&mask);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::white);
    const auto frame = [&](int inset, int width) {
        const int far = kTileSize - inset - width;
        painter.drawRect(inset, inset, kTileSize - 2 * inset, width);
        painter.drawRect(inset, far, kTileSize - 2 * inset, width);
        painter.drawRect(inset, inset, width, kTileSize - 2 * inset);
        painter.drawRect(far, inset, width, kTileSize - 2 * inset);
    };
    frame(3, 2);
    frame(7, 1);
    painter.setRenderHint(QPainter::Antialiasing);
    for (int i = 0; i < 4; ++i) {
        const bool right = (i & 1) != 0;
        const bool bottom = (i & 2) != 0;
        painter.resetTransform();
        painter.translate(right ? kTileSize : 0, bottom ? kTileSize : 0);
        painter.scale(right ? -1 : 1, bottom ? -1 : 1);
        PaintCornerOrnament(painter);
    }
    painter.end();
    Field field(kTileSize, kTileSize);
    for (int y = 0; y < kTileSize; ++y) {
        for (int x = 0; x < kTileSize; ++x) {
            field.at(x, y) = qGray(mask.pixel(x, y)) / 255.0f;
        }
    }
    return field;
}

// The face's own capital V is the rounded Fraktur form, which reads as a D from across the room;
// this V keeps the broken broad-pen strokes of the face but the open shape of the letter.
QPainterPath TexturaV() {
    QPainterPath letter;
    // The broad stem breaks at its foot into the point where the hairline stroke joins it.
    const QPolygonF thick({{2, 17},
                           {12, 10},
                           {24, 0},
                           {36, 10},
                           {36, 78},
                           {58, 100},
                           {62, 110},
                           {52, 120},
                           {12, 82},
                           {12, 18}});
    const QPolygonF thin({{84, 9}, {92, 1}, {100, 8}, {93, 15}, {62, 110}, {56, 100}});
    letter.addPolygon(thick);
    letter.closeSubpath();
    letter.addPolygon(thin);
    letter.closeSubpath();
    letter.setFillRule(Qt::WindingFill);
    return letter;
}

// Likewise the face's Fraktur F looks like a lowercase f; this F keeps a plain capital's arms.
QPainterPath TexturaF() {
    QPainterPath letter;
    const QPolygonF stem(
        {{12, 12}, {26, 2}, {40, 12}, {40, 100}, {30, 118}, {4, 114}, {14, 106}, {12, 104}});
    const QPolygonF arm({{38, 8}, {84, 4}, {98, 0}, {92, 24}, {84, 17}, {38, 21}});
    const QPolygonF bar({{38, 52}, {70, 49}, {80, 42}, {80, 68}, {70, 62}, {38, 65}});
    for (const QPolygonF& part : {stem, arm, bar}) {
        letter.addPolygon(part);
        letter.closeSubpath();
    }
    letter.setFillRule(Qt::WindingFill);
    return letter;
}

// The blackletter character, made to fill the space inside the frame; the narrow figures of the
// face are widened so that each symbol reads at a glance across the room.
QPainterPath CharacterPath(int symbol) {
    QPainterPath glyph;
    if (symbol == 11) {
        glyph = TexturaV();
    } else if (symbol == 10) {
        glyph = TexturaF();
    } else {
        const QFont font = RequireFont(kBlackletterFont, 200, QFont::Normal);
        glyph.addText(0, 0, font, QString::fromLatin1(kCharacters[symbol]));
    }
    const QRectF bounds = glyph.boundingRect();
    constexpr double kHeight = 90.0;
    constexpr double kMaxWidth = 84.0;
    const double scale = kHeight / bounds.height();
    const double widen = std::clamp(kMaxWidth / (bounds.width() * scale), 0.8, 1.45);
    QTransform place;
    place.translate(kTileSize / 2.0, kTileSize / 2.0);
    place.scale(scale * widen, scale);
    place.translate(-bounds.center().x(), -bounds.center().y());
    const QPainterPath placed = place.map(glyph);
    // A little extra weight so the thinner figures hold their own against the textures.
    QPainterPathStroker weight;
    weight.setWidth(2.5);
    weight.setJoinStyle(Qt::MiterJoin);
    return placed.united(weight.createStroke(placed)).simplified();
}

QImage DrawMarbledTile(int symbol) {
    const SeededNoise noise(0x6b756730u + static_cast<std::uint32_t>(symbol) * 7919u);
    QImage tile(kTileSize, kTileSize, QImage::Format_RGB32);
    const Texture texture = kTextures[symbol];
    for (int y = 0; y < kTileSize; ++y) {
        for (int x = 0; x < kTileSize; ++x) {
            tile.setPixel(x, y, texture(noise, (x + 0.5) / kTileSize, (y + 0.5) / kTileSize).rgb());
        }
    }

    // Shadows and a dark rim lift the white character and frame off the palest textures.
    const QPainterPath character = CharacterPath(symbol);
    QPainterPathStroker rim_pen;
    rim_pen.setWidth(3.0);
    rim_pen.setJoinStyle(Qt::RoundJoin);
    const Field letter = Coverage(character, kTileSize, kTileSize);
    const Field rim = Coverage(rim_pen.createStroke(character), kTileSize, kTileSize);
    const Field letter_shadow =
        Blurred(Coverage(character.translated(2.5, 3.0), kTileSize, kTileSize), 2);
    const Field frame = FrameOrnaments();
    const Field frame_spread = Blurred(frame, 1);
    for (int y = 0; y < kTileSize; ++y) {
        for (int x = 0; x < kTileSize; ++x) {
            QRgb pixel = tile.pixel(x, y);
            // The frame gets a thin dark edge rather than a shadow, so that the small eyes cut
            // through the ornaments still show the texture.
            const float frame_edge =
                std::clamp(frame_spread.at(x, y) * 2.5f - frame.at(x, y), 0.0f, 1.0f);
            pixel = Over(pixel, Qt::black,
                         std::min(1.0f, 0.75f * letter_shadow.at(x, y) + 0.55f * frame_edge));
            pixel = Over(pixel, QColor(20, 10, 10), rim.at(x, y));
            pixel = Over(pixel, kFrameWhite, std::max(letter.at(x, y), frame.at(x, y)));
            tile.setPixel(x, y, pixel);
        }
    }
    return tile;
}

}  // namespace

QImage DrawMarbledStrip() {
    return AssembleReelStrip([](int symbol) { return CellWithTile(DrawMarbledTile(symbol)); });
}

}  // namespace kugidama
