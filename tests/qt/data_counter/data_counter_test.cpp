// The data counter: its picture for a kept data folder (a month of type D, today's counters and
// big hits) against a kept reference, pixel for pixel, in the process and from the program; the
// window following the files while it is open; a foreign days file named under the picture.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QImage>
#include <QTemporaryDir>
#include <QTest>
#include <filesystem>

#include "core/display/data_counter_picture.h"
#include "core/storage/day_text.h"
#include "core/storage/days_file.h"
#include "qt/data_counter/data_counter_window.h"
#include "qt/display/pixel_buffer_image.h"
#include "tests/program_run.h"
#include "tests/qt/saver/test_application.h"
#include "tests/temporary_folder.h"

namespace kugidama {
namespace {

const CalendarDate kFixtureDay{2027, 1, 31};

struct PlainForm : ShortDateForm {
    std::string Text(const CalendarDate& day) const override { return PlainShortDateText(day); }
};

void App() {
    testing::EnsureApplication();
}

// The pixels that differ, and the picture saved beside the test for a look when any do.
int DifferingPixels(const QImage& picture, const char* name) {
    const QImage reference(QStringLiteral(DATA_COUNTER_REFERENCE));
    EXPECT_FALSE(reference.isNull());
    if (picture.size() != reference.size()) {
        picture.save(QDir::temp().filePath(QString::fromLatin1(name)));
        return picture.width() * picture.height();
    }
    const QImage a = picture.convertToFormat(QImage::Format_RGB32);
    const QImage b = reference.convertToFormat(QImage::Format_RGB32);
    int differing = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            differing += a.pixel(x, y) != b.pixel(x, y) ? 1 : 0;
        }
    }
    if (differing > 0) {
        picture.save(QDir::temp().filePath(QString::fromLatin1(name)));
    }
    return differing;
}

TEST(DataCounterPicture, IsTheReferenceForTheKeptDataFolder) {
    App();
    const DataCounterRead read = ReadDataCounter(DATA_COUNTER_FIXTURE, kFixtureDay, PlainForm());
    EXPECT_TRUE(read.problems.empty());
    ASSERT_EQ(read.figures.days.size(), 30u);
    EXPECT_EQ(read.figures.todaysHits.size(), 31u);
    PixelBuffer picture;
    ComposeDataCounter(read.figures, EmbeddedDataCounterPictures(), picture);
    EXPECT_EQ(DifferingPixels(ImageView(picture), "data_counter_composed.png"), 0)
        << "the picture is in the temporary folder";
}

TEST(DataCounterPicture, TheProgramWritesTheSamePicture) {
    testing::TemporaryFolder folder;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("KUGIDAMA_DIR", DATA_COUNTER_FIXTURE);
    environment.insert("QT_QPA_PLATFORM", "offscreen");
    const QString out = QString::fromStdString((folder / "counter.png").string());
    const testing::ProgramRun run = testing::RunProgram(
        KUGIDAMA_PROGRAM, {"--data-counter", "--picture", out, "--today", "2027-01-31"},
        testing::ProgramOptions().Environment(environment));
    ASSERT_TRUE(run.EndedWith(0)) << run.errors.toStdString();
    EXPECT_EQ(DifferingPixels(QImage(out), "data_counter_program.png"), 0);

    const testing::ProgramRun bad =
        testing::RunProgram(KUGIDAMA_PROGRAM, {"--data-counter", "--today", "2027-02-30"},
                            testing::ProgramOptions().Environment(environment));
    EXPECT_TRUE(bad.EndedWith(2));
    EXPECT_TRUE(bad.errors.contains("usage: kugidama --data-counter")) << bad.errors.toStdString();
}

TEST(DataCounterPicture, EnlargesByWholeMultiplesOnly) {
    PixelBuffer small(2, 1);
    small.Row(0)[1] = RgbPixel(255, 0, 0);
    const PixelBuffer large = EnlargedPicture(small, 3);
    ASSERT_EQ(large.width(), 6);
    ASSERT_EQ(large.height(), 3);
    for (int y = 0; y < 3; ++y) {
        for (int x = 0; x < 6; ++x) {
            EXPECT_EQ(large.PixelAt(x, y), x < 3 ? kBlackPixel : RgbPixel(255, 0, 0));
        }
    }
}

// Waits, handling events, until `done` holds; false if it does not within the limit.
template <typename Condition>
bool WaitFor(Condition done, int limitMs = 10000) {
    QElapsedTimer timer;
    timer.start();
    while (!done()) {
        if (timer.elapsed() > limitMs) {
            return false;
        }
        QTest::qWait(20);
    }
    return true;
}

TEST(DataCounterWindow, FollowsTheFilesWhileOpen) {
    App();
    testing::TemporaryFolder folder;
    DataCounterWindow window(folder.Path(), [] { return kFixtureDay; });
    window.show();
    const PixelBuffer empty = window.Picture();

    // A saver's save: the three files replaced.
    for (const char* name : {"KUGIDAMA_DAYS.CSV", "KUGIDAMA.INI", "KUGIDAMA.DAT"}) {
        std::filesystem::copy_file(std::filesystem::path(DATA_COUNTER_FIXTURE) / name,
                                   folder / name);
    }
    ASSERT_TRUE(WaitFor([&] { return !(window.Picture() == empty); }));
    EXPECT_EQ(DifferingPixels(ImageView(window.Picture()), "data_counter_window.png"), 0);

    // A file that is no days file: named under the picture, the rest still shown.
    testing::WriteBytes(folder / "KUGIDAMA_DAYS.CSV", "name,score\n");
    ASSERT_TRUE(WaitFor([&] { return !window.Problems().isEmpty(); }));
    EXPECT_TRUE(window.Problems().contains("KUGIDAMA_DAYS.CSV")) << window.Problems().toStdString();
    EXPECT_TRUE(window.Problems().contains("1 行目")) << window.Problems().toStdString();
    // The folder's own files were only read.
    EXPECT_EQ(testing::ReadBytes(folder / "KUGIDAMA_DAYS.CSV"), "name,score\n");
}

}  // namespace
}  // namespace kugidama
