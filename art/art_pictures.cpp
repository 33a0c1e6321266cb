// The pictures are rendered ahead of time by kugidama-art and compiled into the program as Qt
// resources, so the program never depends on files or fonts at run time.
#include "art/art_pictures.h"

#include <QPixmap>
#include <QString>

namespace kugidama {

namespace {

QImage Embedded(const QString& file_name) {
    QImage image(QStringLiteral(":/art/") + file_name);
    return image.isNull() ? image : image.convertToFormat(QImage::Format_RGB32);
}

// Stand-ins of the right sizes for the pictures still being drawn.
QImage Black(int width, int height) {
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::black);
    return image;
}

}  // namespace

QImage ReelStripPicture(int theme) {
    return theme >= 1 && theme <= 3 ? Black(144, 1728) : QImage();
}
QImage EmblemPicture(int theme) {
    return theme >= 1 && theme <= 3 ? Black(63, 63) : QImage();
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
    return Black(32, 32);
}
QIcon ProgramIcon() {
    return QIcon(QPixmap::fromImage(ProgramIconPicture()));
}

}  // namespace kugidama
