// The real program on a real (virtual) X server: it comes up full screen with the reels on 1, 2, 3
// at the centre, ends on a key press, and writes its files on the way out.
#include <gtest/gtest.h>
#include <signal.h>

#include <QDate>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLocale>
#include <QProcess>
#include <QRect>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>
#include <algorithm>
#include <cstdlib>
#include <functional>
#include <optional>
#include <vector>

#include "art/art_pictures.h"
#include "core/display/reel_compositor.h"
#include "core/storage/data_files.h"
#include "core/storage/day_text.h"
#include "core/storage/settings_file.h"
#include "qt/shell/locale_date_form.h"
#include "tests/program_run.h"
#include "tests/qt/saver/test_application.h"
#include "tests/qt/saver/virtual_x_server.h"

#ifdef KUGIDAMA_HAVE_XCB
#include <xcb/xcb.h>
#endif

namespace kugidama {
namespace {

constexpr int kScreenWidth = 1024;
constexpr int kScreenHeight = 768;
// Where the display stands at the start on this screen.
constexpr int kHomeLeft = 272;
constexpr int kHomeTop = 292;

// A screenshot as 0xRRGGBB values, read from the X server's own dump format.
struct Screenshot {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels;
    std::uint32_t At(int x, int y) const {
        return pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                      static_cast<std::size_t>(x)];
    }
};

std::optional<Screenshot> TakeScreenshot(const QProcessEnvironment& environment) {
    const testing::ProgramRun xwd =
        testing::RunProgram("xwd", {"-root", "-silent"},
                            testing::ProgramOptions().Environment(environment).LimitMs(10000));
    if (!xwd.EndedWith(0)) {
        return std::nullopt;
    }
    const QByteArray& dump = xwd.out;
    const auto field = [&dump](int index) -> std::uint32_t {
        const auto* p = reinterpret_cast<const unsigned char*>(dump.constData()) + 4 * index;
        return std::uint32_t{p[0]} << 24 | std::uint32_t{p[1]} << 16 | std::uint32_t{p[2]} << 8 |
               p[3];
    };
    if (dump.size() < 100) {
        return std::nullopt;
    }
    const std::uint32_t headerSize = field(0);
    const int width = static_cast<int>(field(4));
    const int height = static_cast<int>(field(5));
    const bool lsbFirst = field(7) == 0;
    const std::uint32_t bitsPerPixel = field(11);
    const std::uint32_t bytesPerLine = field(12);
    const std::uint32_t colours = field(19);
    const qsizetype start = headerSize + 12 * colours;
    if (bitsPerPixel != 32 || dump.size() < start + qsizetype(bytesPerLine) * height) {
        return std::nullopt;
    }
    Screenshot shot{width, height, {}};
    shot.pixels.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    for (int y = 0; y < height; ++y) {
        const auto* row =
            reinterpret_cast<const unsigned char*>(dump.constData()) + start + y * bytesPerLine;
        for (int x = 0; x < width; ++x) {
            const unsigned char* p = row + 4 * x;
            const std::uint32_t value = lsbFirst ? (std::uint32_t{p[2]} << 16 | p[1] << 8 | p[0])
                                                 : (std::uint32_t{p[1]} << 16 | p[2] << 8 | p[3]);
            shot.pixels[static_cast<std::size_t>(y) * width + x] = value;
        }
    }
    return shot;
}

// Whether the screenshot shows the display with its top-left corner at (left, top) and the reels
// resting on symbols 1, 2 and 3 of theme 1.
bool ShowsStartingReels(const Screenshot& shot, const QImage& strip, int left, int top) {
    const int reelLefts[] = {24, 168, 312};
    const int positions[] = {198, 180, 162};
    for (int reel = 0; reel < 3; ++reel) {
        const int firstStripRow = 8 * positions[reel] - 143;
        for (int row = 0; row < 144; row += 5) {
            for (int x = 0; x < 144; x += 5) {
                const std::uint32_t want = strip.pixel(x, firstStripRow + row) & 0xFFFFFFu;
                if (shot.At(left + reelLefts[reel] + x, top + 22 + row) != want) {
                    return false;
                }
            }
        }
    }
    return true;
}

class SaverOnXServer : public ::testing::Test {
  protected:
    void SetUp() override {
        testing::EnsureApplication();
        for (const char* tool : {"Xvfb", "xwd", "xdotool"}) {
            if (!testing::Installed(tool)) {
                GTEST_SKIP() << tool << " is not installed; the program is not tried on X here";
            }
        }
        ASSERT_TRUE(dir_.isValid());
        const std::optional<QString> display = testing::StartVirtualXServer(
            server_, {"-screen", "0", QString("%1x%2x24").arg(kScreenWidth).arg(kScreenHeight)});
        ASSERT_TRUE(display) << "Xvfb did not come up";
        display_ = *display;

        environment_ = QProcessEnvironment::systemEnvironment();
        environment_.insert("DISPLAY", display_);
        environment_.insert("QT_QPA_PLATFORM", "xcb");
        environment_.insert("KUGIDAMA_DIR", dir_.path());
        environment_.insert("KUGIDAMA_SEED", "4242");
        // A sanitizer build must not fail the run over what system libraries keep at exit.
        // (The test script sets its own options, which stand.)
        if (!environment_.contains("LSAN_OPTIONS")) {
            environment_.insert("LSAN_OPTIONS",
                                "suppressions=" KUGIDAMA_LEAK_SUPPRESSIONS ":print_suppressions=0");
        }
    }

