// On Linux a screen-saver host (xscreensaver, mate-screensaver, xsecurelock, a plain `kill`) ends a
// running saver with SIGTERM, SIGINT, SIGHUP or SIGUSR1 instead of a key press. Left to their
// default action those signals would end the process on the spot, and the day's counters and
// big-hit list would be lost. Here the first such signal becomes an ordinary close request on the
// UI thread, so the saver saves exactly as it does when the viewer ends it; a second one ends the
// process at once, in case the close itself is stuck (e.g. an error box nobody will answer).
//
// The signals are taken by a small thread of their own, not by the UI thread: a UI thread stuck in
// a call that never returns (a window system or a service that does not answer) must not keep the
// process alive after the host asked it to end. That thread gives the close a second to come; when
// it has not come by then and the run holds nothing of the day yet, the process ends without it.
// Once the run has read the day's files its close is waited for, since it saves them.
#pragma once

#include <functional>

#include <QObject>
#include <QString>

class QSocketNotifier;

namespace kugidama::platform {

// How long the close may take after the first signal before a run that holds nothing of the day
// is ended without it.
inline constexpr int kCloseGraceMilliseconds = 1000;

// Blocks the termination signals for the calling thread and every thread started after it, and
// starts the thread that takes them. Call it once, before the application object exists, so that
// none of Qt's own threads takes a signal with its default action. Gives an error text when the
// watch could not start (the saver must not run then: nothing could end it cleanly), else empty.
QString HoldTerminationSignals();

// Tells the watch that the run has begun to read the day's files: from now on its close saves,
// and is never cut short by the watch (a second signal still ends the process at once).
void MarkDayDataHeld();

// While it exists, the first held termination signal calls `onRequest` on the UI thread, also when
// it came before this object did.
class TerminationWatcher : public QObject {
    Q_OBJECT

  public:
    explicit TerminationWatcher(std::function<void()> onRequest, QObject* parent = nullptr);
    ~TerminationWatcher() override;

    TerminationWatcher(const TerminationWatcher&) = delete;
    TerminationWatcher& operator=(const TerminationWatcher&) = delete;

  private:
    void TakeRequest();

    std::function<void()> onRequest_;
    QSocketNotifier* notifier_ = nullptr;
    bool requested_ = false;
};

}  // namespace kugidama::platform
