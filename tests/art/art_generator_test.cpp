// The generator must be reproducible, and the pictures compiled into the program must be the ones
// it draws today, or a changed drawing would silently never reach the program.
#include <gtest/gtest.h>

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>

namespace {

QByteArray ReadAll(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        ADD_FAILURE() << "cannot read " << path.toStdString();
        return {};
    }
    return file.readAll();
}

void RunGenerator(const QString& folder) {
    QProcess generator;
    generator.start(QStringLiteral(KUGIDAMA_ART_GENERATOR), {folder});
    ASSERT_TRUE(generator.waitForFinished(300000)) << "the generator did not finish";
    ASSERT_EQ(generator.exitStatus(), QProcess::NormalExit);
    ASSERT_EQ(generator.exitCode(), 0) << generator.readAllStandardError().toStdString();
}

// The pictures and the Windows program icon.
QStringList PictureFiles(const QString& folder) {
    return QDir(folder).entryList({QStringLiteral("*.png"), QStringLiteral("*.ico")}, QDir::Files,
                                  QDir::Name);
}

TEST(ArtGenerator, TwoRunsGiveIdenticalFilesAndMatchTheCommittedPictures) {
    QTemporaryDir first;
    QTemporaryDir second;
    ASSERT_TRUE(first.isValid() && second.isValid());
    RunGenerator(first.path());
    RunGenerator(second.path());

    const QStringList files = PictureFiles(first.path());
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
