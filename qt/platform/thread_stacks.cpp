/*
 * Lowers the default stack size for new threads when it exceeds kDefaultThreadStackBytes; threads
 * already running keep theirs.
 */
#include "qt/platform/thread_stacks.h"

#include <QtGlobal>

#ifdef Q_OS_LINUX
#include <pthread.h>
#endif

namespace kugidama::platform {

void KeepThreadStacksSmall() {
#ifdef Q_OS_LINUX
    pthread_attr_t attributes;
    if (::pthread_getattr_default_np(&attributes) != 0) {
        return;
    }
    // Zero stands if the size cannot be read, so the comparison below then changes nothing.
    std::size_t current = 0;
    ::pthread_attr_getstacksize(&attributes, &current);
    // Only ever smaller: a limit the user set lower stays.
    if (current > static_cast<std::size_t>(kDefaultThreadStackBytes)) {
        ::pthread_attr_setstacksize(&attributes,
                                    static_cast<std::size_t>(kDefaultThreadStackBytes));
        ::pthread_setattr_default_np(&attributes);
    }
    ::pthread_attr_destroy(&attributes);
#endif
}

}  // namespace kugidama::platform
