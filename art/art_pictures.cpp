// Placeholder pictures of the right sizes until the artwork lands.
#include "art/art_pictures.h"

#include <QPixmap>

namespace kugidama {

namespace {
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
QImage DigitStripPicture(DigitColour) {
    return Black(15, 231);
}
QImage ProgramIconPicture() {
    return Black(32, 32);
}
QIcon ProgramIcon() {
    return QIcon(QPixmap::fromImage(ProgramIconPicture()));
}

}  // namespace kugidama
