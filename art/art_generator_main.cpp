// kugidama-art: renders every picture of the program into PNG files.
//
//   kugidama-art OUTPUT_FOLDER
//
// The output is reproducible: the same sources and fonts give the same bytes, so the rendered
// pictures can be kept in the repository and rebuilt only when a drawing changes.
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QString>

#include <cstdio>
#include <functional>
#include <vector>

#include "art/digit_strip_drawing.h"

namespace {

struct RenderedPicture {
    QString file_name;
    std::function<QImage()> draw;
};

std::vector<RenderedPicture> EveryPicture() {
    using kugidama::DigitColour;
    using kugidama::DrawDigitStrip;
    return {
        {"digit_strip_red.png", [] { return DrawDigitStrip(DigitColour::Red); }},
        {"digit_strip_green.png", [] { return DrawDigitStrip(DigitColour::Green); }},
        {"digit_strip_yellow.png", [] { return DrawDigitStrip(DigitColour::Yellow); }},
    };
}

}  // namespace

int main(int argc, char** argv) {
    // Rendering needs fonts but no screen; the offscreen platform works on a headless build host.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QGuiApplication app(argc, argv);
    const QStringList arguments = QGuiApplication::arguments();
    if (arguments.size() != 2) {
        std::fprintf(stderr, "usage: kugidama-art OUTPUT_FOLDER\n");
        return 2;
    }
    const QDir output(arguments.at(1));
    if (!QDir().mkpath(output.path())) {
        std::fprintf(stderr, "kugidama-art: cannot create the folder %s\n",
                     qPrintable(output.path()));
        return 1;
    }
    for (const RenderedPicture& picture : EveryPicture()) {
        const QString path = output.filePath(picture.file_name);
        const QImage image = picture.draw();
        if (image.isNull() || !image.save(path, "PNG")) {
            std::fprintf(stderr, "kugidama-art: cannot write %s\n", qPrintable(path));
            return 1;
        }
    }
    return 0;
}
