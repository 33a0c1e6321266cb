// kugidama-raw-picture: turns a rendered PNG into the raw picture the program embeds, so that the
// saver copies its reel strip at start-up instead of inflating and unfiltering a PNG each time.
//
//   kugidama-raw-picture INPUT.png OUTPUT.raw
//
// The raw picture (art/raw_picture.h) is made and read by the same build on the same machine, so
// it keeps the machine's byte order.
#include <QByteArray>
#include <QImage>
#include <QImageReader>
#include <QSaveFile>
#include <QString>

#include <cstdio>

#include "art/raw_picture.h"

namespace {

int Fail(const QString& message) {
    std::fprintf(stderr, "kugidama-raw-picture: %s\n", qUtf8Printable(message));
    return 1;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: kugidama-raw-picture INPUT.png OUTPUT.raw\n");
        return 2;
    }
    const QString input = QString::fromLocal8Bit(argv[1]);
    const QString output = QString::fromLocal8Bit(argv[2]);

    QImageReader reader(input, "png");
    reader.setAutoDetectImageFormat(false);
    QImage image = reader.read();
    if (image.isNull()) {
        return Fail(QStringLiteral("cannot read %1: %2").arg(input, reader.errorString()));
    }
    // The same conversion the program made of the decoded PNG, so the pixels stay what they were.
    image = image.convertToFormat(QImage::Format_RGB32);
    const QByteArray raw = kugidama::RawPictureBytes(image);
    if (raw.isEmpty()) {
        return Fail(QStringLiteral("%1 is too large for a raw picture").arg(input));
    }

    // Written aside and put in place whole: a build stopped half-way leaves no short file that
    // the next build would take as finished.
    QSaveFile file(output);
    if (!file.open(QIODevice::WriteOnly) || file.write(raw) != raw.size() || !file.commit()) {
        return Fail(QStringLiteral("cannot write %1: %2").arg(output, file.errorString()));
    }
    return 0;
}
