#include "core/os/file_system.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <random>
#include <system_error>
#include <vector>

namespace kugidama::platform {

namespace {

constexpr std::size_t kChunkSize = 64 * 1024;

// The words a refused open, read or rename has always been shown in: the four commonest errors
// read the same in every language setting, the rest in the system's words.
std::string FileErrorText(int error) {
    switch (error) {
        case EACCES:
            return "Permission denied";
        case EMFILE:
            return "Too many open files";
        case ENOENT:
            return "No such file or directory";
        case ENOSPC:
            return "No space left on device";
        default:
            return SystemErrorText(static_cast<std::uint32_t>(error));
    }
}

// Whether a failed stat means that nothing is there: the name, or a folder on its way, is missing,
// or a file stands where a folder should.
bool MeansMissing(int error) {
    return error == ENOENT || error == ENOTDIR;
}

class Descriptor {
  public:
    explicit Descriptor(int fd) : fd_(fd) {}
    ~Descriptor() {
        if (fd_ >= 0) {
            ::close(fd_);
        }
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int get() const { return fd_; }
    // Closes now; the close's own error counts (a network file system reports a failed write
    // there).
    bool Close() {
        const int fd = fd_;
        fd_ = -1;
        return ::close(fd) == 0;
    }

  private:
    int fd_;
};

// Writes all bytes; false with errno set when the system takes fewer.
bool WriteAll(int fd, const char* data, std::size_t size) {
    while (size > 0) {
        const ssize_t written = ::write(fd, data, size);
        if (written < 0 && errno == EINTR) {
            continue;
        }
        if (written <= 0) {
            if (written == 0) {
                errno = EIO;
            }
            return false;
        }
        data += written;
        size -= static_cast<std::size_t>(written);
    }
    return true;
}

// Whether nobody but the user and the administrator can put a name into the folder.
bool OnlyTheUserWritesIn(const std::filesystem::path& folder) {
    struct stat info {};
    if (::stat(folder.empty() ? "." : folder.c_str(), &info) != 0) {
        return false;
    }
    const uid_t user = ::geteuid();
    return (info.st_uid == user || info.st_uid == 0) && (info.st_mode & (S_IWGRP | S_IWOTH)) == 0;
}

// Whether the link (its lstat), in `folder`, may be followed (see "Links" in file_system.h).
bool MayFollow(const struct stat& link, const std::filesystem::path& folder) {
    return link.st_uid == ::geteuid() || link.st_uid == 0 || OnlyTheUserWritesIn(folder);
}

// Where a data file's name leads.
struct FollowedName {
    std::filesystem::path file;  // the name at the end of the links: no link past the data folder
    std::filesystem::path othersLink;  // when not empty, the link that may not be followed
    bool loop = false;                 // links that lead round in a circle, or too deep
};

// The file a name leads to. A name that is no link is itself. Otherwise the links are followed
// by hand, as the system would, part by part from the data folder on: every link met, at the
// name, in the name a link holds, or in a folder on the way there, must be one that may be
// followed. So a save replaces the file and keeps the link, and a link someone else planted leads
// nowhere.
FollowedName FollowLinks(const std::filesystem::path& path) {
    struct stat info {};
    if (::lstat(path.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) {
        return {path, {}, false};
    }
    // From the folder as the system finds it, so that ".." in a link means what it means to the
    // system.
    std::error_code error;
    const std::filesystem::path named = std::filesystem::absolute(path, error);
    std::filesystem::path walked = std::filesystem::canonical(named.parent_path(), error);
    if (error) {
        return {path, {}, false};
    }
    // The parts still to walk, the next one last.
    std::vector<std::filesystem::path> parts{path.filename()};
    int links = 0;
    while (!parts.empty()) {
        const std::filesystem::path part = std::move(parts.back());
        parts.pop_back();
        if (part.empty() || part == ".") {
            continue;
        }
        if (part == "..") {
            walked = walked.parent_path();
            continue;
        }
        const std::filesystem::path next = walked / part;
        if (::lstat(next.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) {
            // Not a link (or nothing there yet: whatever follows is made or missing as named).
            walked = next;
            continue;
        }
        if (!MayFollow(info, walked)) {
            return {{}, next, false};
        }
        // As deep as the system itself follows links.
        if (++links > 40) {
            return {{}, {}, true};
        }
        const std::filesystem::path held = std::filesystem::read_symlink(next, error);
        if (error) {
            return {{}, {}, true};
        }
        if (held.is_absolute()) {
            walked = held.root_path();
        }
        const std::filesystem::path rest = held.relative_path();
        const auto first = parts.size();
        for (const std::filesystem::path& piece : rest) {
            parts.push_back(piece);
        }
        std::reverse(parts.begin() + static_cast<std::ptrdiff_t>(first), parts.end());
    }
    return {walked, {}, false};
}

// A new file beside `target`, named "<name>.XXXXXX", made with the rights a new file gets.
int CreateBeside(const std::filesystem::path& target, std::string& name) {
    static constexpr char kLetters[] =
        "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    std::random_device seed;
    std::minstd_rand pick(seed());
    for (int attempt = 0; attempt < 100; ++attempt) {
        name = target.native() + ".";
        for (int i = 0; i < 6; ++i) {
            name += kLetters[pick() % (sizeof kLetters - 1)];
        }
        const int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EEXIST) {
            return fd;
        }
    }
    errno = EEXIST;
    return -1;
}

FileReplacement Failed(std::string reason) {
    return {FileReplacement::Outcome::kFailed, std::move(reason)};
}

}  // namespace

WholeFileRead ReadWholeFile(const std::filesystem::path& named, std::int64_t ceiling) {
    WholeFileRead result;
    const FollowedName followed = FollowLinks(named);
    if (!followed.othersLink.empty()) {
        result.outcome = WholeFileRead::Outcome::kOthersLink;
        result.reason = PathText(followed.othersLink);
        return result;
    }
    if (followed.loop) {
        result.outcome = WholeFileRead::Outcome::kFailed;
        result.reason = FileErrorText(ELOOP);
        return result;
    }
    const std::filesystem::path& path = followed.file;
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) {
        if (!MeansMissing(errno)) {
            result.outcome = WholeFileRead::Outcome::kFailed;
            result.reason = FileErrorText(errno);
        }
        return result;
    }
    // A directory, a device or a pipe is no file of ours: a pipe would hold the open for ever and a
    // device such as /dev/zero never ends.
    if (!S_ISREG(info.st_mode)) {
        result.outcome = WholeFileRead::Outcome::kNotRegular;
        return result;
    }
    if (info.st_size > ceiling) {
        result.outcome = WholeFileRead::Outcome::kTooLarge;
        return result;
    }
    // Without blocking: something else may have taken the name since the look above. Nor through a
    // link put there since: the links were followed above.
    int fd = -1;
    do {
        fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK | O_NOFOLLOW);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) {
        result.outcome = WholeFileRead::Outcome::kFailed;
        result.reason = FileErrorText(errno);
        return result;
    }
    Descriptor file(fd);
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        result.outcome = WholeFileRead::Outcome::kNotRegular;
        return result;
    }
    // In chunks up to one byte past the ceiling: the file may have grown since its size was taken.
    std::string bytes;
    char chunk[kChunkSize];
    for (;;) {
        const auto room =
            static_cast<std::size_t>(ceiling + 1 - static_cast<std::int64_t>(bytes.size()));
        const ssize_t got = ::read(fd, chunk, std::min(kChunkSize, room));
        if (got < 0) {
            if (errno == EINTR) {
                continue;
            }
            result.outcome = WholeFileRead::Outcome::kFailed;
            result.reason = FileErrorText(errno);
            return result;
        }
        if (got == 0) {
            break;
        }
        bytes.append(chunk, static_cast<std::size_t>(got));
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
    const FollowedName followed = FollowLinks(path);
    if (!followed.othersLink.empty()) {
        prepared.outcome = FileReplacement::Outcome::kOthersLink;
        prepared.reason = PathText(followed.othersLink);
        return prepared;
    }
    if (followed.loop) {
        return failed(FileErrorText(ELOOP));
    }
    const std::filesystem::path& target = followed.file;
    // Replacing goes by renaming a new file over the old name; a device or a pipe there (or where
    // a link there leads) would be swapped for a plain file.
    struct stat existing {};
    const bool exists = ::stat(target.c_str(), &existing) == 0;
    if (exists && !S_ISREG(existing.st_mode)) {
        prepared.outcome = FileReplacement::Outcome::kNotRegular;
        return prepared;
    }
    // A file the user made read-only stays as it is, even where the folder would allow the rename.
    if (exists && ::access(target.c_str(), W_OK) != 0) {
        return failed("Existing file " + PathText(path) + " is not writable");
    }
    // The data folder may not exist yet on a first run; when it cannot be made, making the new
    // file says why.
    std::error_code ignored;
    const std::filesystem::path folder = std::filesystem::absolute(path, ignored).parent_path();
    if (!folder.empty()) {
        std::filesystem::create_directories(folder, ignored);
    }

    std::string temporary;
    const int fd = CreateBeside(target, temporary);
    if (fd < 0) {
        return failed(FileErrorText(errno));
    }
    Descriptor file(fd);
    const auto fail = [&temporary, &failed](std::string reason) {
        ::unlink(temporary.c_str());
        return failed(std::move(reason));
    };
    // The new file keeps the old one's rights. A file system without them (FAT) refuses, and the
    // file then has the rights that folder gives every file, which is no reason to refuse the save.
    if (exists) {
        static_cast<void>(::fchmod(fd, existing.st_mode & 0777));
    }
    if (!WriteAll(fd, bytes.data(), bytes.size())) {
        return fail(SystemErrorText(static_cast<std::uint32_t>(errno)));
    }
    // Every byte on the disk before the name moves: a crash right after the rename must not leave
    // an empty file under it. A file system that cannot sync (EINVAL) has nothing to wait for.
    if (::fsync(fd) != 0 && errno != EINVAL) {
        return fail(SystemErrorText(static_cast<std::uint32_t>(errno)));
    }
    if (!file.Close()) {
        return fail(SystemErrorText(static_cast<std::uint32_t>(errno)));
    }
    prepared.temporary = temporary;
    prepared.target = target;
    return prepared;
}

FileReplacement MoveIntoPlace(const std::filesystem::path& temporary,
                              const std::filesystem::path& target) {
    if (::rename(temporary.c_str(), target.c_str()) != 0) {
        return Failed(FileErrorText(errno));
    }
    SyncFolderOf(target);
    return {};
}

void SyncFolderOf(const std::filesystem::path& path) {
    // A rename or a removal on the disk, as far as the folder lets itself be synced.
    const int folderFd = ::open(path.parent_path().empty() ? "." : path.parent_path().c_str(),
                                O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folderFd >= 0) {
        ::fsync(folderFd);
        ::close(folderFd);
    }
}

std::filesystem::path ReplacementTarget(const std::filesystem::path& path) {
    const FollowedName followed = FollowLinks(path);
    return followed.othersLink.empty() && !followed.loop ? followed.file : path;
}

FileReplacement ReplaceWholeFile(const std::filesystem::path& path, std::string_view bytes) {
    const PreparedFile prepared = WriteBeside(path, bytes);
    if (prepared.outcome != FileReplacement::Outcome::kReplaced) {
        return {prepared.outcome, prepared.reason};
    }
    const FileReplacement moved = MoveIntoPlace(prepared.temporary, prepared.target);
    if (moved.outcome != FileReplacement::Outcome::kReplaced) {
        ::unlink(prepared.temporary.c_str());
    }
    return moved;
}

FileStamp StampOf(const std::filesystem::path& path) {
    FileStamp stamp;
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) {
        return stamp;
    }
    stamp.exists = true;
    stamp.size = static_cast<std::int64_t>(info.st_size);
    stamp.modifiedNanoseconds =
        static_cast<std::int64_t>(info.st_mtim.tv_sec) * 1000000000 + info.st_mtim.tv_nsec;
    stamp.volume = static_cast<std::uint64_t>(info.st_dev);
    stamp.index = static_cast<std::uint64_t>(info.st_ino);
    return stamp;
}

std::string PathText(const std::filesystem::path& path) {
    return path.native();
}

std::string SystemErrorText(std::uint32_t code) {
    return std::strerror(static_cast<int>(code));
}

}  // namespace kugidama::platform
