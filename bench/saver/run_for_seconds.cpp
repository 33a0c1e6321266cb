// Runs a command for a wall time, ends it with SIGTERM as a screen-saver host ends its saver, and
// prints the CPU the command used (user and system seconds, to the microsecond) and its peak
// resident memory (kB). bench/saver-cpu.sh measures each program with it: GNU time and timeout
// count in 10 ms steps, as coarse as the whole difference between two runs of 20 s, and both add
// their own start to what they report.
//
// usage: run_for_seconds SECONDS OUTPUT-FILE COMMAND [ARGUMENT...]
//        OUTPUT-FILE receives "USER SYSTEM PEAK-KB"; the command's exit status is the tool's.
#include <sys/resource.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

double Seconds(const timeval& time) {
    return static_cast<double>(time.tv_sec) + static_cast<double>(time.tv_usec) / 1e6;
}

}  // namespace

int main(int argc, char** argv) {
    char* end = nullptr;
    const double seconds = argc > 3 ? std::strtod(argv[1], &end) : 0.0;
    if (argc < 4 || end == argv[1] || *end != '\0' || !(seconds > 0.0) || seconds > 86400.0) {
        std::fprintf(stderr, "usage: run_for_seconds SECONDS OUTPUT-FILE COMMAND [ARGUMENT...]\n");
        return 2;
    }
    // The command's end comes as SIGCHLD, taken by sigtimedwait: no wake-ups while it runs.
    sigset_t childEnded;
    sigemptyset(&childEnded);
    sigaddset(&childEnded, SIGCHLD);
    sigprocmask(SIG_BLOCK, &childEnded, nullptr);
    timespec started{};
    clock_gettime(CLOCK_MONOTONIC, &started);
    const pid_t child = fork();
    if (child < 0) {
        std::perror("run_for_seconds: fork");
        return 2;
    }
    if (child == 0) {
        sigprocmask(SIG_UNBLOCK, &childEnded, nullptr);
        execvp(argv[3], argv + 3);
        std::fprintf(stderr, "run_for_seconds: %s: %s\n", argv[3], std::strerror(errno));
        _exit(127);
    }
    int status = 0;
    rusage usage{};
    for (;;) {
        if (wait4(child, &status, WNOHANG, &usage) == child) {
            break;
        }
        timespec now{};
        clock_gettime(CLOCK_MONOTONIC, &now);
        const double left = seconds - (static_cast<double>(now.tv_sec - started.tv_sec) +
                                       static_cast<double>(now.tv_nsec - started.tv_nsec) / 1e9);
        if (left <= 0.0) {
            kill(child, SIGTERM);
            while (wait4(child, &status, 0, &usage) < 0 && errno == EINTR) {
            }
            break;
        }
        const double whole = std::floor(left);
        const timespec wait{static_cast<time_t>(whole), static_cast<long>((left - whole) * 1e9)};
        sigtimedwait(&childEnded, nullptr, &wait);
    }
    std::FILE* output = std::fopen(argv[2], "w");
    if (output == nullptr) {
        std::fprintf(stderr, "run_for_seconds: %s: %s\n", argv[2], std::strerror(errno));
        return 2;
    }
    std::fprintf(output, "%.6f %.6f %ld\n", Seconds(usage.ru_utime), Seconds(usage.ru_stime),
                 usage.ru_maxrss);
    std::fclose(output);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}
