// The program's entry: decide the run mode, open that mode's window, run the UI loop, clean up.
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <QApplication>
#include <QWidget>

#include "art/art_pictures.h"
#include "core/os/data_directory.h"
#include "core/os/file_size_limit.h"
#include "core/records/process_records.h"
#include "core/saver/saver_run.h"
#include "qt/data_counter/data_counter_window.h"
#include "qt/platform/error_box.h"
#include "qt/platform/file_descriptor_room.h"
#include "qt/platform/session_bus_avoidance.h"
#include "qt/platform/termination_request.h"
#include "qt/platform/thread_stacks.h"
#include "qt/platform/window_manager_messages.h"
#include "qt/platform/x_display_check.h"
#include "qt/saver/saver_window.h"
#include "qt/setup/set_form.h"
#include "qt/shell/password_box.h"
#include "qt/shell/shell_startup.h"

namespace kugidama {
namespace {

// Qt ends the process with exit() when its connection to the X server breaks (the session ended,
// the server was killed): the saver's close never comes, but its day is saved on the way out all
// the same (saving needs no X server), and the process then ends at once with a failure instead of
// tearing down a window system that is gone.
void SaveDayAtExit() {
    if (platform::SaveBeforeEnding().held) {
        std::fflush(nullptr);
        std::_Exit(1);
    }
}

// The main window of each mode with a window. Each is created after the application object and
// before the UI loop, shown by the loop (so it sets its own window state, e.g. full screen, in its
// constructor), and ends the process when it closes. It must not delete itself on close: the
// entry sequence owns it.
std::unique_ptr<TSSaver> CreateSaverWindow() {
    SaverOptions options;
    // From the run's day check on, its close saves the day's files:
    // - the signal watch no longer ends a stuck run without its close;
    // - Qt ends the process with exit() when its connection to the X server breaks (the session
    //   ended, the server was killed), and the day is saved on the way out all the same. The
    //   handler goes in only now: exit() runs it before the destructors of everything made before
    //   this point, Qt's locale data that the day check has just used and the save reads again
    //   among them.
    options.dayRead = [] {
        platform::MarkDayDataHeld();
        std::atexit(SaveDayAtExit);
    };
    if (Records().hostMode) {
        // The host's window is no window manager's business, nor is the saver's inside it.
        platform::HoldBackWindowManagerStateMessages();
        // The host holds the screen and the input: a box would stand unseen and unanswerable.
        options.reportError = [](const QString& text) { platform::WriteErrorLine(text); };
    }
    return std::make_unique<TSSaver>(Records(), std::move(options));
}
std::unique_ptr<QWidget> CreateSettingsDialog() {
    return std::make_unique<TSetForm>(Records().settings);
}

// Runs the UI loop with `window` as the main window until it closes.
int RunMainWindow(QApplication& app, QWidget& window) {
    window.show();
    return app.exec();
}

int RunSaver(QApplication& app) {
    // Whatever the system had queued is handled before the saver takes the screen.
    QCoreApplication::processEvents();
    // A host that ends the saver by signal gets the close a key press would give, also while an
    // error box is open (at start-up or at the close): nobody may be there to answer it.
    std::unique_ptr<TSSaver> saver;
    bool terminationRequested = false;
    platform::TerminationWatcher termination([&saver, &terminationRequested] {
        terminationRequested = true;
        platform::CloseOpenBoxes();
        if (saver) {
            saver->EndRun();
        }
    });
    saver = CreateSaverWindow();
    if (saver->ParentMissing()) {
        // No window to draw in: the run ends before it has read or changed anything.
        platform::WriteErrorLine(
            Records().hostMode
                ? QStringLiteral("the host's window 0x%1 does not exist")
                      .arg(Records().hostWindow, 0, 16)
                : QStringLiteral("the window %1 does not exist").arg(Records().previewParent));
        return 1;
    }
    // The process ends with the saver's close, whatever window it was in (a child of another
    // program's window is no top-level window whose close would end the UI loop by itself).
    QObject::connect(saver.get(), &TSSaver::Finished, &app, &QCoreApplication::quit,
                     Qt::QueuedConnection);
    // What an end without the close saves (an exit() on the way, see CreateSaverWindow, or the
    // signal watch when this thread does not answer); only while the saver lives.
    platform::SetSaveBeforeEnding([saverWindow = saver.get()] {
        const SaverRun::EndingSave save = saverWindow->SaveBeforeProcessEnds();
        // Nobody may be left to answer a box, and this may not be the UI thread.
        for (const std::string& error : save.errors) {
            platform::WriteErrorLine(QString::fromStdString(error));
        }
        return platform::EndingSave{save.held, save.failed};
    });
    struct ForgetAtEnd {
        ~ForgetAtEnd() { platform::SetSaveBeforeEnding({}); }
    } forgetAtEnd;
    int status = 0;
    if (terminationRequested) {
        // Asked to end while the start-up still had a box open.
        saver->EndRun();
    } else {
        status = RunMainWindow(app, *saver);
    }
    // A close that could not write the day's files ends with a failure; the viewer has been told
    // why (stderr in host mode).
    if (saver->SaveFailed()) {
        status = 1;
    }
#ifdef Q_OS_LINUX
    // The close has saved everything. A host waits for the process to be gone (mate-screensaver
    // keeps the desktop black until then), and tearing down Qt's font and window-system state
    // took up to two seconds on a loaded machine: the process ends here instead.
    ShellShutdown();
    std::fflush(nullptr);
    std::_Exit(status);
#else
    return status;
#endif
}

// What must hold before the application object is made, each one checked in turn; the reason
// the program cannot start, or empty. Qt would otherwise abort (no display) or hang (too few
// descriptors), and neither ends with a word to the viewer.
QString StartProblem() {
    if (QString problem = platform::EnsureFileDescriptorRoom(); !problem.isEmpty()) {
        return problem;
    }
    if (Records().runMode == RunMode::rmSaver) {
        // A screen saver talks to no desktop service; see KeepOffSessionBus.
        platform::KeepOffSessionBus();
        platform::KeepThreadStacksSmall();
        // Before the application object, so that none of Qt's threads takes these signals, and
        // before the display is asked for, which may not answer.
        if (QString problem = platform::HoldTerminationSignals(); !problem.isEmpty()) {
            return problem;
        }
    }
    if (platform::UsesXDisplay()) {
        if (QString problem = platform::XDisplayProblem(); !problem.isEmpty()) {
            return problem;
        }
    }
    return QString::fromStdString(platform::DataDirectoryProblem());
}

int RunEntrySequence(int& argc, char** argv, const std::string& programName) {
    // Preview draws nothing and ends at once; it does not even need a display connection.
    if (Records().runMode == RunMode::rmPreview) {
        return 0;
    }

    if (const QString problem = StartProblem(); !problem.isEmpty()) {
        std::fprintf(stderr, "%s: %s\n", programName.c_str(), problem.toLocal8Bit().constData());
        return 1;
    }
    // The display answered the check; should it refuse Qt's own connection all the same, the start
    // ends with the reason instead of an abort.
    const platform::DisplayConnectionFailureExit displayRefused(
        QString::fromStdString(programName));
    QApplication app(argc, argv);
    QApplication::setApplicationName(StartedProgramTitle());
    // Every window of the program, the saver's and the message boxes' included, shows its icon.
    QApplication::setWindowIcon(ProgramIcon());
    try {
        switch (Records().runMode) {
            case RunMode::rmSaver:
                return RunSaver(app);
            case RunMode::rmPassword:
                ShowPasswordBox(QCoreApplication::applicationName());
                return 0;
            case RunMode::rmConfig: {
                const std::unique_ptr<QWidget> dialog = CreateSettingsDialog();
                return RunMainWindow(app, *dialog);
            }
            case RunMode::rmPreview:
                break;
        }
    } catch (const std::exception& error) {
        // Anything a window could not handle itself still reaches the viewer.
        if (Records().hostMode) {
            platform::WriteErrorLine(QString::fromUtf8(error.what()));
        } else {
            platform::ShowErrorBox(QString::fromUtf8(error.what()));
        }
        return 1;
    }
    return 0;
}

}  // namespace
}  // namespace kugidama

