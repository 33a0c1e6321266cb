// The program's pictures, embedded as Qt resources; nothing is loaded from disk.
#pragma once

#include <QIcon>
#include <QImage>

namespace kugidama {

enum class DigitColour { Red, Green, Yellow };

// A theme of kReelThemes by its number: 144 x 1728, twelve 144 x 144 cells, cell k holds symbol
// 11 - k. Null image for any number no theme has.
QImage ReelStripPicture(int theme);
// A theme by its number: 63 x 63, the theme's symbol-7 tile reduced. Null image for any number no
// theme has.
QImage EmblemPicture(int theme);
// 15 x 231: eleven 15 x 21 cells, cell d the lit digit d, cell 10 an unlit zero.
QImage DigitStripPicture(DigitColour colour);
// The data counter's words: kLabelCellWidth wide, one kLabelCellHeight cell per CounterLabel
// (core/display/data_counter_labels.h).
QImage CounterLabelsPicture();
// 32 x 32.
QImage ProgramIconPicture();
QIcon ProgramIcon();

}  // namespace kugidama
