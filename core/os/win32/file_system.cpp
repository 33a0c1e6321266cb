#include "core/os/file_system.h"

#include <windows.h>

#include <algorithm>
#include <chrono>
#include <random>
#include <thread>

#include "core/os/win32/wide_text.h"

namespace kugidama::platform {

namespace {

constexpr DWORD kChunkSize = 64 * 1024;

// How long a save waits for a reader that opened the file without letting others replace it (a
// virus scanner, a backup) before it gives up and says so.
constexpr std::chrono::milliseconds kReplaceWait{1000};
constexpr std::chrono::milliseconds kReplacePause{10};

// Whether a failed look means that nothing is there: the name or a folder on its way is missing,
// or a file stands where a folder should.
bool MeansMissing(DWORD error) {
    return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND ||
           error == ERROR_DIRECTORY;
}

class Handle {
  public:
    explicit Handle(HANDLE handle) : handle_(handle) {}
    ~Handle() {
        if (valid()) {
            CloseHandle(handle_);
        }
    }
    Handle(const Handle&) = delete;
    Handle& operator=(const Handle&) = delete;
    bool valid() const { return handle_ != INVALID_HANDLE_VALUE; }
    HANDLE get() const { return handle_; }
    bool Close() {
        const HANDLE handle = handle_;
        handle_ = INVALID_HANDLE_VALUE;
        return CloseHandle(handle) != 0;
    }

