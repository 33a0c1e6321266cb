// Renders each page of the settings dialog into settings-page-<n>.png in the folder given as the
// first argument, for the README. It runs on whatever display platform Qt picks (Xvfb for the
// pictures in docs/screenshots), with an empty data directory, so the dialog shows the defaults.
#include <cstdio>

#include <QApplication>
#include <QDir>
#include <QTabWidget>
#include <QTemporaryDir>

#include "core/records/settings_record.h"
#include "qt/setup/set_form.h"

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s <output folder>\n", argv[0]);
        return 2;
    }
    const QDir out(QString::fromLocal8Bit(argv[1]));
    QTemporaryDir data;
    if (!data.isValid() || !out.exists()) {
        std::fprintf(stderr, "no data directory or no output folder\n");
        return 1;
    }
    qputenv("KUGIDAMA_DIR", data.path().toUtf8());

    kugidama::Settings settings;
    kugidama::TSetForm form(settings);
    form.show();
    auto* tabs = form.findChild<QTabWidget*>(QStringLiteral("Tab1"));
    for (int page = 0; page < tabs->count(); ++page) {
        tabs->setCurrentIndex(page);
        QApplication::processEvents();
        const QString file = out.filePath(QStringLiteral("settings-page-%1.png").arg(page));
        if (!form.grab().save(file)) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(file));
            return 1;
        }
    }
    return 0;
}
