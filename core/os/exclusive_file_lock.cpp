#include "core/os/exclusive_file_lock.h"

#include <QFile>
#include <cerrno>
#include <cstring>
#include <thread>

#ifdef Q_OS_WIN
#include <QLockFile>
#else
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace kugidama::platform {

namespace {

QString SystemReason(int error) {
    return QString::fromLocal8Bit(std::strerror(error));
}

}  // namespace

#ifdef Q_OS_WIN

struct ExclusiveFileLock::Held {
    explicit Held(const QString& path) : lock(path) {}
    QLockFile lock;
};

std::unique_ptr<ExclusiveFileLock> ExclusiveFileLock::Acquire(const QString& path,
                                                              std::chrono::milliseconds wait,
                                                              Refusal& refusal) {
    auto held = std::make_unique<Held>(path);
    if (held->lock.tryLock(static_cast<int>(wait.count()))) {
        return std::unique_ptr<ExclusiveFileLock>(new ExclusiveFileLock(std::move(held)));
    }
    refusal.busy = held->lock.error() == QLockFile::LockFailedError;
    refusal.reason = refusal.busy ? QString() : SystemReason(EACCES);
    return nullptr;
}

#else

struct ExclusiveFileLock::Held {
    QByteArray path;
    int fd = -1;
};

namespace {

// How long a waiter sleeps between tries. The lock is held for milliseconds, so a short pause
// hands it on quickly even when a monitor's worth of savers close at the same moment; a growing
// pause would leave the last of them waiting seconds for a lock that has long been free.
constexpr std::chrono::milliseconds kRetryPause{2};

// Whether `fd` is still the file that `path` names: the holder before us may have removed it
// between our open and our lock, and a lock on a removed file keeps nobody out.
bool StillNamed(int fd, const QByteArray& path) {
    struct stat held {};
    struct stat named {};
    return ::fstat(fd, &held) == 0 && ::stat(path.constData(), &named) == 0 &&
           held.st_dev == named.st_dev && held.st_ino == named.st_ino;
}

}  // namespace

std::unique_ptr<ExclusiveFileLock> ExclusiveFileLock::Acquire(const QString& path,
                                                              std::chrono::milliseconds wait,
                                                              Refusal& refusal) {
    const QByteArray native = QFile::encodeName(path);
    const auto deadline = std::chrono::steady_clock::now() + wait;
    for (;;) {
        const int fd = ::open(native.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
        if (fd < 0) {
            if (errno == EINTR) {
                continue;
            }
            refusal = {false, SystemReason(errno)};
            return nullptr;
        }
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0) {
            if (StillNamed(fd, native)) {
                auto held = std::make_unique<Held>();
                held->path = native;
                held->fd = fd;
                return std::unique_ptr<ExclusiveFileLock>(new ExclusiveFileLock(std::move(held)));
            }
            ::close(fd);
            continue;
        }
        const int error = errno;
        ::close(fd);
        if (error != EWOULDBLOCK && error != EINTR) {
            refusal = {false, SystemReason(error)};
            return nullptr;
        }
        if (std::chrono::steady_clock::now() >= deadline) {
            refusal = {true, {}};
            return nullptr;
        }
        std::this_thread::sleep_for(kRetryPause);
    }
}

#endif

ExclusiveFileLock::ExclusiveFileLock(std::unique_ptr<Held> held) : held_(std::move(held)) {}

ExclusiveFileLock::~ExclusiveFileLock() {
#ifndef Q_OS_WIN
    // Removed while still held, so nobody can take the lock on a file that is about to go.
    ::unlink(held_->path.constData());
    ::close(held_->fd);
#endif
}

}  // namespace kugidama::platform
