// The entry of kugidama.scr: the shell decides the run mode from the command line, then the
// window of that mode opens and the message loop runs until it closes.
#include <windows.h>

#include <commctrl.h>
#include <objbase.h>

#include <memory>
#include <string>

#include "core/os/data_directory.h"
#include "core/records/process_records.h"
#include "core/records/program_error.h"
#include "windows/platform/error_box.h"
#include "windows/saver/saver_window.h"
#include "windows/setup/page_turn_keys.h"
#include "windows/setup/set_form_window.h"
#include "windows/shell/application_window.h"
#include "windows/shell/password_box.h"
#include "windows/shell/program_title.h"
#include "windows/shell/shell_startup.h"

namespace kugidama::win {

namespace {

// Handles what is already waiting, without waiting for more.
void HandlePendingMessages() {
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        if (message.message == WM_QUIT) {
            // Not ours to take: the loop that follows must see it.
            PostQuitMessage(static_cast<int>(message.wParam));
            return;
        }
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
}

// Runs until the main window has closed. `dialog`, when given, gets the keyboard's dialog
// handling: Tab between controls, Enter for the default button, Alt with a mnemonic, and Ctrl+Tab
// through the pages of its `notebook`.
int RunMessageLoop(HWND dialog, HWND notebook) {
    MSG message;
    BOOL got;
    while ((got = GetMessageW(&message, nullptr, 0, 0)) != 0) {
        if (got == -1) {
            return 1;
        }
        if (dialog != nullptr && IsWindow(dialog) &&
            (TurnPageOnKey(message, dialog, notebook) || IsDialogMessageW(dialog, &message))) {
            continue;
        }
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    return static_cast<int>(message.wParam);
}

int RunEntrySequence(HINSTANCE instance, const ApplicationWindow& application) {
    const ProcessRecords& records = Records();
    switch (records.runMode) {
        case RunMode::rmSaver: {
            application.Hide();
            HandlePendingMessages();
            SaverWindow saver(instance, Records(), records.previewParent);
            saver.Show();
            return saver.RunMessageLoop();
        }
        case RunMode::rmPreview:
            // The control's preview pane stays as it is: nothing is drawn into it.
            return 0;
        case RunMode::rmPassword:
            ShowPasswordBox();
            return 0;
        case RunMode::rmConfig: {
            application.Hide();
            SetFormWindow form(instance, Records().settings,
                               ConfigOwnerFromArguments(CommandLineArguments()));
            form.Show();
            return RunMessageLoop(form.Handle(), form.Notebook());
        }
    }
    return 0;
}

int Run(HINSTANCE instance) {
    ShellStartup(CommandLineArguments());
    const RunMode mode = Records().runMode;
    if (mode == RunMode::rmPreview) {
        // Nothing opens: the program ends before the window system is asked for anything.
        ShellShutdown(nullptr);
        return 0;
    }

    INITCOMMONCONTROLSEX controls{sizeof controls, ICC_STANDARD_CLASSES | ICC_TAB_CLASSES};
    InitCommonControlsEx(&controls);
    // The pictures are decoded through the system's imaging components, which are COM objects.
    const HRESULT com = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);

    int status = 1;
    HWND applicationHandle = nullptr;
    {
        std::unique_ptr<ApplicationWindow> application;
        ReportingErrors(nullptr, [&] {
            application = std::make_unique<ApplicationWindow>(instance, ProgramTitle());
            applicationHandle = application->Handle();
            // The saver and the dialog both read and write the data folder; one that cannot be
            // used at all is said once, before either window opens.
            if (mode != RunMode::rmPassword) {
                if (const std::string problem = platform::DataDirectoryProblem();
                    !problem.empty()) {
                    ShowErrorBox(nullptr, problem);
                    return;
                }
            }
            status = RunEntrySequence(instance, *application);
            application->Hide();
        });
        ShellShutdown(applicationHandle);
    }
    if (SUCCEEDED(com)) {
        CoUninitialize();
    }
    return status;
}

}  // namespace

}  // namespace kugidama::win

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int) {
    return kugidama::win::Run(instance);
}
