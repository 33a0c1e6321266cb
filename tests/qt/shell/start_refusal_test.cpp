// The real program where it cannot start: no X display, too few file descriptors, a data folder
// that cannot be had. Each is one line on stderr and status 1, never an abort with a core dump or a
// process that waits forever.
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <cstdlib>
#include <optional>
#include <string>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

#include "tests/program_run.h"

namespace kugidama {
namespace {

using testing::ProgramOptions;
using testing::ProgramRun;
using testing::RunProgram;

const QString kProgram = QStringLiteral(KUGIDAMA_EXECUTABLE);

// A display number no X server of this machine listens on.
QString UnusedDisplay() {
    for (int number = 9371;; ++number) {
        if (!QFile::exists(QString("/tmp/.X11-unix/X%1").arg(number)) &&
            !QFile::exists(QString("/tmp/.X%1-lock").arg(number))) {
            return QString(":%1").arg(number);
        }
    }
}

class StartRefusal : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(dataDir_.isValid());
        environment_ = QProcessEnvironment::systemEnvironment();
        environment_.insert("KUGIDAMA_DIR", dataDir_.path());
        environment_.remove("XSCREENSAVER_WINDOW");
        environment_.remove("WAYLAND_DISPLAY");
    }

    QTemporaryDir dataDir_;
    QProcessEnvironment environment_;
};

TEST_F(StartRefusal, WithoutAnXDisplayEachModeSaysSoAndFails) {
    environment_.insert("QT_QPA_PLATFORM", "xcb");
    const QString unused = UnusedDisplay();
    const struct {
        const char* name;
        std::optional<QString> display;  // none: DISPLAY is not set
        QByteArray named;                // how the message names DISPLAY
    } displays[] = {
        {"unset", std::nullopt, "DISPLAY is not set"},
        {"empty", QString(), "DISPLAY is empty"},
        {"no server", unused, "DISPLAY=" + unused.toLatin1()},
    };
    const QStringList modes[] = {
        {"/s"}, {"--root"}, {"--window-id", "0x200001"}, {"/c"}, {"/a"}, {},
    };
    for (const auto& d : displays) {
        for (const QStringList& arguments : modes) {
            SCOPED_TRACE(std::string(d.name) + " " + arguments.join(' ').toStdString());
            QProcessEnvironment environment = environment_;
            if (d.display) {
                environment.insert("DISPLAY", *d.display);
            } else {
                environment.remove("DISPLAY");
            }
            const ProgramRun outcome =
                RunProgram(kProgram, arguments, ProgramOptions().Environment(environment));
            ASSERT_TRUE(outcome.finished) << "the program did not end";
            EXPECT_EQ(outcome.status, QProcess::NormalExit) << outcome.errors.constData();
            EXPECT_EQ(outcome.code, 1);
            EXPECT_EQ(outcome.errors, "kugidama: no X display could be opened (" + d.named + ")\n");
        }
    }
    // Nothing was written on the way out.
    EXPECT_EQ(QDir(dataDir_.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries),
              QStringList());
}

TEST_F(StartRefusal, TooFewFileDescriptorsAreReported) {
    // The platform does not matter: the room is checked before any window system is asked.
    environment_.insert("QT_QPA_PLATFORM", "offscreen");
    for (const rlim_t limit : {rlim_t{8}, rlim_t{20}}) {
        for (const char* mode : {"/s", "/c"}) {
            SCOPED_TRACE(std::to_string(limit) + " " + mode);
            const ProgramRun outcome = RunProgram(
                kProgram, {mode}, ProgramOptions().Environment(environment_).Prepare([limit] {
                    const rlimit low{limit, limit};
                    ::setrlimit(RLIMIT_NOFILE, &low);
                }));
            ASSERT_TRUE(outcome.finished) << "the program did not end";
            EXPECT_EQ(outcome.status, QProcess::NormalExit) << outcome.errors.constData();
            EXPECT_EQ(outcome.code, 1);
            EXPECT_TRUE(outcome.errors.startsWith("kugidama: too few file descriptors to start"))
                << outcome.errors.constData();
            EXPECT_EQ(outcome.errors.count('\n'), 1) << outcome.errors.constData();
        }
    }
}

// A data folder named by bytes that are not UTF-8 and cannot be made (a file stands where its
// parent would be) is refused before anything starts; nothing is written anywhere else instead.
TEST_F(StartRefusal, ADataFolderThatCannotBeHadIsReported) {
    environment_.insert("QT_QPA_PLATFORM", "offscreen");
    QFile blocker(dataDir_.filePath("file"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    // QProcess passes its environment on as text; the shell passes the bytes as they are.
    environment_.insert("DATA_PARENT", dataDir_.filePath("file"));
    environment_.insert("PROGRAM", kProgram);
    const ProgramRun outcome = RunProgram(
        "/bin/sh",
        {"-c", "KUGIDAMA_DIR=\"$(printf '%s/d\\377' \"$DATA_PARENT\")\" exec \"$PROGRAM\" /s"},
        ProgramOptions().Environment(environment_));
    ASSERT_TRUE(outcome.finished) << "the program did not end";
    EXPECT_EQ(outcome.status, QProcess::NormalExit) << outcome.errors.constData();
    EXPECT_EQ(outcome.code, 1);
    EXPECT_TRUE(outcome.errors.contains("KUGIDAMA_DIR")) << outcome.errors.constData();
    EXPECT_TRUE(outcome.errors.contains("%FF")) << outcome.errors.constData();
    EXPECT_EQ(QDir(dataDir_.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries),
              QStringList{"file"});
}

}  // namespace
}  // namespace kugidama
