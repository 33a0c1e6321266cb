// The pictures are rendered ahead of time by kugidama-art and compiled into the program as Qt
// resources, so the program never depends on files or fonts at run time.
#include "art/art_pictures.h"

#include <QPixmap>
#include <QResource>
#include <QString>

#include "art/embedded_pictures.h"  // checks that every theme's pictures are embedded
#include "art/raw_picture.h"
#include "core/records/reel_themes.h"

namespace kugidama {

namespace {

// The raw pixels the build made of the rendered PNG `png_name` (see art/CMakeLists.txt), read
// where they lie in the program's own file. Decoding the PNGs instead took the saver's start 4 to
// 7 ms, most of it for the reel strip.
QImage Embedded(const QString& png_name) {
    QString name = png_name;
    if (name.endsWith(QLatin1String(".png"))) {
        name.chop(4);
    }
    const QResource resource(QStringLiteral(":/art/") + name + QStringLiteral(".raw"));
    if (!resource.isValid() || resource.compressionAlgorithm() != QResource::NoCompression) {
        return QImage();
    }
    // Embedded resources stay registered, and their bytes in place, for the life of the process.
    return RawPictureImage(resource.data(), resource.size());
}

}  // namespace

QImage ReelStripPicture(int theme) {
    const ReelTheme* row = FindReelTheme(theme);
    return row != nullptr ? Embedded(QString::fromUtf8(row->stripPicture)) : QImage();
}

QImage EmblemPicture(int theme) {
    const ReelTheme* row = FindReelTheme(theme);
    return row != nullptr ? Embedded(QString::fromUtf8(row->emblemPicture)) : QImage();
}

QImage DigitStripPicture(DigitColour colour) {
    switch (colour) {
        case DigitColour::Red:
            return Embedded(QStringLiteral("digit_strip_red.png"));
        case DigitColour::Green:
            return Embedded(QStringLiteral("digit_strip_green.png"));
        case DigitColour::Yellow:
            return Embedded(QStringLiteral("digit_strip_yellow.png"));
    }
    return QImage();
}

QImage CounterLabelsPicture() {
    return Embedded(QStringLiteral("data_counter_labels.png"));
}

QImage ProgramIconPicture() {
    return Embedded(QStringLiteral("program_icon.png"));
}

QIcon ProgramIcon() {
    return QIcon(QPixmap::fromImage(ProgramIconPicture()));
}

}  // namespace kugidama
