// Where the plain display pictures meet Qt: a QImage view of a buffer for drawing it on a window,
// and the art's strip pictures copied into the reel strip.
#pragma once

#include <QImage>

#include "core/display/pixel_buffer.h"
#include "core/display/reel_compositor.h"

namespace kugidama {

// A read-only Format_RGB32 image over the buffer's own memory; nothing is copied. It stays valid
// while the buffer lives and keeps its size, and shows whatever the buffer holds when drawn, so
// one view taken at start-up serves every tick.
QImage ImageView(const PixelBuffer& buffer);

// Copies a picture into the strip pixel for pixel from the top-left corner (see
// ReelStrip::CopyFrom). A null picture leaves the strip black.
void CopyPictureIntoReelStrip(const QImage& picture, ReelStrip& strip);

// The strip step of the display set-up: the strip picture of theme `digital`; a number no theme
// has leaves the strip black.
void SetUpReelStrip(ReelStrip& strip, int digital);

}  // namespace kugidama