    void TearDown() override {
        if (program_.state() != QProcess::NotRunning) {
            program_.kill();
            program_.waitForFinished(5000);
        }
        if (server_.state() != QProcess::NotRunning) {
            server_.terminate();
            server_.waitForFinished(5000);
        }
    }

    // Starts the saver and catches its starting picture. The display drifts one pixel a tick
    // from the first tick on, and after 20 ticks of rest the reels start to run, so the starting
    // picture stands only for the first 0.4 s: screenshots are taken one after the other from the
    // start and handed to `shows` with the display's top-left corner at HomeOrigin plus each drift
    // it may have made so far. A machine too busy to take a screenshot in that time gets another
    // start, twice. Gives the drift seen, or none; `last` holds the last screenshot taken.
    std::optional<int> CatchTheStart(
        const std::function<bool(const Screenshot&, int left, int top)>& shows,
        std::optional<Screenshot>& last) {
        std::optional<int> driftSeen;
        for (int attempt = 0; attempt < 3 && !driftSeen; ++attempt) {
            if (program_.state() != QProcess::NotRunning) {
                program_.kill();
                program_.waitForFinished(5000);
            }
            program_.start(KUGIDAMA_PROGRAM, {"/s"});
            if (!program_.waitForStarted(5000)) {
                return std::nullopt;
            }
            QElapsedTimer waited;
            waited.start();
            while (!driftSeen && waited.elapsed() < 5000 && program_.state() == QProcess::Running) {
                last = TakeScreenshot(environment_);
                if (!last || last->width != kScreenWidth) {
                    continue;
                }
                for (int drift = 0; drift <= 25 && !driftSeen; ++drift) {
                    if (shows(*last, kHomeLeft + drift, kHomeTop + drift)) {
                        driftSeen = drift;
                    }
                }
            }
        }
        return driftSeen;
    }

    // Writes `settings` as the saver's settings file, in the test's data folder.
    void SaveTheSaversSettings(const Settings& settings) {
        qputenv("KUGIDAMA_DIR", dir_.path().toUtf8());
        SaveSettings(settings, IniPath());
        qunsetenv("KUGIDAMA_DIR");
    }

    // Waits up to 20 s, while the saver runs, for anything but black on the screen: the display
    // has been drawn.
    bool WaitForAnythingDrawn() {
        QElapsedTimer waited;
        waited.start();
        while (waited.elapsed() < 20000 && program_.state() == QProcess::Running) {
            const std::optional<Screenshot> shot = TakeScreenshot(environment_);
            if (shot && std::any_of(shot->pixels.begin(), shot->pixels.end(),
                                    [](std::uint32_t pixel) { return pixel != 0; })) {
                return true;
            }
        }
        return false;
    }

