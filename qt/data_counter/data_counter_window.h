// kugidama --data-counter: the hall's data counter in a window of its own, the core's picture
// (core/display/data_counter_picture.h) shown at a whole multiple of its size, so it stays crisp
// on a HiDPI screen. It follows the data folder while it is open: a saver's save shows within
// half a second.
#pragma once

#include <QLabel>
#include <QTimer>
#include <QWidget>
#include <array>
#include <filesystem>
#include <functional>

#include "core/display/data_counter_picture.h"
#include "core/display/pixel_buffer.h"
#include "core/storage/data_counter_files.h"
#include "qt/shell/locale_date_form.h"

namespace kugidama {

// The pictures the counter is composed from, out of the program's embedded ones.
DataCounterPictures EmbeddedDataCounterPictures();

// A copy of `image` as plain pixels.
PixelBuffer PixelBufferOf(const QImage& image);

class DataCounterWindow : public QWidget {
  public:
    // `today` is the local date; the clock's when empty.
    explicit DataCounterWindow(std::filesystem::path folder,
                               std::function<CalendarDate()> today = {});

    // The picture as it stands, unscaled.
    const PixelBuffer& Picture() const { return picture_; }
    // What could not be read, shown under the picture; empty when all is well.
    QString Problems() const { return problems_->text(); }

  protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;

  private:
    // Reads the files again when one of them changed (or the day did) since the last reading.
    void FollowFiles();
    void ReadAndCompose();
    // The window's size for the picture at the screen's multiple, and the problems under it.
    void FitToPicture();
    int Scale() const;

    std::filesystem::path folder_;
    std::function<CalendarDate()> today_;
    LocaleShortDateForm dateForm_;
    DataCounterPictures pictures_;
    PixelBuffer picture_;
    std::array<FileStamp, 3> stamps_{};
    CalendarDate shownDay_;
    QLabel* problems_;
    QTimer follow_;
    bool followsScreen_ = false;
};

// kugidama --data-counter [--picture FILE.png] [--today YYYY-MM-DD]: the window, or with --picture
// the picture for the data folder written to FILE and no window; --today takes another day for
// today (for tests and pictures). Returns the exit status.
int RunDataCounter(int argc, char** argv);

}  // namespace kugidama
