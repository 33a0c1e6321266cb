#include "qt/platform/termination_request.h"

#include <QSocketNotifier>
#include <mutex>
#include <utility>

#ifdef Q_OS_LINUX
#include <errno.h>
#include <fcntl.h>
#include <pthread.h>
#include <signal.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <cstring>
#endif

namespace kugidama::platform {

#ifdef Q_OS_LINUX
namespace {

sigset_t TerminationSignals() {
    sigset_t held;
    sigemptyset(&held);
    sigaddset(&held, SIGTERM);
    sigaddset(&held, SIGINT);
    sigaddset(&held, SIGHUP);
    // xsecurelock ends its saver with SIGUSR1, whose default action would lose the day's files.
    sigaddset(&held, SIGUSR1);
    return held;
}

// The watch thread hands the first signal to the UI thread through this pipe; its number is the
// one byte written.
int requestRead = -1;
int requestWrite = -1;
std::atomic<bool> dayDataHeld{false};
// Written whole, with one call, when the watch ends a run whose close did not come.
char forcedEndLine[256] = {};
std::size_t forcedEndLength = 0;

// Gives the signal back its default action and delivers it again: the process ends as if it had
// never been held.
[[noreturn]] void EndByDefaultAction(int signalNumber) {
    ::signal(signalNumber, SIG_DFL);
    const sigset_t held = TerminationSignals();
    ::pthread_sigmask(SIG_UNBLOCK, &held, nullptr);
    ::raise(signalNumber);
    ::_exit(128 + signalNumber);  // only if the signal was somehow still held
}

int WaitForSignal(const sigset_t& held) {
    for (;;) {
        const int number = ::sigwaitinfo(&held, nullptr);
        if (number > 0) {
            return number;
        }
    }
}

timespec Now() {
    timespec now{};
    ::clock_gettime(CLOCK_MONOTONIC, &now);
    return now;
}

timespec After(const timespec& start, int milliseconds) {
    timespec at = start;
    at.tv_sec += milliseconds / 1000;
    at.tv_nsec += static_cast<long>(milliseconds % 1000) * 1000000L;
    if (at.tv_nsec >= 1000000000L) {
        at.tv_sec += 1;
        at.tv_nsec -= 1000000000L;
    }
    return at;
}

// Whatever is left of the time until `deadline`; nothing once it passed.
bool Remaining(const timespec& deadline, timespec& left) {
    const timespec now = Now();
    long long nanoseconds = (static_cast<long long>(deadline.tv_sec) - now.tv_sec) * 1000000000LL +
                            (deadline.tv_nsec - now.tv_nsec);
    if (nanoseconds <= 0) {
        return false;
    }
    left.tv_sec = static_cast<time_t>(nanoseconds / 1000000000LL);
    left.tv_nsec = static_cast<long>(nanoseconds % 1000000000LL);
    return true;
}

// A further signal until `deadline`, or 0.
int SignalUntil(const sigset_t& held, const timespec& deadline) {
    timespec left{};
    while (Remaining(deadline, left)) {
        const int again = ::sigtimedwait(&held, nullptr, &left);
        if (again > 0) {
            return again;
        }
    }
    return 0;
}

// Without flushing the streams: a UI thread stuck in a write to one holds its lock. What the
// save had to say went to stderr, which keeps nothing back.
[[noreturn]] void EndWithStatus(int status) {
    std::_Exit(status);
}

// A second signal: the day is saved (or its save under way is waited for), then the process ends
// as the signal would have ended it, or with a failure when the day could not be saved.
[[noreturn]] void EndAfterSave(int signalNumber) {
    if (SaveBeforeEnding().failed) {
        EndWithStatus(1);
    }
    EndByDefaultAction(signalNumber);
}

void* WatchTermination(void*) {
    const sigset_t held = TerminationSignals();
    const int first = WaitForSignal(held);
    const timespec signalled = Now();
    const auto number = static_cast<unsigned char>(first);
    // The pipe is empty, so the one byte always fits; the UI thread takes it when it can.
    [[maybe_unused]] const ssize_t written = ::write(requestWrite, &number, 1);

    // The close normally comes and ends the process within milliseconds.
    if (const int again = SignalUntil(held, After(signalled, kStuckCloseMilliseconds))) {
        EndAfterSave(again);
    }
    if (!dayDataHeld.load()) {
        // Still starting, perhaps slowly on a busy machine: it gets the whole grace.
        if (const int again = SignalUntil(held, After(signalled, kCloseGraceMilliseconds))) {
            EndAfterSave(again);
        }
    }
    if (!dayDataHeld.load()) {
        // The close has not come: the UI thread is stuck, or still starting. It has read nothing
        // of the day, so ending here loses nothing, and a host waiting for the process is not
        // held up.
        [[maybe_unused]] const ssize_t said =
            ::write(STDERR_FILENO, forcedEndLine, forcedEndLength);
        std::_Exit(0);
    }
    // The UI thread has not ended the process: it is stuck, or its close is slow. The day is saved
    // from here (or the close's save under way finishes first); then the UI thread gets a moment
    // to end by itself, and the process ends whatever it does.
    const EndingSave save = SaveBeforeEnding();
    if (const int again = SignalUntil(held, After(signalled, kSavedEndMilliseconds))) {
        EndByDefaultAction(again);
    }
    EndWithStatus(save.failed ? 1 : 0);
}

std::mutex saveBeforeEndingMutex;
std::function<EndingSave()> saveBeforeEnding;

}  // namespace

QString HoldTerminationSignals() {
    const sigset_t held = TerminationSignals();
    ::pthread_sigmask(SIG_BLOCK, &held, nullptr);

    const char* line =
        "kugidama: the close did not come within a second of the termination signal; ended "
        "without it, nothing of the day had been read yet\n";
    forcedEndLength = std::min(std::strlen(line), sizeof forcedEndLine);
    std::memcpy(forcedEndLine, line, forcedEndLength);

    int ends[2] = {-1, -1};
    if (::pipe2(ends, O_CLOEXEC | O_NONBLOCK) != 0) {
        return QStringLiteral("cannot start the signal watch: %1")
            .arg(QString::fromLocal8Bit(std::strerror(errno)));
    }
    requestRead = ends[0];
    requestWrite = ends[1];

    // A small stack: the thread only waits and writes, and must start even where memory is tight.
    pthread_attr_t attributes;
    ::pthread_attr_init(&attributes);
    ::pthread_attr_setstacksize(&attributes, 256 * 1024);
    ::pthread_attr_setdetachstate(&attributes, PTHREAD_CREATE_DETACHED);
    pthread_t thread;
    const int failed = ::pthread_create(&thread, &attributes, WatchTermination, nullptr);
    ::pthread_attr_destroy(&attributes);
    if (failed != 0) {
        return QStringLiteral("cannot start the signal watch: %1")
            .arg(QString::fromLocal8Bit(std::strerror(failed)));
    }

    // A signal sent to this very thread before it was held (rather than to the process) waits
    // here, where the watch thread cannot take it: it is passed on to the process.
    const timespec none{};
    int pending = 0;
    while ((pending = ::sigtimedwait(&held, nullptr, &none)) > 0) {
        ::kill(::getpid(), pending);
    }
    return {};
}

void MarkDayDataHeld() {
    dayDataHeld.store(true);
}

void SetSaveBeforeEnding(std::function<EndingSave()> save) {
    const std::lock_guard<std::mutex> lock(saveBeforeEndingMutex);
    saveBeforeEnding = std::move(save);
}

EndingSave SaveBeforeEnding() {
    const std::lock_guard<std::mutex> lock(saveBeforeEndingMutex);
    return saveBeforeEnding ? saveBeforeEnding() : EndingSave{};
}

TerminationWatcher::TerminationWatcher(std::function<void()> onRequest, QObject* parent)
    : QObject(parent), onRequest_(std::move(onRequest)) {
    if (requestRead < 0) {
        return;  // the signals were never held: they keep their default action
    }
    notifier_ = new QSocketNotifier(requestRead, QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, &TerminationWatcher::TakeRequest);
}

TerminationWatcher::~TerminationWatcher() {
    delete notifier_;
}

void TerminationWatcher::TakeRequest() {
    unsigned char number = 0;
    while (::read(requestRead, &number, 1) == 1) {
        if (!requested_) {
            requested_ = true;
            onRequest_();
        }
    }
}

#else

QString HoldTerminationSignals() {
    return {};
}

void MarkDayDataHeld() {}

namespace {
std::mutex saveBeforeEndingMutex;
std::function<EndingSave()> saveBeforeEnding;
}  // namespace

void SetSaveBeforeEnding(std::function<EndingSave()> save) {
    const std::lock_guard<std::mutex> lock(saveBeforeEndingMutex);
    saveBeforeEnding = std::move(save);
}

EndingSave SaveBeforeEnding() {
    const std::lock_guard<std::mutex> lock(saveBeforeEndingMutex);
    return saveBeforeEnding ? saveBeforeEnding() : EndingSave{};
}

TerminationWatcher::TerminationWatcher(std::function<void()> onRequest, QObject* parent)
    : QObject(parent), onRequest_(std::move(onRequest)) {}

TerminationWatcher::~TerminationWatcher() = default;

void TerminationWatcher::TakeRequest() {}

#endif

}  // namespace kugidama::platform