    // The tool's exit status; -1 when it crashed or did not end.
    int RunTool(const QString& tool, const QStringList& arguments) {
        const testing::ProgramRun run = testing::RunProgram(
            tool, arguments, testing::ProgramOptions().Environment(environment_).LimitMs(10000));
        return run.finished && run.status == QProcess::NormalExit ? run.code : -1;
    }

    QTemporaryDir dir_;
    QString display_;
    QProcess server_;
    QProcess program_;
    QProcessEnvironment environment_;
};

TEST_F(SaverOnXServer, ComesUpWithOneTwoThreeAndEndsOnAKey) {
    Settings settings;
    DefaultSettings(settings);
    settings.digital = 1;
    settings.dispinf = true;  // so the counters are written at the close
    settings.keydown = true;
    settings.mousemove = settings.mouseclick = settings.mousedouble = false;
    qputenv("KUGIDAMA_DIR", dir_.path().toUtf8());
    SaveSettings(settings, IniPath());
    const QByteArray settingsBefore = [] {
        QFile file(IniPath());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }();

    program_.setProcessEnvironment(environment_);
    program_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    const QImage strip = ReelStripPicture(1).convertToFormat(QImage::Format_RGB32);
    std::optional<Screenshot> last;
    const std::optional<int> driftSeen =
        CatchTheStart([&strip](const Screenshot& shot, int left,
                               int top) { return ShowsStartingReels(shot, strip, left, top); },
                      last);
    ASSERT_TRUE(driftSeen) << "the reels on 1, 2, 3 were never seen at the centre";
    RecordProperty("drift", *driftSeen);
    if (last) {
        // The window is full screen and black around the display.
        EXPECT_EQ(last->At(0, 0), 0u);
        EXPECT_EQ(last->At(kScreenWidth - 1, kScreenHeight - 1), 0u);
    }

    // Let it play a little, then end it with Shift alone.
    QThread::msleep(1000);
    ASSERT_EQ(program_.state(), QProcess::Running);
    EXPECT_EQ(RunTool("xdotool", {"mousemove", "5", "5"}), 0);
    EXPECT_EQ(RunTool("xdotool", {"key", "shift"}), 0);
    ASSERT_TRUE(program_.waitForFinished(10000)) << "the saver did not end on the key";
    EXPECT_EQ(program_.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program_.exitCode(), 0);

    EXPECT_TRUE(QFile::exists(HistoryPath()));
    Settings after;
    LoadOrDefaultSettings(after, IniPath());
    EXPECT_FALSE(after.date.empty());
    EXPECT_GE(after.allcount, 0);
    QFile file(IniPath());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_NE(file.readAll(), settingsBefore) << "the close did not write the day's state";
    qunsetenv("KUGIDAMA_DIR");
}

// On the screen itself the display leaves nothing behind: where it drifted from, and where it
// stood before a reach's jump to the centre, is black again, so all that is not black fits in one
// 480 x 184 rectangle in every screenshot.
TEST_F(SaverOnXServer, DisplayLeavesNoTrailOnTheScreen) {
    Settings settings;
    DefaultSettings(settings);
    settings.digital = 1;
    settings.speck = 7;  // every spin reaches
    SaveTheSaversSettings(settings);

    program_.setProcessEnvironment(environment_);
    program_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    program_.start(KUGIDAMA_PROGRAM, {"/s"});
    ASSERT_TRUE(program_.waitForStarted(5000));
    // Six seconds of screenshots from the first picture on (a busy machine may take long to start).
    int shown = 0;
    QElapsedTimer watched;
    watched.start();
    qint64 end = 30000;
    while (watched.elapsed() < end && program_.state() == QProcess::Running) {
        QThread::msleep(50);  // leaves the machine to the test running beside this one
        const std::optional<Screenshot> shot = TakeScreenshot(environment_);
        if (!shot || shot->width != kScreenWidth) {
            continue;
        }
        QRect lit;
        for (int y = 0; y < shot->height; ++y) {
            for (int x = 0; x < shot->width; ++x) {
                if (shot->At(x, y) != 0) {
                    lit |= QRect(x, y, 1, 1);
                }
            }
        }
        if (lit.isEmpty()) {
            continue;  // before the first picture, or the big-hit flash's blank
        }
        if (++shown == 1) {
            end = watched.elapsed() + 6000;
        }
        ASSERT_LE(lit.width(), 480) << "screenshot " << shown << ": lit " << lit.x() << ","
                                    << lit.y() << " " << lit.width() << "x" << lit.height();
        ASSERT_LE(lit.height(), 184) << "screenshot " << shown << ": lit " << lit.x() << ","
                                     << lit.y() << " " << lit.width() << "x" << lit.height();
    }
    EXPECT_GE(shown, 2) << "too few screenshots showed the display";
}

// Whether the screenshot shows `picture` with its top-left corner at (left, top), every pixel.
bool ShowsPicture(const Screenshot& shot, const PixelBuffer& picture, int left, int top) {
    if (left < 0 || top < 0 || left + picture.width() > shot.width ||
        top + picture.height() > shot.height) {
        return false;
    }
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            if (shot.At(left + x, top + y) != (picture.Row(y)[x] & 0xFFFFFFu)) {
                return false;
            }
        }
    }
    return true;
}

