// The drawings behind every picture of the program, used by the kugidama-art generator. They need
// the fonts named in font_choice.h; the program itself only embeds what they rendered.
#pragma once

#include <QImage>

namespace kugidama {

// 144 x 1728 reel strips of the themes.
QImage DrawMarbledStrip();         // theme 1: marbled tiles with blackletter characters
QImage DrawGlowingNumeralStrip();  // theme 2: heavy glowing numerals on black
QImage DrawCartoonStrip();         // theme 3: children's cartoons on pastel tiles

// The strip of a theme of kReelThemes by its number; a null image for any number no theme has.
QImage DrawReelStrip(int theme);
// 63 x 63: the theme's emblem, the symbol-7 tile of its strip at half size.
QImage EmblemOfStrip(const QImage& strip);
// 32 x 32 neon-tube 7.
QImage DrawProgramIcon();

}  // namespace kugidama
