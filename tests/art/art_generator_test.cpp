// The generator must be reproducible, and the pictures compiled into the program must be the ones
// it draws today, or a changed drawing would silently never reach the program.
#include <gtest/gtest.h>

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>

#include "tests/program_run.h"

namespace {

// A file that cannot be opened records a failure and gives empty bytes, so the test still goes on
// to the other files.
QByteArray ReadAll(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        ADD_FAILURE() << "cannot read " << path.toStdString();
        return {};
    }
    return file.readAll();
}

// Draws the pictures into `folder`, with five minutes as the limit. A failed ASSERT leaves only
// this function, not the test that called it.
void RunGenerator(const QString& folder) {
    const kugidama::testing::ProgramRun generator =
        kugidama::testing::RunProgram(QStringLiteral(KUGIDAMA_ART_GENERATOR), {folder},
                                      kugidama::testing::ProgramOptions().LimitMs(300000));
    ASSERT_TRUE(generator.finished) << "the generator did not finish";
    ASSERT_EQ(generator.status, QProcess::NormalExit);
    ASSERT_EQ(generator.code, 0) << generator.errors.toStdString();
}

// The pictures and the Windows program icon.
QStringList PictureFiles(const QString& folder) {
    // Sorted by name, so that the lists of two folders can be compared directly.
    return QDir(folder).entryList({QStringLiteral("*.png"), QStringLiteral("*.ico")}, QDir::Files,
                                  QDir::Name);
}

// Compares the names first and then the bytes, so a picture that is missing or left over in a
// folder shows up as well as a changed one.
TEST(ArtGenerator, TwoRunsGiveIdenticalFilesAndMatchTheCommittedPictures) {
    QTemporaryDir first;
    QTemporaryDir second;
    ASSERT_TRUE(first.isValid() && second.isValid());
    RunGenerator(first.path());
    RunGenerator(second.path());

    const QStringList files = PictureFiles(first.path());
    // Without this, runs that drew nothing would give equal empty lists and the loop below would
    // check nothing.
    ASSERT_FALSE(files.isEmpty());
    EXPECT_EQ(PictureFiles(second.path()), files);
    EXPECT_EQ(PictureFiles(QStringLiteral(KUGIDAMA_RENDERED_FOLDER)), files)
        << "art/rendered is out of date: build the art-pictures target";
    for (const QString& file : files) {
        SCOPED_TRACE(file.toStdString());
        const QByteArray drawn = ReadAll(QDir(first.path()).filePath(file));
        EXPECT_EQ(drawn, ReadAll(QDir(second.path()).filePath(file)));
        EXPECT_EQ(drawn, ReadAll(QDir(QStringLiteral(KUGIDAMA_RENDERED_FOLDER)).filePath(file)))
            << "art/rendered is out of date: build the art-pictures target";
    }
}

}  // namespace