int main(int argc, char* argv[]) {
    kugidama::platform::LetFileSizeLimitFailWrites();
    // The data counter is a program of its own that shares the saver's files and pictures; it
    // takes none of the saver's switches.
    if (argc > 1 && std::string_view(argv[1]) == "--data-counter") {
        return kugidama::RunDataCounter(argc, argv);
    }
    std::vector<std::string> arguments;
    for (int i = 1; i < argc; ++i) {
        arguments.emplace_back(argv[i]);
    }
    std::optional<std::string> windowVariable;
    if (const char* value = std::getenv("XSCREENSAVER_WINDOW")) {
        windowVariable = value;
    }
    const kugidama::HostCommand host = kugidama::ShellStartup(arguments, windowVariable);
    const std::string programName =
        argc > 0 ? std::filesystem::path(argv[0]).filename().string() : "kugidama";
    if (host.kind == kugidama::HostCommand::Kind::kHelp) {
        std::fputs(kugidama::HostUsage(programName).c_str(), stdout);
        kugidama::ShellShutdown();
        return 0;
    }
    if (host.kind == kugidama::HostCommand::Kind::kBadArgument) {
        std::fprintf(stderr, "%s: %s\n%s", programName.c_str(), host.message.c_str(),
                     kugidama::HostUsage(programName).c_str());
        kugidama::ShellShutdown();
        return 1;
    }
    const int status = kugidama::RunEntrySequence(argc, argv, programName);
    kugidama::ShellShutdown();
    return status;
}
