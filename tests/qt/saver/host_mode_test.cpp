// The real program as the Linux screen-saver hosts run it, on a virtual X server of its own: inside
// a window the test makes itself (as xscreensaver, mate-screensaver and xsecurelock do), ended by
// the host's signal or by the end of that window, always with the day's files saved; a preview-
// sized window shows the whole display; full screen covers every monitor.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>
#include <xcb/xcb.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QPoint>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>
#include <cstdlib>
#include <functional>
#include <optional>
#include <vector>

#include "tests/program_run.h"
#include "tests/qt/saver/saver_process.h"
#include "tests/qt/saver/test_application.h"
#include "tests/qt/saver/virtual_x_server.h"

namespace kugidama {
namespace {

using testing::WaitFor;

// The grey the test's own windows are filled with, so that what the saver draws stands apart.
constexpr std::uint32_t kParentGrey = 0x404040;

struct Picture {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels;  // 0xRRGGBB
    std::uint32_t At(int x, int y) const {
        return pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                      static_cast<std::size_t>(x)];
    }
    // Pixels that are neither black nor the test's grey: what the display put there.
    int DrawnCount() const {
        int count = 0;
        for (const std::uint32_t pixel : pixels) {
            count += pixel != 0 && pixel != kParentGrey;
        }
        return count;
    }
    // The smallest rectangle holding every drawn pixel; empty when there is none.
    QRect DrawnBounds() const {
        QRect bounds;
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                const std::uint32_t pixel = At(x, y);
                if (pixel != 0 && pixel != kParentGrey) {
                    bounds |= QRect(x, y, 1, 1);
                }
            }
        }
        return bounds;
    }
};

// A virtual X server with the given screens, and the test's own connection to it.
class XServer {
  public:
    explicit XServer(const QStringList& screens) {
        const std::optional<QString> display = testing::StartVirtualXServer(server_, screens);
        if (!display) {
            return;
        }
        display_ = *display;
        connection_ = xcb_connect(display_.toLatin1().constData(), nullptr);
        if (xcb_connection_has_error(connection_)) {
            xcb_disconnect(connection_);
            connection_ = nullptr;
        }
    }

    ~XServer() {
        if (connection_ != nullptr) {
            xcb_disconnect(connection_);
        }
        if (server_.state() != QProcess::NotRunning) {
            server_.terminate();
            server_.waitForFinished(5000);
        }
    }

    bool Up() const { return connection_ != nullptr; }
    const QString& Display() const { return display_; }

    // How much shared memory the server has read or written, in kB: the pictures its clients
    // hand it through MIT-SHM, as far as it has touched them. Nothing where /proc does not say.
    std::optional<long> SharedMemoryTouchedKb() const {
        QFile status(QString("/proc/%1/status").arg(server_.processId()));
        if (!status.open(QIODevice::ReadOnly)) {
            return std::nullopt;
        }
        for (const QByteArray& line : status.readAll().split('\n')) {
            if (line.startsWith("RssShmem:")) {
                return line.mid(9).trimmed().split(' ').front().toLong();
            }
        }
        return std::nullopt;
    }

    xcb_screen_t* Screen(int number) {
        xcb_screen_iterator_t it = xcb_setup_roots_iterator(xcb_get_setup(connection_));
        for (int i = 0; i < number && it.rem > 0; ++i) {
            xcb_screen_next(&it);
        }
        return it.rem > 0 ? it.data : nullptr;
    }

    // A mapped grey window on screen 0, as a host makes one for its saver.
    xcb_window_t MakeWindow(int width, int height, QPoint at = QPoint(30, 20)) {
        xcb_screen_t* screen = Screen(0);
        const xcb_window_t window = xcb_generate_id(connection_);
        const std::uint32_t values[] = {kParentGrey, 1};  // background, override-redirect
        xcb_create_window(connection_, XCB_COPY_FROM_PARENT, window, screen->root,
                          static_cast<std::int16_t>(at.x()), static_cast<std::int16_t>(at.y()),
                          static_cast<std::uint16_t>(width), static_cast<std::uint16_t>(height), 0,
                          XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual,
                          XCB_CW_BACK_PIXEL | XCB_CW_OVERRIDE_REDIRECT, values);
        xcb_map_window(connection_, window);
        xcb_flush(connection_);
        xcb_get_input_focus_reply_t* sync =
            xcb_get_input_focus_reply(connection_, xcb_get_input_focus(connection_), nullptr);
        std::free(sync);
        return window;
    }

    // From now on the messages sent to screen 0's root window reach the test, as they reach a
    // host that watches the root window.
    void WatchRootWindow() {
        const std::uint32_t mask = XCB_EVENT_MASK_STRUCTURE_NOTIFY;
        xcb_change_window_attributes(connection_, Screen(0)->root, XCB_CW_EVENT_MASK, &mask);
        Sync();
    }

    // How many _NET_WM_STATE client messages came since the last call.
    int WindowStateMessages() {
        Sync();
        xcb_intern_atom_reply_t* atom = xcb_intern_atom_reply(
            connection_, xcb_intern_atom(connection_, 0, 13, "_NET_WM_STATE"), nullptr);
        const xcb_atom_t state = atom != nullptr ? atom->atom : xcb_atom_t{XCB_ATOM_NONE};
        std::free(atom);
        int count = 0;
        while (xcb_generic_event_t* event = xcb_poll_for_event(connection_)) {
            if ((event->response_type & 0x7f) == XCB_CLIENT_MESSAGE &&
                reinterpret_cast<xcb_client_message_event_t*>(event)->type == state) {
                ++count;
            }
            std::free(event);
        }
        return count;
    }

