/*
 * Counts the descriptors the process has open, adds the number still needed, and compares the sum
 * with the soft limit, raising that limit if it falls short. Only a limit still too low after that
 * gives a text.
 */
#include "qt/platform/file_descriptor_room.h"

#include <QDir>

#ifdef Q_OS_LINUX
#include <sys/resource.h>
#endif

namespace kugidama::platform {

QString EnsureFileDescriptorRoom(int needed) {
#ifdef Q_OS_LINUX
    rlimit limit{};
    if (::getrlimit(RLIMIT_NOFILE, &limit) != 0) {
        return {};  // nothing known to stand in the way
    }
    // The descriptors already open (inherited ones included) count against the limit.
    const auto open = static_cast<rlim_t>(QDir(QStringLiteral("/proc/self/fd"))
                                              .entryList(QDir::AllEntries | QDir::NoDotAndDotDot)
                                              .size());
    const rlim_t wanted = open + static_cast<rlim_t>(needed);
    if (limit.rlim_cur != RLIM_INFINITY && limit.rlim_cur < wanted) {
        rlimit raised = limit;
        // Never past the hard limit, since such a request would fail. With 230 open and 64 needed,
        // 294 are wanted: a soft limit of 256 becomes 294 under a hard one of 4096, but 280 under
        // a hard one of 280, which the check below then reports.
        raised.rlim_cur =
            limit.rlim_max == RLIM_INFINITY ? wanted : std::min(limit.rlim_max, wanted);
        if (raised.rlim_cur > limit.rlim_cur && ::setrlimit(RLIMIT_NOFILE, &raised) == 0) {
            limit = raised;
        }
    }
    if (limit.rlim_cur != RLIM_INFINITY && limit.rlim_cur < wanted) {
        return QStringLiteral(
                   "too few file descriptors to start: the limit is %1 (ulimit -n) with %2 "
                   "open, and at least %3 more are needed")
            .arg(static_cast<qulonglong>(limit.rlim_cur))
            .arg(static_cast<qulonglong>(open))
            .arg(needed);
    }
#else
    Q_UNUSED(needed);
#endif
    return {};
}

}  // namespace kugidama::platform
