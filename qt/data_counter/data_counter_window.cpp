/*
 * Shows the data counter as a picture in a fixed-size window and keeps it in step with the files
 * in its folder. A timer compares the file stamps and the day with those last read; on a change
 * ReadAndCompose reads the figures, composes the picture and sets the problem text, then has the
 * window fitted and repainted. RunDataCounter either runs this window or saves its picture as a
 * PNG without showing it.
 */
#include "qt/data_counter/data_counter_window.h"

#include <QApplication>
#include <QDate>
#include <QPainter>
#include <QScreen>
#include <QWindow>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <optional>
#include <utility>

#include "art/art_pictures.h"
#include "core/os/data_directory.h"
#include "qt/display/pixel_buffer_image.h"
#include "qt/platform/error_box.h"

namespace kugidama {

namespace {

// Often enough that a save shows within a second, rarely enough to cost nothing: three stat()
// calls. A watch on the folder would miss a folder made only later.
constexpr int kFollowIntervalMs = 500;

CalendarDate LocalToday() {
    return CalendarDateOf(QDate::currentDate());
}

// One problem per line; no problems give an empty string, which hides the label.
QString ProblemsText(const std::vector<std::string>& problems) {
    QStringList lines;
    for (const std::string& problem : problems) {
        lines << QString::fromStdString(problem);
    }
    return lines.join('\n');
}

}  // namespace

// The conversion gives four bytes per pixel. Rows are copied one by one, since the two sides may
// pad them differently.
PixelBuffer PixelBufferOf(const QImage& image) {
    const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
    PixelBuffer buffer(rgb.width(), rgb.height());
    for (int y = 0; y < rgb.height(); ++y) {
        std::memcpy(buffer.Row(y), rgb.constScanLine(y), buffer.bytesPerLine());
    }
    return buffer;
}

DataCounterPictures EmbeddedDataCounterPictures() {
    DataCounterPictures pictures;
    pictures.digits.fever = PixelBufferOf(DigitStripPicture(DigitColour::Red));
    pictures.digits.hamari = PixelBufferOf(DigitStripPicture(DigitColour::Green));
    pictures.digits.all = PixelBufferOf(DigitStripPicture(DigitColour::Yellow));
    pictures.labels = PixelBufferOf(CounterLabelsPicture());
    return pictures;
}

// An empty `today` means the local date. The first reading happens here, after the pictures and
// the label it uses exist, so the picture can be saved without the window being shown.
DataCounterWindow::DataCounterWindow(std::filesystem::path folder,
                                     std::function<CalendarDate()> today)
    : folder_(std::move(folder)),
      today_(today ? std::move(today) : LocalToday),
      pictures_(EmbeddedDataCounterPictures()),
      problems_(new QLabel(this)) {
    setWindowTitle(QStringLiteral("くぎだまホール データカウンター"));
    setAttribute(Qt::WA_OpaquePaintEvent);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, Qt::black);
    palette.setColor(QPalette::WindowText, QColor(255, 168, 0));
    setPalette(palette);
    setAutoFillBackground(true);
    problems_->setWordWrap(true);
    problems_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    problems_->hide();
    ReadAndCompose();
    follow_.setInterval(kFollowIntervalMs);
    connect(&follow_, &QTimer::timeout, this, [this] { FollowFiles(); });
    follow_.start();
}

// A ratio of 1.5 gives 1 and 2.0 gives 2; the added 0.01 lets 1.995 still count as 2.
int DataCounterWindow::Scale() const {
    // Whole device pixels per picture pixel: at least one, more on a HiDPI screen.
    return std::max(1, static_cast<int>(std::floor(devicePixelRatioF() + 0.01)));
}

void DataCounterWindow::FollowFiles() {
    // The day is compared too: at midnight the reading changes though no file does.
    if (DataCounterStamps(folder_) != stamps_ || today_() != shownDay_) {
        ReadAndCompose();
    }
}