    void Sync() {
        xcb_get_input_focus_reply_t* sync =
            xcb_get_input_focus_reply(connection_, xcb_get_input_focus(connection_), nullptr);
        std::free(sync);
    }

    void ResizeWindow(xcb_window_t window, QSize size) {
        const std::uint32_t values[] = {static_cast<std::uint32_t>(size.width()),
                                        static_cast<std::uint32_t>(size.height())};
        xcb_configure_window(connection_, window,
                             XCB_CONFIG_WINDOW_WIDTH | XCB_CONFIG_WINDOW_HEIGHT, values);
        Sync();
    }

    void DestroyWindow(xcb_window_t window) {
        xcb_destroy_window(connection_, window);
        xcb_flush(connection_);
    }

    // Gives a screen's background the test's grey, so that a black cover over it shows.
    void PaintRootGrey(int screenNumber) {
        xcb_screen_t* screen = Screen(screenNumber);
        const std::uint32_t grey = kParentGrey;
        xcb_change_window_attributes(connection_, screen->root, XCB_CW_BACK_PIXEL, &grey);
        xcb_clear_area(connection_, 0, screen->root, 0, 0, 0, 0);
        xcb_flush(connection_);
    }

    void MovePointer(int screenNumber, int x, int y) {
        xcb_warp_pointer(connection_, XCB_NONE, Screen(screenNumber)->root, 0, 0, 0, 0,
                         static_cast<std::int16_t>(x), static_cast<std::int16_t>(y));
        xcb_flush(connection_);
    }

    // What the window shows, its children included.
    std::optional<Picture> Grab(xcb_window_t window) {
        xcb_get_geometry_reply_t* geometry =
            xcb_get_geometry_reply(connection_, xcb_get_geometry(connection_, window), nullptr);
        if (geometry == nullptr) {
            return std::nullopt;
        }
        Picture picture{geometry->width, geometry->height, {}};
        std::free(geometry);
        xcb_get_image_reply_t* image =
            xcb_get_image_reply(connection_,
                                xcb_get_image(connection_, XCB_IMAGE_FORMAT_Z_PIXMAP, window, 0, 0,
                                              static_cast<std::uint16_t>(picture.width),
                                              static_cast<std::uint16_t>(picture.height), ~0u),
                                nullptr);
        if (image == nullptr) {
            return std::nullopt;
        }
        const auto* data = reinterpret_cast<const std::uint32_t*>(xcb_get_image_data(image));
        const std::size_t count =
            static_cast<std::size_t>(picture.width) * static_cast<std::size_t>(picture.height);
        if (static_cast<std::size_t>(xcb_get_image_data_length(image)) >= count * 4) {
            picture.pixels.assign(data, data + count);
            for (std::uint32_t& pixel : picture.pixels) {
                pixel &= 0xFFFFFFu;
            }
        }
        std::free(image);
        if (picture.pixels.empty()) {
            return std::nullopt;
        }
        return picture;
    }

    // Whether a top-level window of that name is mapped on screen 0.
    bool ShowsWindowNamed(const QByteArray& name) {
        xcb_query_tree_reply_t* tree = xcb_query_tree_reply(
            connection_, xcb_query_tree(connection_, Screen(0)->root), nullptr);
        if (tree == nullptr) {
            return false;
        }
        bool found = false;
        const xcb_window_t* children = xcb_query_tree_children(tree);
        for (int i = 0; i < xcb_query_tree_children_length(tree) && !found; ++i) {
            xcb_get_window_attributes_reply_t* attributes = xcb_get_window_attributes_reply(
                connection_, xcb_get_window_attributes(connection_, children[i]), nullptr);
            const bool viewable =
                attributes != nullptr && attributes->map_state == XCB_MAP_STATE_VIEWABLE;
            std::free(attributes);
            if (!viewable) {
                continue;
            }
            xcb_get_property_reply_t* property =
                xcb_get_property_reply(connection_,
                                       xcb_get_property(connection_, 0, children[i],
                                                        XCB_ATOM_WM_NAME, XCB_ATOM_ANY, 0, 256),
                                       nullptr);
            if (property != nullptr) {
                const QByteArray value(static_cast<const char*>(xcb_get_property_value(property)),
                                       xcb_get_property_value_length(property));
                found = value == name;
                std::free(property);
            }
        }
        std::free(tree);
        return found;
    }

  private:
    QProcess server_;
    QString display_;
    xcb_connection_t* connection_ = nullptr;
};

// The saver program with a data directory of its own, holding a settings file with theme 1, no
// date yet and `settings`: by default the information panel on, so that the close writes the
// day's state.
class SaverProgram {
  public:
    explicit SaverProgram(const QString& display, const QByteArray& settings = "dispinf=1\r\n") {
        environment_ = QProcessEnvironment::systemEnvironment();
        environment_.insert("DISPLAY", display);
        environment_.insert("QT_QPA_PLATFORM", "xcb");
        environment_.insert("KUGIDAMA_DIR", dir_.path());
        environment_.insert("KUGIDAMA_SEED", "4242");
        environment_.remove("XSCREENSAVER_WINDOW");
        // A sanitizer build must not fail the run over what system libraries keep at exit.
        if (!environment_.contains("LSAN_OPTIONS")) {
            environment_.insert("LSAN_OPTIONS",
                                "suppressions=" KUGIDAMA_LEAK_SUPPRESSIONS ":print_suppressions=0");
        }
        QFile ini(dir_.filePath("KUGIDAMA.INI"));
        if (ini.open(QIODevice::WriteOnly)) {
            ini.write("[KUGIDAMA-CONFIG]\r\ndigital=1\r\n" + settings);
        }
    }

