// kugidama-saver-screen: plays a saver run without a window, with the settings of the data folder
// (KUGIDAMA_DIR) and a given seed, and composes its whole screen after each tick as the core says
// it must look: black, the display where it stands, the information panel in front of it. Finds
// the tick a screenshot shows, pixel for pixel.
//
// Usage:
//   kugidama-saver-screen --seed N --screen WxH --pictures DIR --ticks N --find SHOT [--not-before
//   T]
//                         [--closest OUT.ppm] [--scale M] [--started-on WxH --changed-after C]
// The pictures are raw 8-bit RGB files in DIR, as ImageMagick writes them (convert x.png
// rgb:x.rgb): reel_strip_theme1.rgb .. reel_strip_theme3.rgb (144 x 1728), digit_strip_red.rgb,
// digit_strip_green.rgb, digit_strip_yellow.rgb (15 x 231). SHOT is a raw RGB screenshot of the
// screen's size. Prints "tick K display X,Y" for the first tick from T on (0 is the start-up's
// picture, K the picture after K game ticks) whose screen equals SHOT and ends with 0; without one
// prints the nearest tick and how many pixels differ there, writes its screen to OUT.ppm when
// asked, and ends with 1. Bad arguments end with 2.
//   --scale M        the screen shows every pixel of the layout as a square of M pixels (a monitor
//                    at 200 %): the run lays out on the screen's size divided by M
//   --started-on WxH, --changed-after C
//                    the run started on a screen of WxH and the screen became --screen's after
//                    the game tick C (a display change in the middle of the run)
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/display/info_panel_picture.h"
#include "core/display/pixel_buffer.h"
#include "core/display/reel_compositor.h"
#include "core/records/calendar.h"
#include "core/records/process_records.h"
#include "core/records/program_error.h"
#include "core/saver/saver_run.h"
#include "core/saver/saver_run_data_files.h"
#include "core/saver/saver_run_view.h"
#include "core/saver/seed_text.h"
#include "core/storage/day_text.h"

namespace kugidama {

namespace {

struct Options {
    std::uint32_t seed = 0;
    int width = 0;
    int height = 0;
    std::string pictures;
    int ticks = 0;
    std::string shot;
    int notBefore = 0;
    std::string closest;
    int scale = 1;
    int startWidth = 0;
    int startHeight = 0;
    int changedAfter = -1;
};

int NumberArgument(const std::string& text, const char* name);

// WIDTHxHEIGHT.
void SizeArgument(const std::string& value, const char* name, int& width, int& height) {
    const auto x = value.find('x');
    if (x == std::string::npos) {
        throw std::invalid_argument(std::string(name) + " takes WIDTHxHEIGHT, not \"" + value +
                                    "\"");
    }
    width = NumberArgument(value.substr(0, x), name);
    height = NumberArgument(value.substr(x + 1), name);
}

[[noreturn]] void Usage(const std::string& problem) {
    throw std::invalid_argument(problem);
}

int NumberArgument(const std::string& text, const char* name) {
    const auto value = SeedFromDecimalText(text);
    if (!value || *value > 1'000'000u) {
        Usage(std::string(name) + " takes a number up to 1000000, not \"" + text + "\"");
    }
    return static_cast<int>(*value);
}

Options ParseOptions(int argc, char** argv) {
    Options options;
    bool seedGiven = false;
    for (int i = 1; i < argc; ++i) {
        const std::string name = argv[i];
        if (i + 1 >= argc) {
            Usage(name + " needs a value");
        }
        const std::string value = argv[++i];
        if (name == "--seed") {
            const auto seed = SeedFromDecimalText(value);
            if (!seed) {
                Usage("--seed takes an unsigned 32-bit number, not \"" + value + "\"");
            }
            options.seed = *seed;
            seedGiven = true;
        } else if (name == "--screen") {
            SizeArgument(value, "--screen", options.width, options.height);
        } else if (name == "--started-on") {
            SizeArgument(value, "--started-on", options.startWidth, options.startHeight);
        } else if (name == "--changed-after") {
            options.changedAfter = NumberArgument(value, "--changed-after");
        } else if (name == "--scale") {
            options.scale = NumberArgument(value, "--scale");
        } else if (name == "--pictures") {
            options.pictures = value;
        } else if (name == "--ticks") {
            options.ticks = NumberArgument(value, "--ticks");
        } else if (name == "--find") {
            options.shot = value;
        } else if (name == "--not-before") {
            options.notBefore = NumberArgument(value, "--not-before");
        } else if (name == "--closest") {
            options.closest = value;
        } else {
            Usage("unknown option " + name);
        }
    }
    if (!seedGiven || options.width < kDisplayWidth || options.height < kDisplayHeight ||
        options.pictures.empty() || options.shot.empty()) {
        Usage("--seed, --screen (at least 480x184), --pictures and --find are needed");
    }
    if (options.scale < 1) {
        Usage("--scale takes a whole multiple from 1");
    }
    if ((options.startWidth > 0) != (options.changedAfter >= 0)) {
        Usage("--started-on and --changed-after go together");
    }
    return options;
}

std::string ReadBytes(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        throw ProgramError("cannot read " + path);
    }
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

// A raw RGB file of the given size as pixels.
PixelBuffer ReadRgb(const std::string& path, int width, int height) {
    const std::string bytes = ReadBytes(path);
    if (bytes.size() != std::size_t(width) * std::size_t(height) * 3) {
        throw ProgramError(path + " is not a " + std::to_string(width) + " x " +
                           std::to_string(height) + " RGB picture");
    }
    PixelBuffer pixels(width, height);
    const auto* byte = reinterpret_cast<const unsigned char*>(bytes.data());
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x, byte += 3) {
            pixels.Row(y)[x] = RgbPixel(byte[0], byte[1], byte[2]);
        }
    }
    return pixels;
}