// The X server draws the display from the strip it was given and the frame's colour: the screen
// shows exactly the picture the compositor makes in memory, frame and border included.
TEST_F(SaverOnXServer, TheScreenShowsTheComposedDisplay) {
    Settings settings;
    DefaultSettings(settings);
    settings.digital = 1;
    settings.kakustatus = true;  // the frame is drawn from the first picture on
    settings.color = 4;
    settings.date = ShortDateText(CalendarDateOf(QDate::currentDate()),
                                  LocaleShortDateForm());  // the mode is today's
    SaveTheSaversSettings(settings);

    const QImage stripPicture = ReelStripPicture(1).convertToFormat(QImage::Format_RGB32);
    ReelStrip strip;
    strip.CopyFrom(reinterpret_cast<const Pixel*>(stripPicture.constBits()), stripPicture.width(),
                   stripPicture.height(), std::size_t(stripPicture.bytesPerLine()) / sizeof(Pixel));
    DisplayBuffer expected;
    ComposeReels(strip, ReelScene{{198, 180, 162}, true, DisplayPhase::dpIdle, 4}, expected);

    program_.setProcessEnvironment(environment_);
    program_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    std::optional<Screenshot> last;
    const std::optional<int> driftSeen = CatchTheStart(
        [&expected](const Screenshot& shot, int left, int top) {
            return ShowsPicture(shot, expected.pixels(), left, top);
        },
        last);
    EXPECT_TRUE(driftSeen) << "the composed starting picture was never seen on the screen";
}

// The list panel on a real X server with no window manager: the saver window takes the keyboard
// when it is shown, and while the panel is open the keys reach the panel's buttons, whatever was
// clicked or tabbed to before.
struct PanelStep {
    enum Kind { kKey, kClickOnTheBackground, kWaitForPanel, kWaitForNoPanel } kind;
    const char* key = "";
};
struct PanelKeysCase {
    const char* name;
    std::vector<PanelStep> steps;  // all end the saver
};
void PrintTo(const PanelKeysCase& keysCase, std::ostream* out) {
    *out << keysCase.name;
}

// The panel is 357 x 253 in the middle of the screen. These points of it show its plain face; the
// display (184 pixels high) can cover the upper or the lower ones, never both, and the black
// around is not the panel's colour, so all of them alike and not black means the panel is up.
bool ShowsThePanel(const Screenshot& shot) {
    const int left = (kScreenWidth - 357) / 2;
    const int top = (kScreenHeight - 253) / 2;
    const QPoint face[] = {{150, 12}, {300, 12}, {40, 180}, {30, 235}, {320, 235}};
    const std::uint32_t colour = shot.At(left + face[0].x(), top + face[0].y());
    if (colour == 0) {
        return false;
    }
    return std::all_of(std::begin(face), std::end(face),
                       [&](QPoint p) { return shot.At(left + p.x(), top + p.y()) == colour; });
}