    ~SaverProgram() {
        if (process_.state() != QProcess::NotRunning) {
            process_.kill();
            process_.waitForFinished(5000);
        }
    }

    QString DataPath() const { return dir_.path(); }
    void SetWindowVariable(const QString& value) {
        environment_.insert("XSCREENSAVER_WINDOW", value);
    }
    void WriteDataFile(const QString& name, const QByteArray& bytes) {
        QFile file(dir_.filePath(name));
        if (file.open(QIODevice::WriteOnly)) {
            file.write(bytes);
        }
    }

    void SetVariable(const QString& name, const QString& value) {
        environment_.insert(name, value);
    }
    void RemoveVariable(const QString& name) { environment_.remove(name); }
    // Run in the child before the program starts (e.g. to lower a limit).
    void Prepare(std::function<void()> prepare) { prepare_ = std::move(prepare); }
    qint64 Pid() const { return process_.processId(); }
    int ExitCode() const { return process_.exitCode(); }
    QProcess::ExitStatus ExitStatus() const { return process_.exitStatus(); }
    QByteArray DataFile(const QString& name) const {
        QFile file(dir_.filePath(name));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
    }

    bool Start(const QStringList& arguments) {
        process_.setProcessEnvironment(environment_);
        if (prepare_) {
            process_.setChildProcessModifier(prepare_);
        }
        // Into a file: a pipe is only read while the test waits on the process.
        process_.setStandardErrorFile(dir_.filePath("stderr.txt"));
        process_.start(KUGIDAMA_PROGRAM, arguments);
        return process_.waitForStarted(10000);
    }
    bool Running() const { return process_.state() == QProcess::Running; }
    void Signal(int number) { ::kill(static_cast<pid_t>(process_.processId()), number); }

    // Waits for the end; a process that does not end hangs its host, so the wait is generous
    // only to stay clear of a busy machine's delays. Gives how long it took.
    std::optional<qint64> WaitForEnd(int limitMs = 15000) {
        QElapsedTimer waited;
        waited.start();
        if (!process_.waitForFinished(limitMs)) {
            return std::nullopt;
        }
        return waited.elapsed();
    }
    bool EndedCleanly() const {
        return process_.exitStatus() == QProcess::NormalExit && process_.exitCode() == 0;
    }
    QByteArray ErrorOutput() const {
        QFile file(dir_.filePath("stderr.txt"));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    // The close wrote the day's state: the date of today and the history file.
    bool SavedTheDay() const {
        QFile ini(dir_.filePath("KUGIDAMA.INI"));
        if (!ini.open(QIODevice::ReadOnly)) {
            return false;
        }
        const QByteArray text = ini.readAll();
        const qsizetype date = text.indexOf("\r\ndate=");
        return date >= 0 && text.mid(date + 7, 1) != "\r" &&
               QFile::exists(dir_.filePath("KUGIDAMA.DAT"));
    }

  private:
    QTemporaryDir dir_;
    QProcessEnvironment environment_;
    QProcess process_;
    std::function<void()> prepare_;
};

// Waits until the saver has drawn its display into `window`, or has ended.
bool WaitForDisplay(XServer& x, const SaverProgram& saver, xcb_window_t window) {
    return WaitFor(
        [&] {
            const auto shown = x.Grab(window);
            return !saver.Running() || (shown && shown->DrawnCount() > 5000);
        },
        20000);
}

class HostModeOnXServer : public ::testing::Test {
  protected:
    void SetUp() override {
        testing::EnsureApplication();
        if (!testing::Installed("Xvfb")) {
            GTEST_SKIP() << "Xvfb is not installed; the host mode is not tried on X here";
        }
    }
};

QString Hex(xcb_window_t window) {
    return "0x" + QString::number(window, 16);
}

// How each host starts the saver and ends it, and the two modes of the program's own switches.
TEST_F(HostModeOnXServer, EachModeEndsOnTheFirstSignalWithTheDaySaved) {
    XServer x({"-screen", "0", "1024x768x24"});
    ASSERT_TRUE(x.Up()) << "Xvfb did not come up";
    enum class Id { kNone, kHex, kDecimal };
    const struct {
        const char* host;
        QStringList arguments;
        Id argumentId;  // appended to the arguments
        std::optional<Id> variable;
        int signal;
    } cases[] = {
        {"xscreensaver", {"-root"}, Id::kNone, Id::kHex, SIGTERM},
        {"xsecurelock", {"-root"}, Id::kNone, Id::kDecimal, SIGUSR1},
        {"mate-screensaver", {}, Id::kNone, Id::kHex, SIGTERM},
        {"xscreensaver's preview", {"--window-id"}, Id::kHex, std::nullopt, SIGINT},
        {"window mode", {"/s"}, Id::kDecimal, std::nullopt, SIGTERM},
        {"window mode, hangup", {"/s"}, Id::kDecimal, std::nullopt, SIGHUP},
        {"full screen", {"/s"}, Id::kNone, std::nullopt, SIGTERM},
        {"root window", {"-root"}, Id::kNone, std::nullopt, SIGTERM},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.host);
        const bool inWindow = c.argumentId != Id::kNone || c.variable.has_value();
        // A host's window covers its monitor (a smaller one is a preview, which saves nothing);
        // the window of /s may be any size.
        const bool hostsWindow = inWindow && c.arguments.value(0) != "/s";
        const xcb_window_t parent = !inWindow     ? 0
                                    : hostsWindow ? x.MakeWindow(1024, 768, QPoint(0, 0))
                                                  : x.MakeWindow(640, 400);
        const auto idText = [parent](Id id) {
            return id == Id::kHex ? Hex(parent) : QString::number(parent);
        };
        SaverProgram saver(x.Display());
        QStringList arguments = c.arguments;
        if (c.argumentId != Id::kNone) {
            arguments << idText(c.argumentId);
        }
        if (c.variable) {
            saver.SetWindowVariable(idText(*c.variable));
        }
        ASSERT_TRUE(saver.Start(arguments));
        // Running once the display is drawn: in the window, or on the screen. In a window the
        // saver fills all of it: none of the window's own grey is left (the first full paint may
        // come a moment after the display's first tick).
        const xcb_window_t watched = inWindow ? parent : x.Screen(0)->root;
        const auto filled = [](const Picture& shown) {
            return shown.At(0, 0) == 0 && shown.At(shown.width - 1, shown.height - 1) == 0;
        };
        std::optional<Picture> shown;
        ASSERT_TRUE(WaitFor(
            [&] {
                shown = x.Grab(watched);
                return !saver.Running() ||
                       (shown && shown->DrawnCount() > 5000 && (!inWindow || filled(*shown)));
            },
            20000))
            << (shown ? "the window was not filled" : "nothing was drawn");
        ASSERT_TRUE(saver.Running()) << saver.ErrorOutput().constData();

        saver.Signal(c.signal);
        const std::optional<qint64> took = saver.WaitForEnd();
        ASSERT_TRUE(took) << "the saver lived on after the signal";
        RecordProperty(std::string(c.host) + " ms", static_cast<int>(*took));
        EXPECT_TRUE(saver.EndedCleanly()) << saver.ErrorOutput().constData();
        EXPECT_TRUE(saver.SavedTheDay());
        if (parent != 0) {
            x.DestroyWindow(parent);
        }
    }
}

