#include "art/art_drawings.h"

#include <array>
#include <cstddef>

#include "art/picture_tools.h"
#include "core/records/reel_themes.h"

namespace kugidama {

namespace {

// What draws each theme's strip, one row per row of kReelThemes and in the same order.
struct ThemeDrawing {
    int theme;
    QImage (*drawStrip)();
};

constexpr std::array<ThemeDrawing, kReelThemeCount> kThemeDrawings{{
    {1, DrawMarbledStrip},
    {2, DrawGlowingNumeralStrip},
    {3, DrawCartoonStrip},
}};

// A theme added to the table without its drawing leaves a row here empty (theme 0), and the build
// stops. (Whether a function's address is null is no constant under the sanitizers, so the row's
// number is what tells.)
constexpr bool EveryThemeHasItsDrawing() {
    for (std::size_t i = 0; i < kThemeDrawings.size(); ++i) {
        if (kThemeDrawings[i].theme != kReelThemes[i].number) {
            return false;
        }
    }
    return true;
}
static_assert(EveryThemeHasItsDrawing(), "each reel theme has its strip drawing, in table order");

}  // namespace

QImage DrawReelStrip(int theme) {
    for (const ThemeDrawing& drawing : kThemeDrawings) {
        if (drawing.theme == theme) {
            return drawing.drawStrip();
        }
    }
    return QImage();
}

QImage EmblemOfStrip(const QImage& strip) {
    // The tile is 126 pixels square, so the emblem is exactly half of it.
    return ReduceByHalf(TileOfSymbol(strip, 7));
}

}  // namespace kugidama
