// The pictures are rendered ahead of time by kugidama-art and compiled into the program as Qt
// resources, so the program never depends on files or fonts at run time.
#include "art/art_pictures.h"

#include <QPixmap>
#include <QString>

#include "records/reel_themes.h"

namespace kugidama {

namespace {

QImage Embedded(const QString& file_name) {
    QImage image(QStringLiteral(":/art/") + file_name);
    return image.isNull() ? image : image.convertToFormat(QImage::Format_RGB32);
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

QImage ProgramIconPicture() {
    return Embedded(QStringLiteral("program_icon.png"));
}

QIcon ProgramIcon() {
    return QIcon(QPixmap::fromImage(ProgramIconPicture()));
}

}  // namespace kugidama
