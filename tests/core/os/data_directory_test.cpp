#include "core/os/data_directory.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QTemporaryDir>

namespace kugidama::platform {
namespace {

// Sets (or, for nullptr, removes) an environment variable for the life of the object.
class ScopedEnvironment {
  public:
    ScopedEnvironment(const char* name, const char* value)
        : name_(name), had_(qEnvironmentVariableIsSet(name)), old_(qgetenv(name)) {
        if (value) {
            qputenv(name, value);
        } else {
            qunsetenv(name);
        }
    }
    ~ScopedEnvironment() {
        if (had_) {
            qputenv(name_, old_);
        } else {
            qunsetenv(name_);
        }
    }

  private:
    const char* name_;
    bool had_;
    QByteArray old_;
};

TEST(DataDirectory, ChoosesTheFirstSetPlace) {
    const struct {
        const char* kugidamaDir;
        const char* xdgConfigHome;
        QString expected;
    } cases[] = {
        {"/data/kugi", "/xdg", "/data/kugi"},
        {"", "/xdg", "/xdg/kugidama"},
        {nullptr, "/xdg", "/xdg/kugidama"},
        {nullptr, "", QDir::homePath() + "/.config/kugidama"},
        {nullptr, nullptr, QDir::homePath() + "/.config/kugidama"},
    };
    for (const auto& c : cases) {
        ScopedEnvironment dir("KUGIDAMA_DIR", c.kugidamaDir);
        ScopedEnvironment xdg("XDG_CONFIG_HOME", c.xdgConfigHome);
        EXPECT_EQ(DataDirectory(), c.expected) << (c.kugidamaDir ? c.kugidamaDir : "(unset)") << ' '
                                               << (c.xdgConfigHome ? c.xdgConfigHome : "(unset)");
    }
}

// A folder named by bytes that are not UTF-8 text (as a shell or a host may pass them) is that very
// folder: the files land there, not in the folder the bytes' replacement characters would name.
TEST(DataDirectory, ANameThatIsNotUtf8TextIsTakenByteForByte) {
    QTemporaryDir base;
    ASSERT_TRUE(base.isValid());
    const QByteArray root = QFile::encodeName(base.path());
    const struct {
        const char* name;
        QByteArray folder;  // below the temporary folder
        bool exists;
    } cases[] = {
        {"there", "d\xff", true},
        {"made on the way", "e\xfe/f\x80g", false},
        {"valid around the bad byte", "h\xc3\xa4i\xe9", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QByteArray folder = root + "/" + c.folder;
        if (c.exists) {
            ASSERT_EQ(::mkdir(folder.constData(), 0700), 0);
        }
        ScopedEnvironment dir("KUGIDAMA_DIR", folder.constData());
        EXPECT_EQ(DataDirectoryProblem(), QString());
        // As the program writes its files: a name joined to the folder, replaced whole.
        QSaveFile file(QDir(DataDirectory()).filePath(QStringLiteral("KUGIDAMA.INI")));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << file.errorString().toStdString();
        file.write("[KUGIDAMA-CONFIG]\r\n");
        ASSERT_TRUE(file.commit()) << file.errorString().toStdString();

        struct stat written {};
        EXPECT_EQ(::stat((folder + "/KUGIDAMA.INI").constData(), &written), 0);
        EXPECT_EQ(written.st_size, 19);
        // Nothing else came into being beside the folders the name asked for.
        const QByteArray lossy = QFile::encodeName(QFile::decodeName(folder));
        struct stat other {};
        EXPECT_NE(::stat(lossy.constData(), &other), 0);
    }
}

}  // namespace
}  // namespace kugidama::platform
