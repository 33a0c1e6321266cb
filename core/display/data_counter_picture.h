// The hall's data counter as one picture, composed from the program's own pictures (the
// information panel's LED digit strips and the art generator's label strip), so both front ends
// show it pixel for pixel alike and a test can look at it without a window:
//
//   - today and the six days before side by side: big hits, hits in the mode, spins, the spins
//     since the last hit at the day's end, the longest stretch without a hit, the longest chain;
//   - yesterday's last spin count (前日最終スタート), which tells a morning player the machine was
//     not reset;
//   - today's big hits as bars, each as high as the spins it took, coloured by the mode it came
//     in;
//   - the big hits of the last 30 days;
//   - today's count against what the machine type's exact odds lead one to expect for the spins
//     played: the expected count and the band of two standard deviations either side.
#pragma once

#include "core/display/info_panel_picture.h"
#include "core/display/pixel_buffer.h"
#include "core/storage/data_counter_files.h"

namespace kugidama {

inline constexpr int kDataCounterWidth = 800;
inline constexpr int kDataCounterHeight = 548;

struct DataCounterPictures {
    InfoDigitStrips digits;  // red, green, yellow, as the information panel's
    PixelBuffer labels;      // the label strip (core/display/data_counter_labels.h)
};

// Paints the counter into `picture`, which becomes kDataCounterWidth x kDataCounterHeight. A
// picture left empty in `pictures` leaves its places black.
void ComposeDataCounter(const DataCounterFigures& figures, const DataCounterPictures& pictures,
                        PixelBuffer& picture);

// `picture` enlarged `scale` times, each pixel a scale x scale square (for HiDPI screens: whole
// multiples stay crisp).
PixelBuffer EnlargedPicture(const PixelBuffer& picture, int scale);

}  // namespace kugidama
