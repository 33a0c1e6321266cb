// The program's entry: decide the run mode, open that mode's window, run the UI loop, clean up.
#include <exception>
#include <memory>
#include <string>
#include <vector>

#include <QApplication>
#include <QWidget>

#include "art/art_pictures.h"
#include "platform/error_box.h"
#include "platform/termination_request.h"
#include "saver/saver_window.h"
#include "setup/set_form.h"
#include "shell/password_box.h"
#include "shell/process_records.h"
#include "shell/shell_startup.h"

namespace kugidama {
namespace {

// The main window of each mode with a window. Each is created after the application object and
// before the UI loop, shown by the loop (so it sets its own window state, e.g. full screen, in its
// constructor), and ends the process when it closes. It must not delete itself on close: the
// entry sequence owns it.
std::unique_ptr<QWidget> CreateSaverWindow() {
    return std::make_unique<TSSaver>(Records());
}
std::unique_ptr<QWidget> CreateSettingsDialog() {
    return std::make_unique<TSetForm>(Records().settings);
}

// Runs the UI loop with `window` as the main window until it closes.
int RunMainWindow(QApplication& app, QWidget& window) {
    window.show();
    return app.exec();
}

int RunEntrySequence(int& argc, char** argv) {
    // Preview draws nothing and ends at once; it does not even need a display connection.
    if (Records().runMode == RunMode::rmPreview) {
        return 0;
    }

    if (Records().runMode == RunMode::rmSaver) {
        // Before the application object, so that none of Qt's threads takes these signals.
        platform::HoldTerminationSignals();
    }
    QApplication app(argc, argv);
    QApplication::setApplicationName(ProgramTitle(QCoreApplication::applicationFilePath()));
    // Every window of the program, the saver's and the message boxes' included, shows its icon.
    QApplication::setWindowIcon(ProgramIcon());
    try {
        switch (Records().runMode) {
            case RunMode::rmSaver: {
                // Whatever the system had queued is handled before the saver takes the screen.
                QCoreApplication::processEvents();
                const std::unique_ptr<QWidget> saver = CreateSaverWindow();
                // A host that ends the saver by signal gets the close a key press would give.
                platform::TerminationWatcher termination(
                    [window = saver.get()] { window->close(); });
                return RunMainWindow(app, *saver);
            }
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
        platform::ShowErrorBox(QString::fromUtf8(error.what()));
        return 1;
    }
    return 0;
}

}  // namespace
}  // namespace kugidama

int main(int argc, char* argv[]) {
    std::vector<std::string> arguments;
    for (int i = 1; i < argc; ++i) {
        arguments.emplace_back(argv[i]);
    }
    kugidama::ShellStartup(arguments);
    const int status = kugidama::RunEntrySequence(argc, argv);
    kugidama::ShellShutdown();
    return status;
}