void DataCounterWindow::ReadAndCompose() {
    // Stamped before reading, so a save that lands in between differs from this stamp and is read
    // at the next tick.
    stamps_ = DataCounterStamps(folder_);
    shownDay_ = today_();
    const DataCounterRead read = ReadDataCounter(folder_, shownDay_, dateForm_);
    ComposeDataCounter(read.figures, pictures_, picture_);
    const QString problems = ProblemsText(read.problems);
    problems_->setText(problems);
    problems_->setVisible(!problems.isEmpty());
    // Only after the label has its text, whose height is measured here.
    FitToPicture();
    update();
}

// Converts device pixels to Qt's units, rounding up so that no edge is cut: at ratio 1.5 the scale
// is 1, and 301 device pixels need 201 units.
void DataCounterWindow::FitToPicture() {
    const qreal ratio = devicePixelRatioF();
    const QSize pictureSize(static_cast<int>(std::ceil(kDataCounterWidth * Scale() / ratio)),
                            static_cast<int>(std::ceil(kDataCounterHeight * Scale() / ratio)));
    problems_->setGeometry(8, pictureSize.height(), pictureSize.width() - 16,
                           problems_->heightForWidth(pictureSize.width() - 16));
    setFixedSize(
        pictureSize.width(),
        pictureSize.height() + (problems_->text().isEmpty() ? 0 : problems_->height() + 8));
}

void DataCounterWindow::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // The native window may not exist before the first show, so the connection waits until here;
    // the flag keeps later shows from connecting again.
    if (!followsScreen_ && windowHandle() != nullptr) {
        // Moved to a screen of another density: the picture takes that screen's multiple.
        followsScreen_ = true;
        connect(windowHandle(), &QWindow::screenChanged, this, [this] {
            FitToPicture();
            update();
        });
        FitToPicture();
    }
}

void DataCounterWindow::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), Qt::black);
    const int scale = Scale();
    const PixelBuffer large = EnlargedPicture(picture_, scale);
    QImage image = ImageView(large);
    // One image pixel per device pixel: no smoothing, whatever the screen's ratio.
    image.setDevicePixelRatio(devicePixelRatioF());
    painter.drawImage(QPoint(0, 0), image);
}

// Returns 2 for bad arguments, 1 when the picture cannot be written, otherwise 0 or the UI loop's
// result. Parsing starts after the --data-counter switch.
int RunDataCounter(int argc, char** argv) {
    QString picturePath;
    std::optional<CalendarDate> today;
    for (int i = 2; i < argc; ++i) {
        if (std::strcmp(argv[i], "--picture") == 0 && i + 1 < argc) {
            picturePath = QString::fromLocal8Bit(argv[++i]);
        } else if (std::strcmp(argv[i], "--today") == 0 && i + 1 < argc &&
                   (today = IsoDateOf(argv[i + 1]))) {
            // The condition has already stored the date; one that does not parse falls through to
            // the usage text.
            ++i;
        } else {
            std::fprintf(stderr,
                         "usage: kugidama --data-counter [--picture FILE.png] "
                         "[--today YYYY-MM-DD]\n");
            return 2;
        }
    }
    // Qt chooses its platform while QApplication is constructed, so this comes first. A platform
    // the user has set is kept.
    if (!picturePath.isEmpty() && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");  // a picture needs no screen
    }
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("くぎだまホール データカウンター"));
    QApplication::setWindowIcon(ProgramIcon());
    // With --today the day stays fixed, so only the files can trigger a new reading.
    DataCounterWindow window(platform::DataDirectory(),
                             today ? std::function<CalendarDate()>([today] { return *today; })
                                   : std::function<CalendarDate()>());
    if (!picturePath.isEmpty()) {
        // Problems are reported, but the picture is still saved and the status stays 0.
        if (!window.Problems().isEmpty()) {
            std::fprintf(stderr, "kugidama: %s\n", window.Problems().toLocal8Bit().constData());
        }
        if (!ImageView(window.Picture()).save(picturePath, "PNG")) {
            std::fprintf(stderr, "kugidama: cannot write %s\n",
                         picturePath.toLocal8Bit().constData());
            return 1;
        }
        return 0;
    }
    window.show();
    return app.exec();
}

}  // namespace kugidama
