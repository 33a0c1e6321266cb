// Things a test puts where one of the program's data files belongs, none of which the program could
// have written: a directory, a pipe, links to a pipe or to /dev/zero, a file of a gigabyte (sparse,
// so it costs no disk), a file the user may not read. And a fingerprint of whatever stands at a
// path, so a test can tell that it was left exactly as it was, not replaced by something of the
// same name. Standard library only, but for the kinds that only POSIX has.
#pragma once

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>
#include <vector>

#ifndef _WIN32
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace kugidama::testing {

enum class OddFile {
    kDirectory,
    kPipe,
    kLinkToPipe,
    kLinkToDevZero,
    kHugeFile,
    kNoPermission,  // a regular file with mode 000; root reads it all the same
};

struct OddFileCase {
    OddFile kind;
    const char* name;
    // False for the link to a real device: a test never lets a save go through it, since a fault
    // there, run as root, would replace the system's own /dev/zero.
    bool writableByTests = true;
};

inline constexpr std::int64_t kHugeFileSize = std::int64_t{1} << 30;

inline const std::vector<OddFileCase>& AllOddFiles() {
    static const std::vector<OddFileCase> cases = {
        {OddFile::kDirectory, "a directory"},
        {OddFile::kPipe, "a named pipe"},
        {OddFile::kLinkToPipe, "a link to a named pipe"},
        {OddFile::kLinkToDevZero, "a link to /dev/zero", false},
        {OddFile::kHugeFile, "a file of 1 GB"},
        {OddFile::kNoPermission, "a file the user may not read"},
    };
    return cases;
}

// Whether the case can be shown in this process: permissions do not refuse root, and Windows has
// no named pipes, no /dev/zero and no links a user may make in a folder.
inline bool OddFileShowsHere(OddFile kind) {
#ifdef _WIN32
    return kind == OddFile::kDirectory || kind == OddFile::kHugeFile;
#else
    return kind != OddFile::kNoPermission || ::geteuid() != 0;
#endif
}

// Puts `kind` at `path`, with `content` in it where it is a file; false when that failed.
inline bool PutOddFile(OddFile kind, const std::filesystem::path& path,
                       const std::string& content = "x=1\r\n") {
    std::error_code error;
    switch (kind) {
        case OddFile::kDirectory:
            return std::filesystem::create_directory(path, error);
        case OddFile::kHugeFile:
        case OddFile::kNoPermission: {
            {
                std::ofstream file(path, std::ios::binary);
                file.write(content.data(), static_cast<std::streamsize>(content.size()));
                if (!file) {
                    return false;
                }
            }
            if (kind == OddFile::kHugeFile) {
                std::filesystem::resize_file(path, static_cast<std::uintmax_t>(kHugeFileSize),
                                             error);
                return !error;
            }
            std::filesystem::permissions(path, std::filesystem::perms::none, error);
            return !error;
        }
        case OddFile::kPipe:
        case OddFile::kLinkToPipe:
        case OddFile::kLinkToDevZero:
            break;
    }
#ifdef _WIN32
    return false;
#else
    const std::string native = path.native();
    const std::string pipe = native + ".pipe";
    switch (kind) {
        case OddFile::kPipe:
            return ::mkfifo(native.c_str(), 0600) == 0;
        case OddFile::kLinkToPipe:
            return ::mkfifo(pipe.c_str(), 0600) == 0 &&
                   ::symlink(pipe.c_str(), native.c_str()) == 0;
        case OddFile::kLinkToDevZero:
            return ::symlink("/dev/zero", native.c_str()) == 0;
        default:
            return false;
    }
#endif
}

// What stands at `path` and, for a link, where it leads: type, inode, size, modification time and
// mode, so that replacing it by anything, even a file of the same bytes, shows. (Windows: type,
// size and modification time.)
inline std::string Fingerprint(const std::filesystem::path& path) {
#ifdef _WIN32
    std::error_code error;
    const std::filesystem::file_status status = std::filesystem::symlink_status(path, error);
    if (error || !std::filesystem::exists(status)) {
        return "nothing";
    }
    std::string print = "type " + std::to_string(static_cast<int>(status.type()));
    if (std::filesystem::is_regular_file(status)) {
        print += " size " + std::to_string(std::filesystem::file_size(path, error));
    }
    print +=
        " mtime " +
        std::to_string(std::filesystem::last_write_time(path, error).time_since_epoch().count());
    return print;
#else
    const std::string native = path.native();
    std::string print;
    struct stat info {};
    if (::lstat(native.c_str(), &info) != 0) {
        return "nothing";
    }
    const auto describe = [&print](const struct stat& s) {
        print += "mode " + std::to_string(s.st_mode) + " inode " + std::to_string(s.st_ino) +
                 " size " + std::to_string(s.st_size) + " mtime " +
                 std::to_string(s.st_mtim.tv_sec) + "." + std::to_string(s.st_mtim.tv_nsec) + "; ";
    };
    describe(info);
    if (S_ISLNK(info.st_mode)) {
        char target[4096];
        const ssize_t length = ::readlink(native.c_str(), target, sizeof target);
        print +=
            "-> " + std::string(target, length > 0 ? static_cast<std::size_t>(length) : 0) + "; ";
        if (::stat(native.c_str(), &info) == 0) {
            describe(info);
        }
    }
    return print;
#endif
}

// Gives the user back the rights to a file a case took them from, so the temporary folder can go.
// Only a regular file itself is touched, never what a link leads to: that may be a system device.
inline void AllowRemoval(const std::filesystem::path& path) {
    std::error_code error;
    if (std::filesystem::is_regular_file(std::filesystem::symlink_status(path, error))) {
        std::filesystem::permissions(
            path, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write, error);
    }
}

}  // namespace kugidama::testing
