#include "core/os/exclusive_file_lock.h"

#include <windows.h>

#include <thread>

#include "core/os/file_system.h"

namespace kugidama::platform {

struct ExclusiveFileLock::Held {
    HANDLE handle = INVALID_HANDLE_VALUE;
};

namespace {

// The holder before us has closed its handle but the system is still deleting its lock file:
// opening it meanwhile is denied. That lasts an instant; a denial that lasts longer is a real one
// (a read-only file or folder).
constexpr std::chrono::milliseconds kPendingDeleteWait{100};

}  // namespace

std::unique_ptr<ExclusiveFileLock> ExclusiveFileLock::Acquire(const std::filesystem::path& path,
                                                              std::chrono::milliseconds wait,
                                                              Refusal& refusal) {
    const auto start = std::chrono::steady_clock::now();
    const auto deadline = start + wait;
    for (;;) {
        // Shared with nobody: whoever opens it next is refused until this handle closes, which the
        // system does for a holder that ends in any way; the file goes with the last handle.
        const HANDLE handle =
            CreateFileW(path.c_str(), GENERIC_READ | GENERIC_WRITE | DELETE, 0, nullptr,
                        OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
        if (handle != INVALID_HANDLE_VALUE) {
            auto held = std::make_unique<Held>();
            held->handle = handle;
            return std::unique_ptr<ExclusiveFileLock>(new ExclusiveFileLock(std::move(held)));
        }
        const DWORD error = GetLastError();
        const auto now = std::chrono::steady_clock::now();
        if (error == ERROR_ACCESS_DENIED) {
            const DWORD attributes = GetFileAttributesW(path.c_str());
            const bool folder = attributes != INVALID_FILE_ATTRIBUTES &&
                                (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
            if (folder || now - start >= kPendingDeleteWait || now >= deadline) {
                refusal = {false, SystemErrorText(error)};
                return nullptr;
            }
        } else if (error != ERROR_SHARING_VIOLATION && error != ERROR_LOCK_VIOLATION) {
            refusal = {false, SystemErrorText(error)};
            return nullptr;
        } else if (now >= deadline) {
            refusal = {true, {}};
            return nullptr;
        }
        std::this_thread::sleep_for(kLockRetryPause);
    }
}

ExclusiveFileLock::ExclusiveFileLock(std::unique_ptr<Held> held) : held_(std::move(held)) {}

ExclusiveFileLock::~ExclusiveFileLock() {
    CloseHandle(held_->handle);
}

}  // namespace kugidama::platform
