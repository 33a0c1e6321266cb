// The fonts the drawings use, each from a freely licensed Debian package. A missing font would
// silently fall back to another face and change the pictures, so the generator refuses to run
// without them.
#pragma once

#include <QFont>
#include <QString>

namespace kugidama {

struct FontChoice {
    const char* family;
    const char* debian_package;
};

inline constexpr FontChoice kBlackletterFont = {"Blankenburg_UNZ1A", "fonts-blankenburg"};
inline constexpr FontChoice kHeavySerifFont = {"C059", "fonts-urw-base35"};
inline constexpr FontChoice kCartoonNumberFont = {"DejaVu Sans", "fonts-dejavu-core"};
inline constexpr FontChoice kJapaneseLabelFont = {"IPAGothic", "fonts-ipafont-gothic"};

// The font at the given pixel size and weight; throws std::runtime_error naming the Debian package
// when the family is not installed.
QFont RequireFont(const FontChoice& choice, int pixel_size, QFont::Weight weight);

}  // namespace kugidama
