#include "core/os/exclusive_file_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <thread>

#include "core/os/file_system.h"

namespace kugidama::platform {

struct ExclusiveFileLock::Held {
    std::filesystem::path path;
    int fd = -1;
};

namespace {

std::string Reason(int error) {
    return SystemErrorText(static_cast<std::uint32_t>(error));
}

// Whether `fd` is still the file that `path` names: the holder before us may have removed it
// between our open and our lock, and a lock on a removed file keeps nobody out.
bool StillNamed(int fd, const std::filesystem::path& path) {
    struct stat held {};
    struct stat named {};
    return ::fstat(fd, &held) == 0 && ::lstat(path.c_str(), &named) == 0 &&
           held.st_dev == named.st_dev && held.st_ino == named.st_ino;
}

}  // namespace

std::unique_ptr<ExclusiveFileLock> ExclusiveFileLock::Acquire(const std::filesystem::path& path,
                                                              std::chrono::milliseconds wait,
                                                              Refusal& refusal) {
    const auto deadline = std::chrono::steady_clock::now() + wait;
    for (;;) {
        // Never through a link: in a folder that others can write, someone else's link in the
        // lock's place would have the file it leads to made (see "Links" in file_system.h). The
        // lock file is the program's own, made and removed with each save, so no link of the
        // user's belongs there either.
        const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0644);
        if (fd < 0) {
            const int error = errno;
            if (error == EINTR) {
                continue;
            }
            // ELOOP, or EACCES where the system guards the files in a sticky folder from others.
            struct stat named {};
            const bool link = ::lstat(path.c_str(), &named) == 0 && S_ISLNK(named.st_mode);
            refusal = {false, Reason(error), link};
            return nullptr;
        }
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0) {
            if (StillNamed(fd, path)) {
                auto held = std::make_unique<Held>();
                held->path = path;
                held->fd = fd;
                return std::unique_ptr<ExclusiveFileLock>(new ExclusiveFileLock(std::move(held)));
            }
            ::close(fd);
            continue;
        }
        const int error = errno;
        ::close(fd);
        if (error != EWOULDBLOCK && error != EINTR) {
            refusal = {false, Reason(error)};
            return nullptr;
        }
        if (std::chrono::steady_clock::now() >= deadline) {
            refusal = {true, {}};
            return nullptr;
        }
        std::this_thread::sleep_for(kLockRetryPause);
    }
}

ExclusiveFileLock::ExclusiveFileLock(std::unique_ptr<Held> held) : held_(std::move(held)) {}

ExclusiveFileLock::~ExclusiveFileLock() {
    // Removed while still held, so nobody can take the lock on a file that is about to go.
    ::unlink(held_->path.c_str());
    ::close(held_->fd);
}

}  // namespace kugidama::platform
