// On Linux a screen-saver host (xscreensaver, mate-screensaver, xsecurelock, a plain `kill`) ends a
// running saver with SIGTERM, SIGINT, SIGHUP or SIGUSR1 instead of a key press, and a logout
// (systemd-logind) sends SIGTERM and SIGHUP at once. Left to their default action those signals
// would end the process on the spot, and the day's counters and big-hit list would be lost. Here
// the first such signal becomes an ordinary close request on the UI thread, so the saver saves
// exactly as it does when the viewer ends it.
//
// The signals are taken by a small thread of their own, not by the UI thread: a UI thread stuck in
// a call that never returns (an X server that is suspended or hung, a service that does not
// answer) must not keep the process alive after the host asked it to end, nor keep the day from
// being saved, which needs no window system. So the watch thread, when a second signal comes or
// the close has not come within a short while, makes the day's save itself (SaveBeforeEnding, set
// by the application; a save under way on the UI thread is waited for, never cut short) and then
// ends the process. A run that holds nothing of the day yet is ended without a save.
#pragma once

#include <functional>

#include <QObject>
#include <QString>

class QSocketNotifier;

namespace kugidama::platform {

// How long the close may take after the first signal before a run that holds nothing of the day
// is ended without it.
inline constexpr int kCloseGraceMilliseconds = 1000;
// How long after the first signal the watch thread waits for the close to begin before it saves
// the day itself, and by when, once the day is saved, the process ends whatever the UI thread does.
inline constexpr int kStuckCloseMilliseconds = 400;
inline constexpr int kSavedEndMilliseconds = 800;

// What the save before an end without the close did.
struct EndingSave {
    bool held = false;    // there was a run that had read the day; it is saved now
    bool failed = false;  // a file of the day could not be written (the save has said why)
};

// The save a process that ends without its close must make first: set by the UI thread while a
// saver runs, empty otherwise. It may run on any thread, while the UI thread is stuck, and must
// touch nothing of the window system. Setting it waits for a call of the one before to end.
void SetSaveBeforeEnding(std::function<EndingSave()> save);
// Runs the save set above, once per process at most in effect (the saver saves its day once);
// called by the watch thread and by the application's exit handler.
EndingSave SaveBeforeEnding();

// Blocks the termination signals for the calling thread and every thread started after it, and
// starts the thread that takes them. Call it once, before the application object exists, so that
// none of Qt's own threads takes a signal with its default action. Gives an error text when the
// watch could not start (the saver must not run then: nothing could end it cleanly), else empty.
QString HoldTerminationSignals();

// Tells the watch that the run has begun to read the day's files: from now on an end by the watch
// saves the day first.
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