TEST_F(HostModeOnXServer, EndsWithTheHostsWindow) {
    XServer x({"-screen", "0", "1024x768x24"});
    ASSERT_TRUE(x.Up()) << "Xvfb did not come up";
    for (const char* mode : {"--window-id", "/s"}) {
        SCOPED_TRACE(mode);
        // The host's window covers its monitor, so that the run counts and saves.
        const xcb_window_t parent =
            QString(mode) == "/s" ? x.MakeWindow(640, 400) : x.MakeWindow(1024, 768, QPoint(0, 0));
        SaverProgram saver(x.Display());
        ASSERT_TRUE(
            saver.Start({mode, QString(mode) == "/s" ? QString::number(parent) : Hex(parent)}));
        ASSERT_TRUE(WaitForDisplay(x, saver, parent));
        ASSERT_TRUE(saver.Running()) << saver.ErrorOutput().constData();
        x.DestroyWindow(parent);
        ASSERT_TRUE(saver.WaitForEnd()) << "the saver outlived its window";
        EXPECT_TRUE(saver.EndedCleanly()) << saver.ErrorOutput().constData();
        EXPECT_TRUE(saver.SavedTheDay());
    }
}

TEST_F(HostModeOnXServer, AWindowThatIsNotThereIsReported) {
    XServer x({"-screen", "0", "1024x768x24"});
    ASSERT_TRUE(x.Up()) << "Xvfb did not come up";
    const xcb_window_t gone = x.MakeWindow(100, 100);
    x.DestroyWindow(gone);
    for (const QStringList& arguments :
         {QStringList{"--window-id", Hex(gone)}, QStringList{"/s", QString::number(gone)}}) {
        SCOPED_TRACE(arguments.join(' ').toStdString());
        SaverProgram saver(x.Display());
        ASSERT_TRUE(saver.Start(arguments));
        ASSERT_TRUE(saver.WaitForEnd());
        EXPECT_FALSE(saver.EndedCleanly());
        EXPECT_TRUE(saver.ErrorOutput().contains("does not exist"));
    }
}

// A host's window of a size, and how large the display drawn in it is to be.
struct DisplayInWindow {
    QSize window;
    QSize smallest;  // of the drawn area: the reels and their frame, a little less at most
    QSize largest;   // the display at its scale
};

