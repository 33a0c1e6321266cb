// kugidama-art: renders every picture of the program into PNG files, and the program icon also
// as the ICO file that the Windows build puts into kugidama.scr.
//
//   kugidama-art OUTPUT_FOLDER
//
// The output is reproducible: the same sources and fonts give the same bytes, so the rendered
// pictures can be kept in the repository and rebuilt only when a drawing changes.
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QString>

#include <cstddef>
#include <cstdio>
#include <vector>

#include <exception>

#include "art/art_drawings.h"
#include "art/contact_sheet.h"
#include "art/counter_label_drawing.h"
#include "art/digit_strip_drawing.h"
#include "core/records/reel_themes.h"

namespace {

struct RenderedPicture {
    QString file_name;
    QImage image;
    const char* format = "PNG";
};

std::vector<RenderedPicture> EveryPicture() {
    using namespace kugidama;
    ArtworkSet art;
    for (std::size_t i = 0; i < kReelThemes.size(); ++i) {
        art.reel_strips[i] = DrawReelStrip(kReelThemes[i].number);
        art.emblems[i] = EmblemOfStrip(art.reel_strips[i]);
    }
    art.digit_strips = {DrawDigitStrip(DigitColour::Red), DrawDigitStrip(DigitColour::Green),
                        DrawDigitStrip(DigitColour::Yellow)};
    art.program_icon = DrawProgramIcon();

    std::vector<RenderedPicture> pictures = {
        {"digit_strip_red.png", art.digit_strips[0]},
        {"digit_strip_green.png", art.digit_strips[1]},
        {"digit_strip_yellow.png", art.digit_strips[2]},
        {"data_counter_labels.png", DrawCounterLabels()},
        {"program_icon.png", art.program_icon},
        {"program_icon.ico", art.program_icon, "ICO"},
        {"contact_sheet.png", DrawContactSheet(art)},
    };
    for (std::size_t i = 0; i < kReelThemes.size(); ++i) {
        pictures.push_back({QString::fromUtf8(kReelThemes[i].stripPicture), art.reel_strips[i]});
        pictures.push_back({QString::fromUtf8(kReelThemes[i].emblemPicture), art.emblems[i]});
    }
    return pictures;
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
    try {
        for (const RenderedPicture& picture : EveryPicture()) {
            const QString path = output.filePath(picture.file_name);
            if (picture.image.isNull() || !picture.image.save(path, picture.format)) {
                std::fprintf(stderr, "kugidama-art: cannot write %s\n", qPrintable(path));
                return 1;
            }
        }
    } catch (const std::exception& error) {
        std::fprintf(stderr, "kugidama-art: %s\n", error.what());
        return 1;
    }
    return 0;
}
