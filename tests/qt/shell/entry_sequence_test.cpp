// The program as the screen-saver control starts it: preview ends at once, the password request
// is answered by a message box.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QMessageBox>
#include <QProcess>
#include <QProcessEnvironment>
#include <QScreen>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>

#include "qt/shell/password_box.h"
#include "qt/shell/shell_startup.h"
#include "tests/program_run.h"

namespace kugidama {
namespace {

TEST(EntrySequence, PreviewEndsAtOnceAndOpensNoWindow) {
    // With an X11 platform and no display, creating any window or even the application object
    // would abort the program; a clean, silent exit shows that preview opened nothing.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove("DISPLAY");
    environment.remove("WAYLAND_DISPLAY");
    environment.insert("QT_QPA_PLATFORM", "xcb");
    for (const char* argument : {"/p", "/l", "-P"}) {
        const testing::ProgramRun program =
            testing::RunProgram(QStringLiteral(KUGIDAMA_EXECUTABLE), {argument, "1234"},
                                testing::ProgramOptions().Environment(environment));
        ASSERT_TRUE(program.finished) << argument;
        EXPECT_EQ(program.status, QProcess::NormalExit) << argument;
        EXPECT_EQ(program.code, 0) << argument;
        EXPECT_EQ(program.out, QByteArray()) << argument;
        EXPECT_EQ(program.errors, QByteArray()) << argument;
    }
}

TEST(EntrySequence, SaverEndedBySignalSavesLikeAKeyPress) {
    // A screen-saver host ends the saver with SIGTERM; the day's counters and list must survive.
    QTemporaryDir dataDir;
    ASSERT_TRUE(dataDir.isValid());
    {
        QFile ini(dataDir.filePath("KUGIDAMA.INI"));
        ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
        ini.write("[KUGIDAMA-CONFIG]\r\ndigital=1\r\ndispinf=1\r\n");
    }
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("QT_QPA_PLATFORM", "offscreen");
    environment.insert("KUGIDAMA_DIR", dataDir.path());
    environment.insert("KUGIDAMA_SEED", "1");

    QProcess saver;
    saver.setProcessEnvironment(environment);
    saver.start(QStringLiteral(KUGIDAMA_EXECUTABLE), {"/s"});
    ASSERT_TRUE(saver.waitForStarted(60000));
    QThread::sleep(3);  // past start-up, into the running ticks
    saver.terminate();
    ASSERT_TRUE(saver.waitForFinished(60000));
    EXPECT_EQ(saver.exitStatus(), QProcess::NormalExit) << saver.readAllStandardError().constData();
    EXPECT_EQ(saver.exitCode(), 0);

    EXPECT_TRUE(QFile::exists(dataDir.filePath("KUGIDAMA.DAT")));
    QFile ini(dataDir.filePath("KUGIDAMA.INI"));
    ASSERT_TRUE(ini.open(QIODevice::ReadOnly));
    const QByteArray saved = ini.readAll();
    EXPECT_TRUE(saved.contains("\r\nallcount=")) << saved.constData();
    EXPECT_FALSE(saved.contains("\r\ndate=\r\n")) << saved.constData();  // the day was recorded
}

QApplication& Application() {
    static int argc = 1;
    static char name[] = "entry_sequence_test";
    static char* argv[] = {name, nullptr};
    static QApplication* app = new QApplication(argc, argv);
    return *app;
}

TEST(PasswordBox, ShowsTheMessageWithTheProgramTitle) {
    Application();
    bool seen = false;
    int polls = 0;
    QTimer poll;
    poll.setInterval(10);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (box == nullptr || !box->isVisible()) {
            if (++polls > 1000) {  // the box never came: end the wait instead of hanging
                poll.stop();
                ADD_FAILURE() << "no message box appeared";
            }
            return;
        }
        poll.stop();
        seen = true;
        EXPECT_EQ(box->text(), QString::fromUtf8("パスワードは未サポートです。"));
        EXPECT_EQ(box->windowTitle(), QStringLiteral("Kugidama"));
        EXPECT_EQ(box->icon(), QMessageBox::NoIcon);
        EXPECT_EQ(box->standardButtons(), QMessageBox::Ok);
        EXPECT_EQ(box->buttons().size(), 1);
        const QPoint screenCentre = QGuiApplication::primaryScreen()->availableGeometry().center();
        EXPECT_LE((box->frameGeometry().center() - screenCentre).manhattanLength(), 2);
        box->button(QMessageBox::Ok)->click();
    });
    poll.start();
    ShowPasswordBox(QStringLiteral("Kugidama"));
    EXPECT_TRUE(seen);
}

// The title comes from the name the program was started by: this process was started as the test
// program's file, but its application object was told "entry_sequence_test", as a link of that name
// would tell it, and a link's name is what the viewer chose (e.g. KUGIDAMA.SCR).
TEST(PasswordBox, TitleComesFromTheNameTheProgramWasStartedBy) {
    Application();
    ASSERT_NE(QFileInfo(QCoreApplication::applicationFilePath()).fileName(),
              QStringLiteral("entry_sequence_test"));
    EXPECT_EQ(StartedProgramTitle(), QStringLiteral("entry_sequence_test"));
}

}  // namespace
}  // namespace kugidama
