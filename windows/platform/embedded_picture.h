// A picture kept in the program's resources as a PNG file, decoded once through the system's
// imaging components into a bitmap that GDI draws.
#pragma once

#include <windows.h>

namespace kugidama::win {

class EmbeddedPicture {
  public:
    // Decodes the RCDATA resource `resourceId`; throws ProgramError when it is missing or cannot
    // be decoded. Needs COM on the calling thread.
    EmbeddedPicture(HINSTANCE instance, int resourceId);
    ~EmbeddedPicture();
    EmbeddedPicture(const EmbeddedPicture&) = delete;
    EmbeddedPicture& operator=(const EmbeddedPicture&) = delete;

    int Width() const { return width_; }
    int Height() const { return height_; }

    // Draws the whole picture into `target`, scaled when the sizes differ.
    void Draw(HDC dc, const RECT& target) const;

  private:
    HBITMAP bitmap_ = nullptr;
    int width_ = 0;
    int height_ = 0;
};

}  // namespace kugidama::win
