#include "platform/termination_request.h"

#include <QSocketNotifier>

#ifdef Q_OS_LINUX
#include <signal.h>
#include <sys/signalfd.h>
#include <unistd.h>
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

// Gives the signal back its default action and delivers it again: the process ends as if it had
// never been held.
[[noreturn]] void EndByDefaultAction(int signalNumber) {
    ::signal(signalNumber, SIG_DFL);
    const sigset_t held = TerminationSignals();
    ::pthread_sigmask(SIG_UNBLOCK, &held, nullptr);
    ::raise(signalNumber);
    ::_exit(128 + signalNumber);  // only if the signal was somehow still held
}

}  // namespace

void HoldTerminationSignals() {
    const sigset_t held = TerminationSignals();
    ::pthread_sigmask(SIG_BLOCK, &held, nullptr);
}

TerminationWatcher::TerminationWatcher(std::function<void()> onRequest, QObject* parent)
    : QObject(parent), onRequest_(std::move(onRequest)) {
    const sigset_t held = TerminationSignals();
    signalFd_ = ::signalfd(-1, &held, SFD_NONBLOCK | SFD_CLOEXEC);
    if (signalFd_ < 0) {
        return;  // the held keep their default action: ended, but never stuck
    }
    notifier_ = new QSocketNotifier(signalFd_, QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, &TerminationWatcher::TakeSignal);
}

TerminationWatcher::~TerminationWatcher() {
    delete notifier_;
    if (signalFd_ >= 0) {
        ::close(signalFd_);
    }
}

void TerminationWatcher::TakeSignal() {
    signalfd_siginfo info{};
    while (::read(signalFd_, &info, sizeof info) == static_cast<ssize_t>(sizeof info)) {
        if (requested_) {
            EndByDefaultAction(static_cast<int>(info.ssi_signo));
        }
        requested_ = true;
        onRequest_();
    }
}

#else

void HoldTerminationSignals() {}

TerminationWatcher::TerminationWatcher(std::function<void()> onRequest, QObject* parent)
    : QObject(parent), onRequest_(std::move(onRequest)) {}

TerminationWatcher::~TerminationWatcher() = default;

void TerminationWatcher::TakeSignal() {}

#endif

}  // namespace kugidama::platform
