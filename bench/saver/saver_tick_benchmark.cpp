// The cost of one saver tick on a 1920 x 1080 screen: the drift, one step of the game, the display
// drawn into the window's picture, and the repaint of the part that changed.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QTemporaryDir>

#include "core/records/process_records.h"
#include "qt/saver/saver_window.h"

namespace kugidama {
namespace {

struct SaverFixture {
    SaverFixture() {
        qputenv("KUGIDAMA_DIR", dir.path().toUtf8());
        SaverOptions options;
        options.reportError = [](const QString&) {};
        options.screenSize = QSize(1920, 1080);
        options.seed = 777;
        saver = std::make_unique<TSSaver>(records, options);
        saver->Timer0Timer();
    }
    ~SaverFixture() { saver->close(); }

    QTemporaryDir dir;
    ProcessRecords records;
    std::unique_ptr<TSSaver> saver;
};

// The tick as the timer runs it; the repaint it asks for comes later.
void BM_Tick(benchmark::State& state) {
    SaverFixture fixture;
    for (auto _ : state) {
        fixture.saver->Timer1Timer();
    }
}
BENCHMARK(BM_Tick);

// The tick and the repaint of the window on the offscreen platform.
void BM_TickAndRepaint(benchmark::State& state) {
    SaverFixture fixture;
    fixture.saver->show();
    QCoreApplication::processEvents();
    for (auto _ : state) {
        fixture.saver->Timer1Timer();
        QCoreApplication::processEvents();
    }
}
BENCHMARK(BM_TickAndRepaint);

}  // namespace
}  // namespace kugidama

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