  private:
    HANDLE handle_;
};

std::string LastErrorText() {
    return SystemErrorText(GetLastError());
}

// Opened for nothing but a look at what it is; shared with everyone.
HANDLE OpenToLook(const std::filesystem::path& path) {
    return CreateFileW(path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                       nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
}

// A disk file, not a folder, and no device such as NUL or COM1.
bool IsRegular(HANDLE handle) {
    BY_HANDLE_FILE_INFORMATION info{};
    return GetFileType(handle) == FILE_TYPE_DISK &&
           GetFileInformationByHandle(handle, &info) != 0 &&
           (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

bool WriteAll(HANDLE handle, const char* data, std::size_t size) {
    while (size > 0) {
        const DWORD part = static_cast<DWORD>(std::min<std::size_t>(size, 1u << 30));
        DWORD written = 0;
        if (!WriteFile(handle, data, part, &written, nullptr)) {
            return false;
        }
        if (written == 0) {
            SetLastError(ERROR_WRITE_FAULT);
            return false;
        }
        data += written;
        size -= written;
    }
    return true;
}

// A new file beside `target`, named "<name>.XXXXXX", open for writing and shared with nobody.
HANDLE CreateBeside(const std::filesystem::path& target, std::wstring& name) {
    static constexpr wchar_t kLetters[] =
        L"abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    std::random_device seed;
    std::minstd_rand pick(seed());
    for (int attempt = 0; attempt < 100; ++attempt) {
        name = target.native() + L".";
        for (int i = 0; i < 6; ++i) {
            name += kLetters[pick() % (sizeof kLetters / sizeof kLetters[0] - 1)];
        }
        const HANDLE handle = CreateFileW(name.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                          FILE_ATTRIBUTE_NORMAL, nullptr);
        if (handle != INVALID_HANDLE_VALUE || GetLastError() != ERROR_FILE_EXISTS) {
            return handle;
        }
    }
    SetLastError(ERROR_FILE_EXISTS);
    return INVALID_HANDLE_VALUE;
}

FileReplacement Failed(std::string reason) {
    return {FileReplacement::Outcome::kFailed, std::move(reason)};
}

}  // namespace

WholeFileRead ReadWholeFile(const std::filesystem::path& path, std::int64_t ceiling) {
    WholeFileRead result;
    const DWORD attributes = GetFileAttributesW(path.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) {
        const DWORD error = GetLastError();
        if (!MeansMissing(error)) {
            result.outcome = WholeFileRead::Outcome::kFailed;
            result.reason = SystemErrorText(error);
        }
        return result;
    }
    if ((attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
        result.outcome = WholeFileRead::Outcome::kNotRegular;
        return result;
    }
    // Shared for writing and deleting too: a save by another process replaces the file by a
    // rename, which this read must not hold up.
    Handle file(CreateFileW(
        path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
        OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL | FILE_FLAG_SEQUENTIAL_SCAN, nullptr));
    if (!file.valid()) {
        const DWORD error = GetLastError();
        if (!MeansMissing(error)) {
            result.outcome = WholeFileRead::Outcome::kFailed;
            result.reason = SystemErrorText(error);
        }
        return result;
    }
    if (!IsRegular(file.get())) {
        result.outcome = WholeFileRead::Outcome::kNotRegular;
        return result;
    }
    LARGE_INTEGER size{};
    if (!GetFileSizeEx(file.get(), &size)) {
        result.outcome = WholeFileRead::Outcome::kFailed;
        result.reason = LastErrorText();
        return result;
    }
    if (size.QuadPart > ceiling) {
        result.outcome = WholeFileRead::Outcome::kTooLarge;
        return result;
    }
    // In chunks up to one byte past the ceiling: the file may have grown since its size was taken.
    std::string bytes;
    std::string chunk(kChunkSize, '\0');
    for (;;) {
        const auto room =
            static_cast<std::uint64_t>(ceiling + 1 - static_cast<std::int64_t>(bytes.size()));
        const DWORD want = static_cast<DWORD>(std::min<std::uint64_t>(kChunkSize, room));
        DWORD got = 0;
        if (!ReadFile(file.get(), chunk.data(), want, &got, nullptr)) {
            result.outcome = WholeFileRead::Outcome::kFailed;
            result.reason = LastErrorText();
            return result;
        }
        if (got == 0) {
            break;
        }
        bytes.append(chunk.data(), got);
        if (static_cast<std::int64_t>(bytes.size()) > ceiling) {
            result.outcome = WholeFileRead::Outcome::kTooLarge;
            return result;
        }
    }
    result.outcome = WholeFileRead::Outcome::kRead;
    result.bytes = std::move(bytes);
    return result;
}

PreparedFile WriteBeside(const std::filesystem::path& path, std::string_view bytes) {
    PreparedFile prepared;
    const auto failed = [&prepared](std::string reason) {
        prepared.outcome = FileReplacement::Outcome::kFailed;
        prepared.reason = std::move(reason);
        return prepared;
    };
    // Replacing goes by renaming a new file over the old name; a folder or a device there would be
    // swapped for a plain file.
    if (GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES) {
        Handle existing(OpenToLook(path));
        if (existing.valid() && !IsRegular(existing.get())) {
            prepared.outcome = FileReplacement::Outcome::kNotRegular;
            return prepared;
        }
    }
    // A file the user made read-only stays as it is; the rename would go over it on some file
    // systems.
    if (const DWORD attributes = GetFileAttributesW(path.c_str());
        attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY) != 0) {
        return failed("Existing file " + PathText(path) + " is not writable");
    }
    // The data folder may not exist yet on a first run; when it cannot be made, making the new
    // file says why.
    std::error_code ignored;
    const std::filesystem::path folder = std::filesystem::absolute(path, ignored).parent_path();
    if (!folder.empty()) {
        std::filesystem::create_directories(folder, ignored);
    }

    std::wstring temporary;
    Handle file(CreateBeside(path, temporary));
    if (!file.valid()) {
        return failed(LastErrorText());
    }
    const auto fail = [&temporary, &failed](std::string reason) {
        DeleteFileW(temporary.c_str());
        return failed(std::move(reason));
    };
    // Every byte on the disk before the name moves: a crash right after the rename must not leave
    // an empty file under it.
    if (!WriteAll(file.get(), bytes.data(), bytes.size()) || !FlushFileBuffers(file.get())) {
        const std::string reason = LastErrorText();
        file.Close();
        return fail(reason);
    }
    if (!file.Close()) {
        return fail(LastErrorText());
    }
    prepared.temporary = temporary;
    prepared.target = path;
    return prepared;
}

FileReplacement MoveIntoPlace(const std::filesystem::path& temporary,
                              const std::filesystem::path& target) {
    const auto deadline = std::chrono::steady_clock::now() + kReplaceWait;
    while (!MoveFileExW(temporary.c_str(), target.c_str(),
                        MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        const DWORD error = GetLastError();
        const bool held = error == ERROR_SHARING_VIOLATION || error == ERROR_ACCESS_DENIED ||
                          error == ERROR_LOCK_VIOLATION;
        // One that someone keeps open past the wait stays as it is.
        if (!held || std::chrono::steady_clock::now() >= deadline) {
            return Failed(SystemErrorText(error));
        }
        std::this_thread::sleep_for(kReplacePause);
    }
    return {};
}

std::filesystem::path ReplacementTarget(const std::filesystem::path& path) {
    return path;
}

void SyncFolderOf(const std::filesystem::path&) {
    // MOVEFILE_WRITE_THROUGH has waited for the rename already; a removal needs no wait.
}

FileReplacement ReplaceWholeFile(const std::filesystem::path& path, std::string_view bytes) {
    const PreparedFile prepared = WriteBeside(path, bytes);
    if (prepared.outcome != FileReplacement::Outcome::kReplaced) {
        return {prepared.outcome, prepared.reason};
    }
    const FileReplacement moved = MoveIntoPlace(prepared.temporary, prepared.target);
    if (moved.outcome != FileReplacement::Outcome::kReplaced) {
        DeleteFileW(prepared.temporary.c_str());
    }
    return moved;
}

FileStamp StampOf(const std::filesystem::path& path) {
    FileStamp stamp;
    Handle file(OpenToLook(path));
    BY_HANDLE_FILE_INFORMATION info{};
    if (!file.valid() || !GetFileInformationByHandle(file.get(), &info)) {
        return stamp;
    }
    stamp.exists = true;
    stamp.size =
        static_cast<std::int64_t>((std::uint64_t{info.nFileSizeHigh} << 32) | info.nFileSizeLow);
    // FILETIME counts 100-nanosecond steps since 1601.
    const std::uint64_t ticks = (std::uint64_t{info.ftLastWriteTime.dwHighDateTime} << 32) |
                                info.ftLastWriteTime.dwLowDateTime;
    stamp.modifiedNanoseconds = static_cast<std::int64_t>(ticks * 100);
    stamp.volume = info.dwVolumeSerialNumber;
    stamp.index = (std::uint64_t{info.nFileIndexHigh} << 32) | info.nFileIndexLow;
    return stamp;
}

std::string PathText(const std::filesystem::path& path) {
    return Utf8FromWide(std::filesystem::path(path).make_preferred().native());
}

std::string SystemErrorText(std::uint32_t code) {
    // The reason goes into a message for the viewer: in the user's own language first, where the
    // system has the message in it; else in the order Windows itself looks (language-neutral, the
    // thread's, the user's, the system's, English).
    wchar_t* buffer = nullptr;
    DWORD length = 0;
    for (const DWORD language : {static_cast<DWORD>(GetUserDefaultUILanguage()), DWORD{0}}) {
        length =
            FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM |
                               FORMAT_MESSAGE_IGNORE_INSERTS,
                           nullptr, code, language, reinterpret_cast<LPWSTR>(&buffer), 0, nullptr);
        if (length != 0 && buffer != nullptr) {
            break;
        }
        buffer = nullptr;
    }
    if (length == 0 || buffer == nullptr) {
        return "system error " + std::to_string(code);
    }
    std::wstring text(buffer, length);
    LocalFree(buffer);
    while (!text.empty() && (text.back() == L'\r' || text.back() == L'\n' || text.back() == L' ')) {
        text.pop_back();
    }
    return Utf8FromWide(text);
}

}  // namespace kugidama::platform