void WritePpm(const std::string& path, const PixelBuffer& pixels) {
    std::ofstream file(path, std::ios::binary);
    file << "P6\n" << pixels.width() << ' ' << pixels.height() << "\n255\n";
    for (int y = 0; y < pixels.height(); ++y) {
        for (int x = 0; x < pixels.width(); ++x) {
            const Pixel pixel = pixels.Row(y)[x];
            const char rgb[3] = {static_cast<char>(pixel >> 16), static_cast<char>(pixel >> 8),
                                 static_cast<char>(pixel)};
            file.write(rgb, 3);
        }
    }
    if (!file) {
        throw ProgramError("cannot write " + path);
    }
}

// The window of the run: keeps what the screen shows after each tick.
class ScreenModel : public SaverRunView, private DisplayPresenter {
  public:
    ScreenModel(const std::string& pictures) {
        for (int theme = 1; theme <= 3; ++theme) {
            strips_.push_back(
                ReadRgb(pictures + "/reel_strip_theme" + std::to_string(theme) + ".rgb",
                        kReelStripWidth, kReelStripHeight));
        }
        const auto digits = [&](const char* colour) {
            return ReadRgb(pictures + "/digit_strip_" + colour + ".rgb", kInfoDigitWidth,
                           kInfoDigitHeight * 11);
        };
        digitStrips_ = {digits("red"), digits("green"), digits("yellow")};
    }

    // The screen as it must look now.
    void Compose(PixelBuffer& screen) const {
        screen.Fill(kBlackPixel);
        if (display_ != nullptr) {
            display_->CopyInto(screen);
        }
        if (infoShown_) {
            CopyPicture(panel_, screen, digits_->Left(), 0);
        }
    }

