#include "art/art_drawings.h"

#include "art/picture_tools.h"

namespace kugidama {

QImage DrawReelStrip(int theme) {
    switch (theme) {
        case 1:
            return DrawMarbledStrip();
        case 2:
            return DrawGlowingNumeralStrip();
        case 3:
            return DrawCartoonStrip();
        default:
            return QImage();
    }
}

QImage EmblemOfStrip(const QImage& strip) {
    // The tile is 126 pixels square, so the emblem is exactly half of it.
    return ReduceByHalf(TileOfSymbol(strip, 7));
}

}  // namespace kugidama
