// The saver's display on a GDI surface: what the core's display has GdiDisplayPresenter put on a
// device context must be the core's composition where the display stands and black everywhere it
// stood before, whichever columns a tick changed. Drawn into a memory bitmap and read back pixel
// for pixel (under wine, scripts/check-windows.sh).
#include "windows/saver/gdi_display_presenter.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <cstring>
#include <string>

#include "windows/platform/pixel_bitmap.h"

namespace kugidama::win {
namespace {

// Room for the steps' places at twice the size.
constexpr int kWidth = 1600;
constexpr int kHeight = 900;

// A strip whose every pixel names its row and column, so a block a row or a column off shows.
PixelBuffer TellTaleStrip() {
    PixelBuffer strip(kReelStripWidth, kReelStripHeight);
    for (int y = 0; y < strip.height(); ++y) {
        for (int x = 0; x < strip.width(); ++x) {
            strip.Row(y)[x] = RgbPixel(static_cast<std::uint8_t>(x), static_cast<std::uint8_t>(y),
                                       static_cast<std::uint8_t>(y >> 8 | 0x80));
        }
    }
    return strip;
}

// A memory device context over a top-down 32-bit bitmap, painted white: anything the surface
// leaves untouched shows.
class MemorySurface {
  public:
    MemorySurface() {
        const BITMAPINFO info = TopDownBitmapInfo(kWidth, kHeight);
        bitmap_ = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits_, nullptr, 0);
        dc_ = CreateCompatibleDC(nullptr);
        previous_ = SelectObject(dc_, bitmap_);
        std::memset(bits_, 0xFF, std::size_t(kWidth) * kHeight * 4);
    }
    ~MemorySurface() {
        SelectObject(dc_, previous_);
        DeleteDC(dc_);
        DeleteObject(bitmap_);
    }
    HDC Dc() const { return dc_; }
    // After GdiFlush: the drawing calls before it have reached the bits.
    Pixel At(int x, int y) const {
        return static_cast<const Pixel*>(bits_)[std::size_t(y) * kWidth + std::size_t(x)] |
               kBlackPixel;
    }

  private:
    HBITMAP bitmap_ = nullptr;
    void* bits_ = nullptr;
    HDC dc_ = nullptr;
    HGDIOBJ previous_ = nullptr;
};

// The first pixel where `surface` differs from black with the composition of `scene` at `origin`
// (none: all black), each of its pixels a square of `multiple` pixels, or an empty string.
std::string Mismatch(const MemorySurface& surface, const ReelStrip& strip,
                     const std::optional<ReelScene>& scene, std::optional<ScreenPoint> origin,
                     int multiple = 1) {
    GdiFlush();
    DisplayBuffer expected;
    if (scene) {
        ComposeReels(strip, *scene, expected);
    }
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            Pixel want = kBlackPixel;
            if (origin) {
                const int dx = x / multiple - origin->left;
                const int dy = y / multiple - origin->top;
                if (dx >= 0 && dy >= 0 && dx < kDisplayWidth && dy < kDisplayHeight) {
                    want = expected.pixels().Row(dy)[dx];
                }
            }
            if (surface.At(x, y) != want) {
                return "(" + std::to_string(x) + ", " + std::to_string(y) + ")";
            }
        }
    }
    return {};
}

ReelScene Scene(int left, int middle, int right, bool kakuhen = false) {
    ReelScene scene;
    scene.reelPos = {left, middle, right};
    scene.kakuhenMode = kakuhen;
    scene.color = 3;
    return scene;
}

void ShowsTheCompositionWhereItStands(int multiple);

// At 100 % and, on a monitor of 200 %, with every pixel a square of four.
TEST(GdiDisplayPresenter, ShowsTheCompositionWhereItStandsAndBlackWhereItStood) {
    for (const int multiple : {1, 2}) {
        SCOPED_TRACE("multiple " + std::to_string(multiple));
        ShowsTheCompositionWhereItStands(multiple);
    }
}

void ShowsTheCompositionWhereItStands(int multiple) {
    MemorySurface surface;
    const RECT whole{0, 0, kWidth, kHeight};
    FillRect(surface.Dc(), &whole, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    const PixelBuffer pixels = TellTaleStrip();
    ReelStrip strip;
    strip.CopyFrom(pixels.data(), pixels.width(), pixels.height(), std::size_t(pixels.width()));
    ReelDisplay display;
    display.SetUp().CopyFrom(pixels.data(), pixels.width(), pixels.height(),
                             std::size_t(pixels.width()));
    GdiDisplayPresenter presenter = GdiDisplayPresenter::OnDc(surface.Dc());
    presenter.SetMultiple(multiple);

    // Each step: the scene, where the display stands, a black fill first or not.
    struct Step {
        const char* name;
        std::optional<ReelScene> scene;
        ScreenPoint origin;
        bool fillFirst;
    };
    const Step steps[] = {
        {"the first picture", Scene(198, 180, 162), {160, 108}, false},
        {"the left reel turns where it stands", Scene(199, 180, 162), {160, 108}, false},
        {"the right reel turns where it stands", Scene(199, 180, 170), {160, 108}, false},
        {"the middle reel turns while the display drifts", Scene(199, 190, 170), {161, 109}, false},
        {"drifting back up and left", Scene(199, 190, 170), {160, 108}, false},
        {"the frame's colour comes", Scene(199, 190, 170, true), {160, 108}, false},
        {"a jump home after a black fill", Scene(5, 6, 7, true), {20, 30}, true},
        {"the big hit's flash: black", std::nullopt, {20, 30}, false},
        {"a jump far away, nothing in common", Scene(0, 216, 100), {300, 200}, false},
    };
    ScreenPoint last{160, 108};
    for (const Step& step : steps) {
        if (step.fillFirst) {
            display.FillBlack(last, presenter);
        }
        display.SetScene(step.scene ? &*step.scene : nullptr);
        display.Show(step.origin, presenter);
        last = step.origin;
        EXPECT_EQ(Mismatch(surface, strip, step.scene, step.origin, multiple), "") << step.name;
    }

    // A paint over white puts the display back where it stands; nothing else.
    const RECT white{0, 0, kWidth, kHeight};
    FillRect(surface.Dc(), &white, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    FillRect(surface.Dc(), &white, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    presenter.Paint(surface.Dc(), display);
    EXPECT_EQ(Mismatch(surface, strip, Scene(0, 216, 100), ScreenPoint{300, 200}, multiple), "");
    // Where it stands, in the window's pixels.
    const auto shown = presenter.ShownOnWindow(display);
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->left, 300 * multiple);
    EXPECT_EQ(shown->bottom, (200 + kDisplayHeight) * multiple);

    // A black fill over it: the window shows no display any more, and a paint puts none back.
    display.FillBlack({300, 200}, presenter);
    EXPECT_FALSE(display.ShownArea());
    presenter.Paint(surface.Dc(), display);
    EXPECT_EQ(Mismatch(surface, strip, std::nullopt, std::nullopt), "");
}

}  // namespace
}  // namespace kugidama::win