    // Whether `shot` shows the display and the panel as they stand now: the quick look before
    // the whole screen is compared.
    bool DisplayMatches(const PixelBuffer& shot) const {
        if (!shownAt_ || display_ == nullptr || !display_->Ready()) {
            return true;
        }
        const PixelBuffer& display = display_->Picture();
        for (int y = 0; y < kDisplayHeight; ++y) {
            const int sy = shownAt_->top + y;
            if (sy < InfoPanelDigits::kHeight && infoShown_) {
                continue;  // the panel may stand in front of these rows
            }
            if (sy < 0 || sy >= shot.height()) {
                continue;
            }
            for (int x = 0; x < kDisplayWidth; ++x) {
                const int sx = shownAt_->left + x;
                if (sx >= 0 && sx < shot.width() && shot.Row(sy)[sx] != display.Row(y)[x]) {
                    return false;
                }
            }
        }
        return true;
    }

    std::optional<ScreenPoint> ShownAt() const { return shownAt_; }

    void RunTick(SaverTick) override {}
    void SetUpDisplay(const ReelTheme* theme, ReelStrip& strip) override {
        if (theme != nullptr && theme->number >= 1 && theme->number <= 3) {
            const PixelBuffer& pixels = strips_[std::size_t(theme->number - 1)];
            strip.CopyFrom(pixels.data(), pixels.width(), pixels.height(),
                           std::size_t(pixels.width()));
        }
    }
    DisplayPresenter& Presenter() override { return *this; }
    void Present(const ReelDisplay& display, const DisplayUpdate& update) override {
        display_ = &display;
        shownAt_ = update.origin;
    }
    void FillBlack(const PictureRect&) override {}
    ScreenSize WindowSize() const override { return area_; }
    void SetUpListPanel(const ListPanelSetUp&) override {}
    void AddListLine(const std::string&) override {}
    void ShowListPanel(bool) override {}
    void ShowInfoPanel(const InfoPanelDigits& digits, bool shown) override {
        if (!digits_ || digits_->Places() != digits.Places()) {
            ComposeInfoPanel(digits, digitStrips_, panel_);
        }
        digits_ = digits;
        infoShown_ = shown;
    }
    int ShowCursor(bool show) override { return cursor_ += show ? 1 : -1; }
    // The screen needs no sound: a player that plays nothing.
    std::unique_ptr<SoundPlayer> MakeSoundPlayer() override {
        struct Silent final : SoundPlayer {
            void Open(const std::filesystem::path&) override {}
            void Stop() override {}
            void Rewind() override {}
            void Play() override {}
        };
        return std::make_unique<Silent>();
    }
    void ShowError(const std::string& text, SaverErrorTo) override {
        std::fprintf(stderr, "kugidama-saver-screen: the run says: %s\n", text.c_str());
    }
    void HideMonitorCovers() override {}
    void CloseWindow() override {}

    ScreenSize area_;

  private:
    std::vector<PixelBuffer> strips_;
    InfoDigitStrips digitStrips_;
    // The run's display, once it has shown something.
    const ReelDisplay* display_ = nullptr;
    std::optional<ScreenPoint> shownAt_;
    std::optional<InfoPanelDigits> digits_;
    PixelBuffer panel_;
    bool infoShown_ = false;
    int cursor_ = 0;
};

// The session's date form here: the plain one. The data folder of a check holds no day of its
// own, or one that is no longer today, so the run starts the day afresh either way.
class PlainForm : public ShortDateForm {
  public:
    std::string Text(const CalendarDate& day) const override { return PlainShortDateText(day); }
};

// The screen's pixels that differ from the layout's picture shown in squares of `scale` pixels
// (black beyond it, where the screen's size is no whole multiple).
std::size_t DifferingPixels(const PixelBuffer& layout, const PixelBuffer& screen, int scale) {
    std::size_t count = 0;
    for (int y = 0; y < screen.height(); ++y) {
        for (int x = 0; x < screen.width(); ++x) {
            const int lx = x / scale;
            const int ly = y / scale;
            const Pixel want =
                lx < layout.width() && ly < layout.height() ? layout.Row(ly)[lx] : kBlackPixel;
            count += screen.Row(y)[x] != want ? 1 : 0;
        }
    }
    return count;
}

