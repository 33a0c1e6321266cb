// kugidama-data.exe: the hall's data counter beside the saver. The saver's own program keeps the
// screen-saver switches exactly as the system's control sends them (any other start is the
// settings dialog), so the counter is a small program of its own over the same core and files.
//
//   kugidama-data.exe [--picture FILE.bmp] [--today YYYY-MM-DD]
//
// --picture writes the counter's picture for the data folder to FILE and opens no window; --today
// takes another day for today (for the checks and for pictures).
#include <windows.h>

#include <objbase.h>
#include <shellapi.h>

#include <optional>
#include <string>
#include <vector>

#include "core/os/data_directory.h"
#include "core/records/program_error.h"
#include "core/storage/data_files.h"
#include "core/storage/days_file.h"
#include "windows/data_counter/data_counter_window.h"
#include "windows/platform/error_box.h"
#include "windows/platform/local_date_form.h"
#include "windows/platform/wide_text.h"

namespace kugidama::win {

namespace {

constexpr char kUsage[] = "kugidama-data.exe [--picture FILE.bmp] [--today YYYY-MM-DD]";

std::vector<std::wstring> Arguments() {
    int count = 0;
    LPWSTR* words = CommandLineToArgvW(GetCommandLineW(), &count);
    std::vector<std::wstring> arguments;
    for (int i = 1; words != nullptr && i < count; ++i) {
        arguments.emplace_back(words[i]);
    }
    LocalFree(words);
    return arguments;
}

std::string Narrow(const std::wstring& wide) {
    std::string text;
    for (const wchar_t c : wide) {
        text += c < 0x80 ? static_cast<char>(c) : '?';
    }
    return text;
}

int Run(HINSTANCE instance, int showCommand) {
    std::optional<std::filesystem::path> picturePath;
    std::optional<CalendarDate> today;
    const std::vector<std::wstring> arguments = Arguments();
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        if (arguments[i] == L"--picture" && i + 1 < arguments.size()) {
            picturePath = std::filesystem::path(arguments[++i]);
        } else if (arguments[i] == L"--today" && i + 1 < arguments.size() &&
                   (today = IsoDateOf(Narrow(arguments[i + 1])))) {
            ++i;
        } else {
            ShowErrorBox(nullptr, std::string("使い方: ") + kUsage);
            return 2;
        }
    }
    const HRESULT com = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    int status = 1;
    ReportingErrors(nullptr, [&] {
        const std::function<CalendarDate()> date =
            today ? std::function<CalendarDate()>([day = *today] { return day; })
                  : std::function<CalendarDate()>([] { return LocalNow().date; });
        DataCounterWindow counter(instance, platform::DataDirectory(), date);
        if (picturePath) {
            if (!counter.Problems().empty()) {
                ShowErrorBox(nullptr, counter.Problems());
            }
            if (!WriteBitmapFile(counter.Picture(), *picturePath)) {
                throw ProgramError(PathText(*picturePath) + " に書き込めません");
            }
            status = 0;
            return;
        }
        counter.Show(showCommand);
        MSG message;
        while (GetMessageW(&message, nullptr, 0, 0) > 0) {
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
        status = 0;
    });
    if (SUCCEEDED(com)) {
        CoUninitialize();
    }
    return status;
}

}  // namespace

}  // namespace kugidama::win

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int showCommand) {
    return kugidama::win::Run(instance, showCommand);
}
