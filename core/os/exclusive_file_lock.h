// A lock that several processes take by the name of a lock file, held for the few milliseconds a
// read-modify-write of the data files takes.
//
// The system does the work: on POSIX a file lock (flock), on Windows an open that shares the file
// with nobody. Either is let go by the system when its holder ends, however it ends, so a killed
// saver leaves no lock that others must wait out or clean up, and a waiter learns within
// milliseconds that it is its turn. The lock file goes when the lock is let go (on POSIX the
// holder removes it first; a waiter that opened the file just before it was removed notices and
// takes the lock on the new file instead; on Windows the system deletes it as the holder's handle
// closes).
#pragma once

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>

namespace kugidama::platform {

class ExclusiveFileLock {
  public:
    // Called by the storage before each save (core/storage/ini_file.h). Waits at most `wait` for
    // the lock on `path`, trying again every 2 ms, creating the file when needed (its folder must
    // exist). Returns no lock, with the reason in `refusal`, when it is not to be had: held by
    // someone else all that time ("busy"), or the file cannot be made or opened (the system's
    // words). A link in the lock file's place is never followed ("link"): the lock is refused.
    struct Refusal {
        bool busy = false;
        std::string reason;
        bool link = false;
    };
    static std::unique_ptr<ExclusiveFileLock> Acquire(const std::filesystem::path& path,
                                                      std::chrono::milliseconds wait,
                                                      Refusal& refusal);
    ~ExclusiveFileLock();

    ExclusiveFileLock(const ExclusiveFileLock&) = delete;
    ExclusiveFileLock& operator=(const ExclusiveFileLock&) = delete;

  private:
    struct Held;
    explicit ExclusiveFileLock(std::unique_ptr<Held> held);
    std::unique_ptr<Held> held_;
};

// How long a waiter sleeps between tries. The lock is held for milliseconds, so a short pause
// hands it on quickly even when a monitor's worth of savers close at the same moment; a growing
// pause would leave the last of them waiting seconds for a lock that has long been free.
inline constexpr std::chrono::milliseconds kLockRetryPause{2};

}  // namespace kugidama::platform