class SaverPanelKeys : public SaverOnXServer, public ::testing::WithParamInterface<PanelKeysCase> {
  protected:
    bool WaitForPanel(bool shown) {
        QElapsedTimer waited;
        waited.start();
        while (waited.elapsed() < 20000 && program_.state() == QProcess::Running) {
            const std::optional<Screenshot> shot = TakeScreenshot(environment_);
            if (shot && shot->width == kScreenWidth && ShowsThePanel(*shot) == shown) {
                return true;
            }
            QThread::msleep(50);
        }
        return false;
    }
};

TEST_P(SaverPanelKeys, KeysReachThePanel) {
    Settings settings;
    DefaultSettings(settings);
    settings.checklist = true;
    settings.keydown = true;
    settings.mousemove = settings.mouseclick = settings.mousedouble = false;
    settings.dispinf = false;
    SaveTheSaversSettings(settings);

    program_.setProcessEnvironment(environment_);
    program_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    program_.start(KUGIDAMA_PROGRAM, {"/s"});
    ASSERT_TRUE(program_.waitForStarted(5000));
    ASSERT_TRUE(WaitForAnythingDrawn()) << "the saver never drew its display";

    // Shift alone opens the panel.
    ASSERT_EQ(RunTool("xdotool", {"key", "shift"}), 0);
    ASSERT_TRUE(WaitForPanel(true)) << "the panel did not open";
    for (const PanelStep& step : GetParam().steps) {
        switch (step.kind) {
            case PanelStep::kKey:
                ASSERT_EQ(RunTool("xdotool", {"key", step.key}), 0) << step.key;
                break;
            case PanelStep::kClickOnTheBackground:
                ASSERT_EQ(RunTool("xdotool", {"mousemove", "5", "5", "click", "1"}), 0);
                break;
            case PanelStep::kWaitForPanel:
                ASSERT_TRUE(WaitForPanel(true)) << "the panel did not open again";
                break;
            case PanelStep::kWaitForNoPanel:
                ASSERT_TRUE(WaitForPanel(false)) << "the panel did not close";
                break;
        }
    }
    EXPECT_TRUE(program_.waitForFinished(20000)) << "the saver did not end";
    EXPECT_EQ(program_.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program_.exitCode(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    NoWindowManager, SaverPanelKeys,
    ::testing::Values(
        PanelKeysCase{"ReturnAfterAClickOnTheBlack",
                      {{PanelStep::kClickOnTheBackground}, {PanelStep::kKey, "Return"}}},
        // Tab goes from 終了 to 継続 and back to 終了, never to the window.
        PanelKeysCase{"ReturnAfterTabbingRound",
                      {{PanelStep::kClickOnTheBackground},
                       {PanelStep::kKey, "Tab"},
                       {PanelStep::kKey, "Tab"},
                       {PanelStep::kKey, "Return"}}},
        // Return on 継続 (one Tab from 終了) goes on; a key opens the panel again, with the
        // keyboard on 終了, and Return there ends the saver.
        PanelKeysCase{"ReturnOnContinueGoesOn",
                      {{PanelStep::kKey, "Tab"},
                       {PanelStep::kKey, "Return"},
                       {PanelStep::kWaitForNoPanel},
                       {PanelStep::kKey, "Return"},
                       {PanelStep::kWaitForPanel},
                       {PanelStep::kKey, "Return"}}},
        // No click has made the window active here: it took the keyboard when it was shown.
        PanelKeysCase{"AltX", {{PanelStep::kKey, "alt+x"}}},
        // 継続 hides the panel; a key opens it again, and Return there ends the saver.
        PanelKeysCase{"AltCContinuesAndTheNextKeyOpensThePanelAgain",
                      {{PanelStep::kKey, "alt+c"},
                       {PanelStep::kWaitForNoPanel},
                       {PanelStep::kKey, "Return"},
                       {PanelStep::kWaitForPanel},
                       {PanelStep::kKey, "Return"}}}),
    [](const ::testing::TestParamInfo<PanelKeysCase>& info) { return info.param.name; });

#ifdef KUGIDAMA_HAVE_XCB
// A plain window made by the test itself on the test's X server: its id is known at once, where
// another program's window would first have to start and then be found by its name. It stays as
// long as the connection that made it.
class XParentWindow {
  public:
    XParentWindow(const QString& display, QRect geometry) {
        connection_ = xcb_connect(display.toLatin1().constData(), nullptr);
        if (xcb_connection_has_error(connection_) != 0) {
            return;
        }
        xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection_)).data;
        id_ = xcb_generate_id(connection_);
        const std::uint32_t background = screen->white_pixel;
        xcb_create_window(
            connection_, XCB_COPY_FROM_PARENT, id_, screen->root,
            static_cast<std::int16_t>(geometry.x()), static_cast<std::int16_t>(geometry.y()),
            static_cast<std::uint16_t>(geometry.width()),
            static_cast<std::uint16_t>(geometry.height()), 0, XCB_WINDOW_CLASS_INPUT_OUTPUT,
            screen->root_visual, XCB_CW_BACK_PIXEL, &background);
        xcb_map_window(connection_, id_);
        // A reply is a round trip: once it is here the server has made and mapped the window.
        std::free(
            xcb_get_input_focus_reply(connection_, xcb_get_input_focus(connection_), nullptr));
        if (xcb_connection_has_error(connection_) != 0) {
            id_ = 0;
        }
    }
    ~XParentWindow() { xcb_disconnect(connection_); }
    XParentWindow(const XParentWindow&) = delete;
    XParentWindow& operator=(const XParentWindow&) = delete;

    // 0 when the window could not be made.
    xcb_window_t Id() const { return id_; }

    struct Child {
        QRect geometry;
        QByteArray title;
    };
    // The window's children as the server has them now.
    std::vector<Child> Children() const {
        std::vector<Child> children;
        xcb_query_tree_reply_t* tree =
            xcb_query_tree_reply(connection_, xcb_query_tree(connection_, id_), nullptr);
        if (tree == nullptr) {
            return children;
        }
        const xcb_window_t* ids = xcb_query_tree_children(tree);
        for (int i = 0; i < xcb_query_tree_children_length(tree); ++i) {
            Child child;
            if (xcb_get_geometry_reply_t* geometry = xcb_get_geometry_reply(
                    connection_, xcb_get_geometry(connection_, ids[i]), nullptr)) {
                child.geometry = QRect(geometry->x, geometry->y, geometry->width, geometry->height);
                std::free(geometry);
            }
            if (xcb_get_property_reply_t* name = xcb_get_property_reply(
                    connection_,
                    xcb_get_property(connection_, 0, ids[i], XCB_ATOM_WM_NAME,
                                     XCB_GET_PROPERTY_TYPE_ANY, 0, 256),
                    nullptr)) {
                child.title = QByteArray(static_cast<const char*>(xcb_get_property_value(name)),
                                         xcb_get_property_value_length(name));
                std::free(name);
            }
            children.push_back(child);
        }
        std::free(tree);
        return children;
    }

  private:
    xcb_connection_t* connection_ = nullptr;
    xcb_window_t id_ = 0;
};

