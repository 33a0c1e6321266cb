// A lock that several processes take by the name of a lock file, held for the few milliseconds a
// read-modify-write of the data files takes.
//
// The system's own file lock does the work: it is released by the kernel when its holder ends,
// however it ends, so a killed saver leaves no lock that others must wait out or clean up, and a
// waiter learns within milliseconds that it is its turn. The holder removes the lock file before
// it lets go, so no file is left behind after a normal release; a waiter that opened the file just
// before it was removed notices the swap and takes the lock on the new file instead.
#pragma once

#include <QString>
#include <chrono>
#include <memory>

namespace kugidama::platform {

class ExclusiveFileLock {
  public:
    // Waits at most `wait` for the lock on `path`, creating the file when needed (its folder must
    // exist). Returns no lock, with the reason in `reason`, when it is not to be had: held by
    // someone else all that time ("busy"), or the file cannot be made or opened (what the system
    // said).
    struct Refusal {
        bool busy = false;
        QString reason;
    };
    static std::unique_ptr<ExclusiveFileLock> Acquire(const QString& path,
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

}  // namespace kugidama::platform