// xscreensaver's settings preview is 725 x 407, mate's 480 x 300; a thumbnail may be smaller than
// the display, which then shows scaled down.
TEST_F(HostModeOnXServer, PreviewSizedWindowsShowTheWholeDisplay) {
    XServer x({"-screen", "0", "1024x768x24"});
    ASSERT_TRUE(x.Up()) << "Xvfb did not come up";
    const DisplayInWindow cases[] = {
        {{725, 407}, {400, 140}, {480, 184}},
        {{480, 300}, {400, 140}, {480, 184}},
        {{240, 150}, {200, 70}, {240, 92}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(QString("%1x%2").arg(c.window.width()).arg(c.window.height()).toStdString());
        const xcb_window_t parent = x.MakeWindow(c.window.width(), c.window.height());
        // Without the information panel, what is drawn is the display alone.
        SaverProgram saver(x.Display(), "dispinf=0\r\n");
        saver.SetWindowVariable(Hex(parent));
        ASSERT_TRUE(saver.Start({"-root"}));
        std::optional<Picture> shown;
        const auto wholeDisplay = [&] {
            const QRect drawn = shown ? shown->DrawnBounds() : QRect();
            return drawn.width() >= c.smallest.width() && drawn.height() >= c.smallest.height();
        };
        ASSERT_TRUE(WaitFor(
            [&] {
                shown = x.Grab(parent);
                return !saver.Running() || wholeDisplay();
            },
            20000))
            << "only part of the display was seen";
        ASSERT_TRUE(saver.Running()) << saver.ErrorOutput().constData();
        const QRect drawn = shown->DrawnBounds();
        EXPECT_LE(drawn.width(), c.largest.width());
        EXPECT_LE(drawn.height(), c.largest.height());
        saver.Signal(SIGTERM);
        ASSERT_TRUE(saver.WaitForEnd());
        x.DestroyWindow(parent);
    }
}

// A host that changes its window's size: the layout made for the first size is fitted in each
// new one, scaled down where it no longer fits and drawn by the X server again where it does, with
// black all around and no trace of the size before.
TEST_F(HostModeOnXServer, AWindowThatChangesSizeShowsTheDisplayFittedInEach) {
    XServer x({"-screen", "0", "1024x768x24"});
    ASSERT_TRUE(x.Up()) << "Xvfb did not come up";
    const xcb_window_t parent = x.MakeWindow(725, 407);
    SaverProgram saver(x.Display(), "dispinf=0\r\n");
    saver.SetWindowVariable(Hex(parent));
    ASSERT_TRUE(saver.Start({"-root"}));
    const DisplayInWindow steps[] = {
        {{725, 407}, {400, 140}, {480, 184}},
        {{240, 150}, {130, 45}, {165, 63}},  // 725 x 407 scaled by a third
        {{725, 407}, {400, 140}, {480, 184}},
        {{900, 500}, {400, 140}, {480, 184}},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(
            QString("%1x%2").arg(step.window.width()).arg(step.window.height()).toStdString());
        x.ResizeWindow(parent, step.window);
        std::optional<Picture> shown;
        const auto fitted = [&] {
            if (!shown || shown->width != step.window.width() ||
                std::count(shown->pixels.begin(), shown->pixels.end(), kParentGrey) != 0) {
                return false;
            }
            const QRect drawn = shown->DrawnBounds();
            return drawn.width() >= step.smallest.width() &&
                   drawn.height() >= step.smallest.height() &&
                   drawn.width() <= step.largest.width() && drawn.height() <= step.largest.height();
        };
        EXPECT_TRUE(WaitFor(
            [&] {
                shown = x.Grab(parent);
                return !saver.Running() || fitted();
            },
            20000))
            << "drawn " << (shown ? shown->DrawnBounds().width() : 0) << "x"
            << (shown ? shown->DrawnBounds().height() : 0);
        ASSERT_TRUE(saver.Running()) << saver.ErrorOutput().constData();
    }
    saver.Signal(SIGTERM);
    EXPECT_TRUE(saver.WaitForEnd());
    x.DestroyWindow(parent);
}

// With sound on and a sound file that cannot be read, the start-up reports an error. Full screen
// that is a box, which must not hold off the host's signal; in a host's window it goes to stderr.
TEST_F(HostModeOnXServer, AnErrorAtStartUpDoesNotHoldOffTheSignal) {
    XServer x({"-screen", "0", "1024x768x24"});
    ASSERT_TRUE(x.Up()) << "Xvfb did not come up";
    for (const bool host : {false, true}) {
        SCOPED_TRACE(host ? "host's window" : "full screen");
        SaverProgram saver(x.Display(), "dispinf=1\r\nsound=1\r\nsoundreach=1\r\nsoundfever=1\r\n");
        saver.WriteDataFile("KUGIDAMA_REACH.WAV", "this is no sound");
        const xcb_window_t parent = host ? x.MakeWindow(640, 400) : 0;
        if (host) {
            saver.SetWindowVariable(Hex(parent));
        }
        ASSERT_TRUE(saver.Start(host ? QStringList{"-root"} : QStringList{"/s"}));
        QByteArray errors;
        if (host) {
            ASSERT_TRUE(WaitForDisplay(x, saver, parent));
            ASSERT_TRUE(WaitFor(
                [&] {
                    errors = saver.ErrorOutput();
                    return errors.contains("KUGIDAMA_REACH.WAV");
                },
                5000));
            EXPECT_TRUE(errors.contains("KUGIDAMA_REACH.WAV")) << errors.constData();
            EXPECT_FALSE(x.ShowsWindowNamed("kugidama"));
        } else {
            ASSERT_TRUE(
                WaitFor([&] { return !saver.Running() || x.ShowsWindowNamed("kugidama"); }, 20000))
                << "no error box came up";
        }
        ASSERT_TRUE(saver.Running()) << errors.constData() << saver.ErrorOutput().constData();
        saver.Signal(SIGTERM);
        ASSERT_TRUE(saver.WaitForEnd()) << "the signal waited behind the box";
        EXPECT_TRUE(saver.EndedCleanly()) << saver.ErrorOutput().constData();
        if (parent != 0) {
            x.DestroyWindow(parent);
        }
    }
}

// A close asked for by the host that cannot write the history file reports it on stderr and ends:
// nobody is there to answer a box.
TEST_F(HostModeOnXServer, AnErrorAtTheCloseDoesNotHoldOffTheEnd) {
    XServer x({"-screen", "0", "1024x768x24"});
    ASSERT_TRUE(x.Up()) << "Xvfb did not come up";
    SaverProgram saver(x.Display());
    ASSERT_TRUE(QDir(saver.DataPath()).mkdir("KUGIDAMA.DAT"));  // no file can be written there
    ASSERT_TRUE(saver.Start({"/s"}));
    ASSERT_TRUE(WaitForDisplay(x, saver, x.Screen(0)->root));
    ASSERT_TRUE(saver.Running()) << saver.ErrorOutput().constData();
    saver.Signal(SIGTERM);
    ASSERT_TRUE(saver.WaitForEnd()) << "the end waited behind a box";
    EXPECT_TRUE(saver.ErrorOutput().contains("KUGIDAMA.DAT")) << saver.ErrorOutput().constData();
}

// The saver hands the X server only what it draws: the display and the information panel, never a
// picture of its whole window (12 MB at this size), neither as it appears nor when a child control
// paints for the first time. What the server touches of the saver's shared memory shows it.
TEST_F(HostModeOnXServer, NoPictureOfTheWholeWindowReachesTheServer) {
    XServer x({"-screen", "0", "2048x1536x24"});
    ASSERT_TRUE(x.Up()) << "Xvfb did not come up";
    if (!x.SharedMemoryTouchedKb()) {
        GTEST_SKIP() << "the system does not tell the server's shared memory";
    }
    SaverProgram saver(x.Display());  // with the information panel
    ASSERT_TRUE(saver.Start({"/s"}));
    ASSERT_TRUE(WaitForDisplay(x, saver, x.Screen(0)->root));
    ASSERT_TRUE(saver.Running()) << saver.ErrorOutput().constData();
    QThread::msleep(1000);  // the panel slides and repaints; the display moves
    const std::optional<long> touched = x.SharedMemoryTouchedKb();
    ASSERT_TRUE(touched);
    EXPECT_LT(*touched, 4096) << "the server read " << *touched << " kB of the saver's memory";
    saver.Signal(SIGTERM);
    EXPECT_TRUE(saver.WaitForEnd());
}

// Two monitors as two screens of one server: the display plays on the first, black all around it
// over the desktop, the second goes black, and moving the pointer there ends the saver as a move
// on the first would.
TEST_F(HostModeOnXServer, FullScreenCoversEveryMonitor) {
    XServer x({"-screen", "0", "800x600x24", "-screen", "1", "640x480x24"});
    ASSERT_TRUE(x.Up()) << "Xvfb did not come up";
    ASSERT_NE(x.Screen(1), nullptr);
    x.PaintRootGrey(0);
    x.PaintRootGrey(1);
    SaverProgram saver(x.Display());
    ASSERT_TRUE(saver.Start({"/s"}));
    const auto covered = [&] {
        const auto second = x.Grab(x.Screen(1)->root);
        if (!second) {
            return false;
        }
        for (const std::uint32_t pixel : second->pixels) {
            if (pixel != 0) {
                return false;
            }
        }
        return true;
    };
    ASSERT_TRUE(WaitFor(
        [&] {
            const auto first = x.Grab(x.Screen(0)->root);
            return !saver.Running() ||
                   (first && first->DrawnCount() > 5000 && first->At(0, 0) == 0 &&
                    first->At(first->width - 1, first->height - 1) == 0 && covered());
        },
        20000))
        << "the display or the black cover never came";
    ASSERT_TRUE(saver.Running()) << saver.ErrorOutput().constData();

    // The first move only tells where the pointer rests; the ones after it end the run.
    for (int step = 0; step < 20 && saver.Running(); ++step) {
        x.MovePointer(1, 100 + 10 * step, 100 + 5 * step);
        QThread::msleep(150);
    }
    ASSERT_TRUE(saver.WaitForEnd()) << "moving on the second monitor did not end the saver";
    EXPECT_TRUE(saver.EndedCleanly()) << saver.ErrorOutput().constData();
    EXPECT_TRUE(saver.SavedTheDay());
}

// A host's window smaller than the monitor it stands on is a settings dialog's preview: the saver
// plays there but leaves the day's files as they were, not even making one that was missing. A
// host's window that covers its monitor counts as the day's run, and so does /s in any window.
TEST_F(HostModeOnXServer, APreviewPlaysAndWritesNothing) {
    XServer x({"-screen", "0", "1024x768x24"});
    ASSERT_TRUE(x.Up()) << "Xvfb did not come up";
    enum class Named { kArgument, kVariable, kWindowsSwitch };
    const struct {
        const char* host;
        QSize window;
        QPoint at;
        Named named;
        bool saves;
    } cases[] = {
        {"xscreensaver-settings' preview", {695, 390}, {300, 200}, Named::kArgument, false},
        {"mate-screensaver-preferences' preview", {480, 300}, {10, 10}, Named::kVariable, false},
        {"a preview as wide as the monitor", {1024, 300}, {0, 0}, Named::kVariable, false},
        {"xscreensaver full screen", {1024, 768}, {0, 0}, Named::kArgument, true},
        {"mate-screensaver full screen", {1024, 768}, {0, 0}, Named::kVariable, true},
        {"/s in a small window", {480, 300}, {10, 10}, Named::kWindowsSwitch, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.host);
        const xcb_window_t parent = x.MakeWindow(c.window.width(), c.window.height(), c.at);
        SaverProgram saver(x.Display());
        const QByteArray iniBefore = saver.DataFile("KUGIDAMA.INI");
        QStringList arguments;
        switch (c.named) {
            case Named::kArgument:
                arguments = {"--window-id", Hex(parent)};
                break;
            case Named::kVariable:
                saver.SetWindowVariable(Hex(parent));
                arguments = {"-root"};
                break;
            case Named::kWindowsSwitch:
                arguments = {"/s", QString::number(parent)};
                break;
        }
        ASSERT_TRUE(saver.Start(arguments));
        // The display is drawn: the start-up has read the day's files and the run plays.
        ASSERT_TRUE(WaitForDisplay(x, saver, parent));
        ASSERT_TRUE(saver.Running()) << saver.ErrorOutput().constData();
        QThread::msleep(300);  // a few ticks of play
        saver.Signal(SIGTERM);
        ASSERT_TRUE(saver.WaitForEnd()) << "the saver lived on after the signal";
        EXPECT_TRUE(saver.EndedCleanly()) << saver.ErrorOutput().constData();
        if (c.saves) {
            EXPECT_TRUE(saver.SavedTheDay());
        } else {
            EXPECT_EQ(saver.DataFile("KUGIDAMA.INI"), iniBefore);
            EXPECT_EQ(saver.DataFile("KUGIDAMA.DAT"), "<missing>");
        }
        x.DestroyWindow(parent);
    }
}

// Inside a host's window no window manager is asked anything: a host that watches the root window
// (as xsecurelock does) sees no _NET_WM_STATE message from the saver. Full screen the saver asks
// the window manager to keep it on top and full screen, so the watch itself is seen to work.
TEST_F(HostModeOnXServer, InAHostsWindowNoWindowManagerMessageIsSent) {
    XServer x({"-screen", "0", "1024x768x24"});
    ASSERT_TRUE(x.Up()) << "Xvfb did not come up";
    x.WatchRootWindow();
    const struct {
        const char* how;
        bool hostsWindow;
        bool variable;
        QSize window;
    } cases[] = {
        {"--window-id, preview", true, false, {480, 300}},
        {"XSCREENSAVER_WINDOW, full screen", true, true, {1024, 768}},
        {"/s full screen", false, false, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.how);
        const xcb_window_t parent =
            c.hostsWindow ? x.MakeWindow(c.window.width(), c.window.height(), QPoint(0, 0)) : 0;
        x.WindowStateMessages();  // whatever came before
        SaverProgram saver(x.Display());
        QStringList arguments{"/s"};
        if (c.hostsWindow && c.variable) {
            saver.SetWindowVariable(Hex(parent));
            arguments = {"--root"};
        } else if (c.hostsWindow) {
            arguments = {"--window-id", Hex(parent)};
        }
        ASSERT_TRUE(saver.Start(arguments));
        ASSERT_TRUE(WaitForDisplay(x, saver, c.hostsWindow ? parent : x.Screen(0)->root));
        ASSERT_TRUE(saver.Running()) << saver.ErrorOutput().constData();
        saver.Signal(SIGTERM);
        ASSERT_TRUE(saver.WaitForEnd());
        const int messages = x.WindowStateMessages();
        if (c.hostsWindow) {
            EXPECT_EQ(messages, 0);
        } else {
            EXPECT_GT(messages, 0);
        }
        if (parent != 0) {
            x.DestroyWindow(parent);
        }
    }
}

// An "X server" that takes the connection and never answers, as a hung one does.
class SilentXServer {
  public:
    SilentXServer() {
        for (int number = 173; number < 400 && display_.isEmpty(); ++number) {
            const int listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
            sockaddr_in address{};
            address.sin_family = AF_INET;
            address.sin_port = htons(static_cast<std::uint16_t>(6000 + number));
            address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
            if (::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
                ::listen(listener, 8) == 0) {
                listener_ = listener;
                display_ = QString("127.0.0.1:%1").arg(number);
            } else {
                ::close(listener);
            }
        }
    }
    ~SilentXServer() {
        if (listener_ >= 0) {
            ::close(listener_);
        }
    }
    const QString& Display() const { return display_; }

  private:
    int listener_ = -1;
    QString display_;
};

// However the start-up is stuck, the host's signal ends the saver within a second (and a generous
// margin for a busy machine): in an X server that never answers, where the address space is
// limited (Qt's threads could not start), where file descriptors are few (Qt waited for an X reply
// it could not take). Where the saver cannot start at all it says so and fails instead.
TEST_F(HostModeOnXServer, TheSignalEndsTheSaverWhereverItIsStuck) {
    XServer x({"-screen", "0", "1024x768x24"});
    ASSERT_TRUE(x.Up()) << "Xvfb did not come up";
    SilentXServer silent;
    ASSERT_FALSE(silent.Display().isEmpty()) << "no port for the silent server";
#if defined(__SANITIZE_ADDRESS__)
    constexpr bool kAddressSpaceLimitable = false;  // the sanitizer reserves terabytes
#else
    constexpr bool kAddressSpaceLimitable = true;
#endif
    const struct {
        const char* how;
        bool silentServer;
        int resource;
        rlim_t limit;
        bool starts;  // runs until the signal; else ends by itself with status 1
        const char* message;
    } cases[] = {
        {"silent X server", true, -1, 0, true, "the close did not come"},
        {"address space 100000 kB", false, RLIMIT_AS, 100000 * 1024, true, ""},
        {"8 file descriptors", false, RLIMIT_NOFILE, 8, false, "too few file descriptors"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.how);
        if (c.resource == RLIMIT_AS && !kAddressSpaceLimitable) {
            continue;
        }
        const xcb_window_t parent = x.MakeWindow(1024, 768, QPoint(0, 0));
        SaverProgram saver(c.silentServer ? silent.Display() : x.Display());
        saver.RemoveVariable("DBUS_SESSION_BUS_ADDRESS");
        if (c.resource >= 0) {
            const int resource = c.resource;
            const rlim_t limit = c.limit;
            saver.Prepare([resource, limit] {
                const rlimit low{limit, limit};
                ::setrlimit(resource, &low);
            });
        }
        ASSERT_TRUE(saver.Start({"--window-id", Hex(parent)}));
        if (!c.starts) {
            ASSERT_TRUE(saver.WaitForEnd());
            EXPECT_EQ(saver.ExitStatus(), QProcess::NormalExit);
            EXPECT_EQ(saver.ExitCode(), 1);
            EXPECT_TRUE(saver.ErrorOutput().contains(c.message)) << saver.ErrorOutput().constData();
            x.DestroyWindow(parent);
            continue;
        }
        if (c.silentServer) {
            QThread::msleep(1500);  // well into the wait for the server
        } else {
            ASSERT_TRUE(WaitForDisplay(x, saver, parent));
        }
        ASSERT_TRUE(saver.Running()) << saver.ErrorOutput().constData();
        saver.Signal(SIGTERM);
        // Within a second of the signal; five, so that a busy machine never fails it.
        const std::optional<qint64> took = saver.WaitForEnd(5000);
        ASSERT_TRUE(took) << "the saver lived on after the signal";
        RecordProperty(std::string(c.how) + " ms", static_cast<int>(*took));
        EXPECT_TRUE(saver.EndedCleanly()) << saver.ErrorOutput().constData();
        EXPECT_TRUE(saver.ErrorOutput().contains(c.message)) << saver.ErrorOutput().constData();
        if (!c.silentServer) {
            EXPECT_TRUE(saver.SavedTheDay());
        }
        x.DestroyWindow(parent);
    }
}

// The unique names on the bus at `address` (":1.N"), as the bus itself lists them.
std::optional<QStringList> BusConnections(const QString& address) {
    const testing::ProgramRun send =
        testing::RunProgram("dbus-send",
                            {"--bus=" + address, "--print-reply", "--dest=org.freedesktop.DBus",
                             "/org/freedesktop/DBus", "org.freedesktop.DBus.ListNames"},
                            testing::ProgramOptions().LimitMs(10000));
    if (!send.EndedWith(0)) {
        return std::nullopt;
    }
    QStringList names;
    for (const QByteArray& line : send.out.split('\n')) {
        const qsizetype quote = line.indexOf("\":");
        if (quote >= 0) {
            names << QString::fromLatin1(line.mid(quote + 1, line.lastIndexOf('"') - quote - 1));
        }
    }
    return names;
}

// Processes of a D-Bus daemon or launcher started for `display` (an autolaunched bus carries the
// display it was made for).
QList<qint64> BusProcessesFor(const QString& display) {
    QList<qint64> found;
    for (const QString& entry : QDir("/proc").entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        bool isPid = false;
        const qint64 pid = entry.toLongLong(&isPid);
        if (!isPid) {
            continue;
        }
        QFile comm(QString("/proc/%1/comm").arg(pid));
        QFile environ(QString("/proc/%1/environ").arg(pid));
        if (!comm.open(QIODevice::ReadOnly) || !environ.open(QIODevice::ReadOnly)) {
            continue;
        }
        const QByteArray name = comm.readAll().trimmed();
        if ((name == "dbus-daemon" || name == "dbus-launch") &&
            environ.readAll().split('\0').contains("DISPLAY=" + display.toLatin1())) {
            found << pid;
        }
    }
    return found;
}

// A screen saver neither starts a session bus nor uses one: without a bus none is launched for it
// (no dbus-launch or dbus-daemon is left behind for its display), and with one it never connects.
// Either way it runs and saves as ever.
TEST_F(HostModeOnXServer, NoSessionBusIsStartedOrUsed) {
    if (!testing::Installed("dbus-daemon") || !testing::Installed("dbus-send")) {
        GTEST_SKIP() << "dbus-daemon and dbus-send are needed to watch the bus";
    }
    XServer x({"-screen", "0", "1024x768x24"});
    ASSERT_TRUE(x.Up()) << "Xvfb did not come up";
    QTemporaryDir busDir;
    ASSERT_TRUE(busDir.isValid());
    const QString address = "unix:path=" + busDir.filePath("bus");
    QProcess bus;
    bus.setStandardErrorFile(QProcess::nullDevice());
    bus.start("dbus-daemon", {"--session", "--nofork", "--nopidfile", "--address=" + address});
    ASSERT_TRUE(bus.waitForStarted(5000));
    ASSERT_TRUE(WaitFor([&] { return BusConnections(address).has_value(); }, 10000))
        << "the test's bus did not come up";

    for (const bool withBus : {false, true}) {
        SCOPED_TRACE(withBus ? "with a session bus" : "without a session bus");
        const xcb_window_t parent = x.MakeWindow(1024, 768, QPoint(0, 0));
        SaverProgram saver(x.Display());
        if (withBus) {
            saver.SetVariable("DBUS_SESSION_BUS_ADDRESS", address);
        } else {
            saver.RemoveVariable("DBUS_SESSION_BUS_ADDRESS");
        }
        saver.SetWindowVariable(Hex(parent));
        ASSERT_TRUE(saver.Start({"--root"}));
        ASSERT_TRUE(WaitForDisplay(x, saver, parent));
        ASSERT_TRUE(saver.Running()) << saver.ErrorOutput().constData();
        QThread::msleep(500);  // the panels have changed: Qt's accessibility has been asked
        if (withBus) {
            const std::optional<QStringList> names = BusConnections(address);
            ASSERT_TRUE(names);
            // Only dbus-send itself, and the bus's own name.
            QStringList others;
            for (const QString& name : *names) {
                if (name.startsWith(':')) {
                    others << name;
                }
            }
            EXPECT_EQ(others.size(), 1) << others.join(' ').toStdString();
        }
        saver.Signal(SIGTERM);
        ASSERT_TRUE(saver.WaitForEnd());
        EXPECT_TRUE(saver.EndedCleanly()) << saver.ErrorOutput().constData();
        EXPECT_TRUE(saver.SavedTheDay());
        const QList<qint64> left = BusProcessesFor(x.Display());
        EXPECT_TRUE(left.isEmpty()) << left.size() << " bus processes left for the display";
        for (const qint64 pid : left) {
            ::kill(static_cast<pid_t>(pid), SIGTERM);
        }
        x.DestroyWindow(parent);
    }
    bus.terminate();
    bus.waitForFinished(5000);
}

}  // namespace
}  // namespace kugidama
