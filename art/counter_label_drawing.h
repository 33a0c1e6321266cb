// The data counter's words as a strip of label cells (core/display/data_counter_labels.h), in
// the amber of a hall's dot-matrix board.
#pragma once

#include <QImage>

namespace kugidama {

// kLabelCellWidth x (kLabelCellHeight * label count), black, each label hard-edged as LEDs are.
QImage DrawCounterLabels();

}  // namespace kugidama
