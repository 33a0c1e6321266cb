/*
 * Turns the file size limit's signal into a failed write.
 */
#include "core/os/file_size_limit.h"

#include <csignal>

namespace kugidama::platform {

void LetFileSizeLimitFailWrites() {
#ifdef SIGXFSZ
    // Child processes inherit this, even across exec.
    std::signal(SIGXFSZ, SIG_IGN);
#endif
}

}  // namespace kugidama::platform