// Started with a window id, the saver lives inside that window and fills it.
TEST_F(SaverOnXServer, WithAWindowIdRunsInsideThatWindow) {
    const XParentWindow parent(display_, QRect(40, 50, 300, 200));
    ASSERT_NE(parent.Id(), 0u) << "no window could be made on " << display_.toStdString();

    program_.setProcessEnvironment(environment_);
    program_.start(KUGIDAMA_PROGRAM, {"/s", QString::number(parent.Id())});
    ASSERT_TRUE(program_.waitForStarted(5000));

    // The saver's window must become a child of the parent, at (0, 0) and of the parent's size.
    // (It is made first and then moved into the parent and sized, so earlier looks may see less.)
    const auto fills = [](const XParentWindow::Child& child) {
        return child.title == "SSaver" && child.geometry == QRect(0, 0, 300, 200);
    };
    std::vector<XParentWindow::Child> children;
    QElapsedTimer waited;
    waited.start();
    while (std::none_of(children.begin(), children.end(), fills) && waited.elapsed() < 20000 &&
           program_.state() == QProcess::Running) {
        QThread::msleep(100);
        children = parent.Children();
    }
    std::string found;
    for (const auto& child : children) {
        found += "\n  \"" + child.title.toStdString() + "\" at " +
                 QString("%1x%2+%3+%4")
                     .arg(child.geometry.width())
                     .arg(child.geometry.height())
                     .arg(child.geometry.x())
                     .arg(child.geometry.y())
                     .toStdString();
    }
    EXPECT_TRUE(std::any_of(children.begin(), children.end(), fills))
        << "the parent's children:" << found;
}
#endif

