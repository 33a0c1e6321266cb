// A picture kept in the program's resources as a PNG file, decoded once through the system's
// imaging components: into the core's pixels (reel strips, digit strips), or into a bitmap that
// GDI draws (the emblems).
#pragma once

#include <windows.h>

#include <string_view>

#include "core/display/pixel_buffer.h"

namespace kugidama::win {

// Decodes the embedded picture of that file name (one of art/embedded_pictures.cmake, as the reel
// themes' table names them) into plain 0xFFRRGGBB pixels; throws ProgramError when it is missing
// or cannot be decoded. Needs COM on the calling thread.
PixelBuffer EmbeddedPixels(HINSTANCE instance, std::string_view picture);

class EmbeddedPicture {
  public:
    // Decodes the embedded picture of that file name; throws ProgramError when it is missing or
    // cannot be decoded. Needs COM on the calling thread.
    EmbeddedPicture(HINSTANCE instance, std::string_view picture);
    ~EmbeddedPicture();
    EmbeddedPicture(const EmbeddedPicture&) = delete;
    EmbeddedPicture& operator=(const EmbeddedPicture&) = delete;

    int Width() const { return width_; }
    int Height() const { return height_; }

    // Draws the whole picture into `target`, scaled when the sizes differ: sharp in a whole
    // multiple of its size, smoothed in any other.
    void Draw(HDC dc, const RECT& target) const;

  private:
    HBITMAP bitmap_ = nullptr;
    int width_ = 0;
    int height_ = 0;
};

}  // namespace kugidama::win