// The screen's picture of the layout, for --closest.
PixelBuffer OnScreen(const PixelBuffer& layout, int width, int height, int scale) {
    PixelBuffer screen(width, height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const int lx = x / scale;
            const int ly = y / scale;
            screen.Row(y)[x] =
                lx < layout.width() && ly < layout.height() ? layout.Row(ly)[lx] : kBlackPixel;
        }
    }
    return screen;
}

int Run(const Options& options) {
    const PixelBuffer shot = ReadRgb(options.shot, options.width, options.height);
    // What the run lays out on: the screen, in squares of the scale; the one it started on
    // until the change.
    const ScreenSize layout{options.width / options.scale, options.height / options.scale};
    const ScreenSize started =
        options.changedAfter >= 0
            ? ScreenSize{options.startWidth / options.scale, options.startHeight / options.scale}
            : layout;
    // The shot as the layout sees it: one pixel of each square, for the quick look.
    PixelBuffer seen(layout.width, layout.height);
    for (int y = 0; y < layout.height; ++y) {
        for (int x = 0; x < layout.width; ++x) {
            seen.Row(y)[x] = shot.Row(y * options.scale)[x * options.scale];
        }
    }
    ScreenModel screen(options.pictures);
    screen.area_ = started;
    PlainForm form;
    SaverRunDataFiles files(form);
    ProcessRecords records;
    SaverRunSetup setup;
    setup.window = started;
    setup.seed = options.seed;
    setup.now = [] { return LocalDateTime{{2000, 1, 1}, {12, 0, 0}}; };
    setup.dateForm = &form;
    SaverRun run(records, screen, files, setup);
    run.FormCreate();
    run.Timer0Timer();

    // The screen's change comes between the game tick it follows and the next one.
    const auto tickOnce = [&](SaverRun& played, ScreenModel& view, int tick) {
        if (tick > 0) {
            if (tick - 1 == options.changedAfter) {
                view.area_ = layout;
                played.ChangeScreen(layout);
            }
            played.Timer1Timer();
        }
    };
    PixelBuffer composed(layout.width, layout.height);
    std::optional<int> nearest;
    std::size_t nearestCount = 0;
    for (int tick = 0; tick <= options.ticks; ++tick) {
        tickOnce(run, screen, tick);
        if (tick < options.notBefore || tick <= options.changedAfter ||
            !screen.DisplayMatches(seen)) {
            continue;
        }
        screen.Compose(composed);
        const std::size_t differing = DifferingPixels(composed, shot, options.scale);
        if (differing == 0) {
            const auto at = screen.ShownAt().value_or(ScreenPoint{});
            std::printf("tick %d display %d,%d\n", tick, at.left, at.top);
            return 0;
        }
        if (!nearest || differing < nearestCount) {
            nearest = tick;
            nearestCount = differing;
        }
    }
    if (!nearest) {
        std::printf("no tick from %d to %d shows the display as the screenshot does\n",
                    options.notBefore, options.ticks);
        return 1;
    }
    std::printf("no tick matches; nearest: tick %d, %zu pixels differ\n", *nearest, nearestCount);
    if (!options.closest.empty()) {
        // Played again up to the nearest tick.
        ProcessRecords again;
        ScreenModel view(options.pictures);
        view.area_ = started;
        SaverRun replay(again, view, files, setup);
        replay.FormCreate();
        replay.Timer0Timer();
        for (int tick = 1; tick <= *nearest; ++tick) {
            tickOnce(replay, view, tick);
        }
        view.Compose(composed);
        WritePpm(options.closest, OnScreen(composed, options.width, options.height, options.scale));
    }
    return 1;
}

}  // namespace

}  // namespace kugidama

int main(int argc, char** argv) {
    try {
        const kugidama::Options options = kugidama::ParseOptions(argc, argv);
        return kugidama::Run(options);
    } catch (const std::invalid_argument& error) {
        std::fprintf(stderr, "kugidama-saver-screen: %s\n", error.what());
        return 2;
    } catch (const std::exception& error) {
        std::fprintf(stderr, "kugidama-saver-screen: %s\n", error.what());
        return 2;
    }
}