// The X server goes away under a running saver (the session ended, the server was killed), full
// screen and over the root window as a host runs it. Saving needs no X server: the day the run
// counted is on disk when the process has ended.
TEST_F(SaverOnXServer, TheXServerGoingAwayStillSavesTheDay) {
    for (const QStringList& arguments : {QStringList{"/s"}, QStringList{"--root"}}) {
        SCOPED_TRACE(arguments.join(' ').toStdString());
        if (server_.state() != QProcess::Running) {
            SetUp();
        }
        // Yesterday's day: the run starts a new one, so whether its close was saved shows in both
        // files, whatever the run had time to play.
        const QByteArray yesterday =
            QLocale::system()
                .toString(QDate::currentDate().addDays(-1), QLocale::ShortFormat)
                .toUtf8();
        QFile ini(dir_.filePath("KUGIDAMA.INI"));
        ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
        ini.write(
            "[KUGIDAMA-CONFIG]\r\ndigital=1\r\ndispinf=1\r\n[KUGIDAMA-FEVER]\r\n"
            "fevercount=1\r\nallcount=50\r\ndate=" +
            yesterday + "\r\n");
        ini.close();
        QFile history(dir_.filePath("KUGIDAMA.DAT"));
        ASSERT_TRUE(history.open(QIODevice::WriteOnly));
        history.write(
            "\x87\x40\x87\x40\x87\x40\x81\x40    12 \x81\x40\x81\x40\x81\x40  8:00:00\r\n");
        history.close();

        program_.setProcessEnvironment(environment_);
        program_.setStandardErrorFile(dir_.filePath("stderr.txt"));
        program_.start(KUGIDAMA_PROGRAM, arguments);
        ASSERT_TRUE(program_.waitForStarted(5000));
        // The display is drawn by the start-up tick, which reads the day's files in the same go.
        ASSERT_TRUE(WaitForAnythingDrawn()) << "the display never came up";

        server_.kill();
        server_.waitForFinished(5000);
        ASSERT_TRUE(program_.waitForFinished(15000)) << "the saver outlived its X server";
        program_.setStandardErrorFile(QProcess::nullDevice());

        Settings after;
        qputenv("KUGIDAMA_DIR", dir_.path().toUtf8());
        LoadOrDefaultSettings(after, IniPath());
        qunsetenv("KUGIDAMA_DIR");
        EXPECT_EQ(
            after.date,
            QLocale::system().toString(QDate::currentDate(), QLocale::ShortFormat).toStdString())
            << "the day was not saved";
        EXPECT_EQ(after.fevercount, 0);
        ASSERT_TRUE(history.open(QIODevice::ReadOnly));
        EXPECT_EQ(history.readAll(), QByteArray()) << "yesterday's list is still there";
        history.close();
    }
}

}  // namespace
}  // namespace kugidama
