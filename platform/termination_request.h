// On Linux a screen-saver host (xscreensaver, mate-screensaver, xsecurelock, a plain `kill`) ends a
// running saver with SIGTERM, SIGINT, SIGHUP or SIGUSR1 instead of a key press. Left to their
// default action those signals would end the process on the spot, and the day's counters and
// big-hit list would be lost. Here the first such signal becomes an ordinary close request on the
// UI thread, so the saver saves exactly as it does when the viewer ends it; a second one ends the
// process at once, in case the close itself is stuck (e.g. an error box nobody will answer).
// On Windows the system ends a saver with window messages, so both are no-ops there.
#pragma once

#include <functional>

#include <QObject>

class QSocketNotifier;

namespace kugidama::platform {

// Blocks the termination signals for the calling thread and every thread started after it. Call
// it once, before the application object exists, so that none of Qt's own threads takes the
// signal with its default action.
void HoldTerminationSignals();

// While it exists, each held termination signal calls `onRequest` on the UI thread (the first
// one) or ends the process (any further one).
class TerminationWatcher : public QObject {
    Q_OBJECT

  public:
    explicit TerminationWatcher(std::function<void()> onRequest, QObject* parent = nullptr);
    ~TerminationWatcher() override;

    TerminationWatcher(const TerminationWatcher&) = delete;
    TerminationWatcher& operator=(const TerminationWatcher&) = delete;

  private:
    void TakeSignal();

    std::function<void()> onRequest_;
    int signalFd_ = -1;
    QSocketNotifier* notifier_ = nullptr;
    bool requested_ = false;
};

}  // namespace kugidama::platform
