#include "core/storage/data_files.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QTemporaryDir>

namespace kugidama {
namespace {

TEST(SoundFilePresent, DirectoryOfThatNameDoesNotCount) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    qputenv("KUGIDAMA_DIR", dir.path().toUtf8());

    EXPECT_FALSE(SoundFilePresent(ReachSoundPath()));
    ASSERT_TRUE(QDir(dir.path()).mkdir(kReachSoundFileName));
    EXPECT_FALSE(SoundFilePresent(ReachSoundPath()));

    QFile file(FeverSoundPath());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    EXPECT_TRUE(SoundFilePresent(FeverSoundPath()));
}

}  // namespace
}  // namespace kugidama
