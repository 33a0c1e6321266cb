// The display and its presenters: whatever sequence of scenes, moves, black fills and redraws the
// run makes, a screen that draws only what the display tells it must end up showing exactly the
// composed display where it stands and black everywhere else, whether it draws from the picture or
// from the pieces over the strip. And it must not be told more than a tick needs.
#include "core/display/reel_display.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kugidama {
namespace {

constexpr PictureSize kLayout{700, 400};

Pixel StripPixel(int x, int row) {
    return 0xFF400000u | (static_cast<Pixel>(row) << 8) | static_cast<Pixel>(x);
}

void FillTellTaleStrip(ReelStrip& strip) {
    PixelBuffer source(kReelStripWidth, kReelStripHeight);
    for (int y = 0; y < kReelStripHeight; ++y) {
        for (int x = 0; x < kReelStripWidth; ++x) {
            source.Row(y)[x] = StripPixel(x, y);
        }
    }
    strip.CopyFrom(source.data(), source.width(), source.height(),
                   static_cast<std::size_t>(source.width()));
}

// A screen of the layout's size, white to begin with so that anything never drawn shows.
class ScreenPresenter : public DisplayPresenter {
  public:
    explicit ScreenPresenter(bool fromPieces) : fromPieces_(fromPieces) {
        screen.Resize(kLayout.width, kLayout.height);
        screen.Fill(0xFFFFFFFFu);
    }

    void Present(const ReelDisplay& display, const DisplayUpdate& update) override {
        updates.push_back(update);
        const PictureRect drawn = update.DrawnArea();
        if (fromPieces_) {
            DrawPieces(display, update.origin, drawn);
        } else {
            const PixelBuffer& picture = display.Picture();
            for (int y = 0; y < drawn.height; ++y) {
                for (int x = 0; x < drawn.width; ++x) {
                    Put(drawn.left + x, drawn.top + y,
                        picture.PixelAt(update.part.left + x, update.part.top + y));
                }
            }
        }
        for (int i = 0; i < update.uncoveredCount; ++i) {
            FillBlack(update.uncovered[static_cast<std::size_t>(i)]);
        }
    }

    void FillBlack(const PictureRect& area) override {
        for (int y = 0; y < area.height; ++y) {
            for (int x = 0; x < area.width; ++x) {
                Put(area.left + x, area.top + y, kBlackPixel);
            }
        }
    }

    PixelBuffer screen;
    std::vector<DisplayUpdate> updates;

  private:
    // As a display server holding the strip draws: fills and copies, cut to the drawn area.
    void DrawPieces(const ReelDisplay& display, ScreenPoint origin, const PictureRect& drawn) {
        auto inDrawn = [&](int x, int y) {
            return x >= drawn.left && x < drawn.left + drawn.width && y >= drawn.top &&
                   y < drawn.top + drawn.height;
        };
        if (display.Scene() == nullptr) {
            FillBlack(drawn);
            return;
        }
        for (const DisplayPiece& piece : PiecesOf(*display.Scene())) {
            for (int y = 0; y < piece.height; ++y) {
                for (int x = 0; x < piece.width; ++x) {
                    const int sx = origin.left + piece.left + x;
                    const int sy = origin.top + piece.top + y;
                    if (inDrawn(sx, sy)) {
                        Put(sx, sy,
                            piece.IsFill()
                                ? piece.colour
                                : display.Strip().pixels().PixelAt(x, piece.stripRow + y));
                    }
                }
            }
        }
    }

    void Put(int x, int y, Pixel pixel) {
        if (x >= 0 && y >= 0 && x < screen.width() && y < screen.height()) {
            screen.Row(y)[x] = pixel;
        }
    }

    bool fromPieces_;
};

// What the screen must show: black, the display composed anew at its place.
PixelBuffer ExpectedScreen(const ReelStrip& strip, const ReelScene* scene,
                           std::optional<ScreenPoint> at) {
    PixelBuffer expected(kLayout.width, kLayout.height);
    if (at) {
        DisplayBuffer picture;
        if (scene != nullptr) {
            ComposeReels(strip, *scene, picture);
        }
        CopyPicture(picture.pixels(), expected, at->left, at->top);
    }
    return expected;
}

std::string FirstDifference(const PixelBuffer& got, const PixelBuffer& want) {
    for (int y = 0; y < want.height(); ++y) {
        for (int x = 0; x < want.width(); ++x) {
            if (got.PixelAt(x, y) != want.PixelAt(x, y)) {
                return "(" + std::to_string(x) + ", " + std::to_string(y) + ")";
            }
        }
    }
    return "";
}

ReelScene Scene(int left, int middle, int right, bool kakuhen = false) {
    ReelScene scene;
    scene.reelPos = {left, middle, right};
    scene.kakuhenMode = kakuhen;
    scene.displayPhase = DisplayPhase::dpSpinning;
    scene.color = 3;
    return scene;
}

// One tick of a run: a scene (or black), then a fill or a show.
struct Step {
    std::optional<ReelScene> scene;
    ScreenPoint at;
    bool fillBlackFirst = false;
    ScreenPoint fillAt{};
    bool redraw = false;
};

TEST(ReelDisplayTest, EveryPresenterEndsWithTheComposedDisplayAndBlackAround) {
    const std::vector<Step> run = {
        {Scene(0, 0, 0), {10, 10}},
        {Scene(0, 0, 0), {11, 11}},        // a drift
        {Scene(5, 0, 0), {11, 11}},        // one reel moved in place
        {Scene(5, 7, 9), {11, 11}},        // the others
        {Scene(5, 7, 9, true), {12, 10}},  // the frame lit, and a move
        {std::nullopt, {12, 10}},          // the big-hit flash
        {Scene(100, 7, 9), {13, 11}},
        {Scene(100, 7, 9), {200, 150}, true, {13, 11}},   // a jump home after a fill
        {Scene(100, 8, 9), {200, 150}, false, {}, true},  // a redraw on top
        {Scene(216, 8, 9), {3, 2}},                       // a move of a few pixels
        {Scene(216, 8, 9), {0, 0}},                       // far off: no overlap
        {Scene(1, 2, 3), {700 - 480, 400 - 184}},
    };
    for (const bool fromPieces : {false, true}) {
        SCOPED_TRACE(fromPieces ? "from pieces" : "from the picture");
        ReelDisplay display;
        FillTellTaleStrip(display.SetUp());
        ScreenPresenter presenter(fromPieces);
        presenter.FillBlack({0, 0, kLayout.width, kLayout.height});
        for (std::size_t i = 0; i < run.size(); ++i) {
            SCOPED_TRACE("step " + std::to_string(i));
            const Step& step = run[i];
            display.SetScene(step.scene ? &*step.scene : nullptr);
            if (step.fillBlackFirst) {
                display.FillBlack(step.fillAt, presenter);
            }
            display.Show(step.at, presenter);
            if (step.redraw) {
                display.Redraw(presenter);
            }
            EXPECT_EQ(FirstDifference(presenter.screen,
                                      ExpectedScreen(display.Strip(), display.Scene(), step.at)),
                      "");
            ASSERT_TRUE(display.ShownArea());
            EXPECT_EQ(*display.ShownArea(),
                      (PictureRect{step.at.left, step.at.top, kDisplayWidth, kDisplayHeight}));
        }
    }
}

TEST(ReelDisplayTest, ATickIsToldOnlyWhatChanged) {
    ReelDisplay display;
    FillTellTaleStrip(display.SetUp());
    ScreenPresenter presenter(false);
    const ReelScene still = Scene(0, 0, 0);
    display.SetScene(&still);
    display.Show({10, 10}, presenter);
    ASSERT_EQ(presenter.updates.size(), 1u);
    EXPECT_EQ(presenter.updates[0].part, (PictureRect{0, 0, kDisplayWidth, kDisplayHeight}));
    EXPECT_EQ(presenter.updates[0].uncoveredCount, 0);

    // Nothing changed, nothing moved: nothing to draw.
    display.SetScene(&still);
    display.Show({10, 10}, presenter);
    EXPECT_EQ(presenter.updates.size(), 1u);

    // The middle reel turned: its window's columns only.
    const ReelScene middle = Scene(0, 3, 0);
    display.SetScene(&middle);
    display.Show({10, 10}, presenter);
    ASSERT_EQ(presenter.updates.size(), 2u);
    EXPECT_EQ(presenter.updates[1].part,
              (PictureRect{kReelWindowLefts[1], 0, kReelWindowSize, kDisplayHeight}));
    EXPECT_EQ(presenter.updates[1].uncoveredCount, 0);

    // One pixel down and right: all of it; the L its old place keeps above and to the left is
    // that picture's black border, black on the screen already.
    display.Show({11, 11}, presenter);
    ASSERT_EQ(presenter.updates.size(), 3u);
    const DisplayUpdate& drifted = presenter.updates[2];
    EXPECT_EQ(drifted.part, (PictureRect{0, 0, kDisplayWidth, kDisplayHeight}));
    EXPECT_EQ(drifted.uncoveredCount, 0);

    // Three pixels left and up: the strips beyond the border go black.
    display.Show({8, 8}, presenter);
    ASSERT_EQ(presenter.updates.size(), 4u);
    const DisplayUpdate& moved = presenter.updates[3];
    ASSERT_EQ(moved.uncoveredCount, 2);
    EXPECT_EQ(moved.uncovered[0], (PictureRect{11, 8 + kDisplayHeight, kDisplayWidth, 3}));
    EXPECT_EQ(moved.uncovered[1], (PictureRect{8 + kDisplayWidth, 11, 3, kDisplayHeight - 3}));
    const DisplayDamage damage = DamageOf(moved);
    ASSERT_EQ(damage.count, 3);
    EXPECT_EQ(damage.rects[0], (PictureRect{8, 8, kDisplayWidth, kDisplayHeight}));
    EXPECT_EQ(damage.rects[2], moved.uncovered[1]);
}

TEST(ReelDisplayTest, NothingBeforeSetUpOrAfterRelease) {
    ReelDisplay display;
    ScreenPresenter presenter(false);
    const ReelScene scene = Scene(1, 2, 3);
    display.SetScene(&scene);
    display.Show({0, 0}, presenter);
    display.FillBlack({0, 0}, presenter);
    EXPECT_TRUE(presenter.updates.empty());
    EXPECT_EQ(display.Scene(), nullptr);

    display.SetUp();
    display.SetScene(&scene);
    display.Show({0, 0}, presenter);
    EXPECT_EQ(presenter.updates.size(), 1u);
    display.Release();
    EXPECT_FALSE(display.Ready());
    display.Show({1, 1}, presenter);
    display.Redraw(presenter);
    EXPECT_EQ(presenter.updates.size(), 1u);
    EXPECT_FALSE(display.ShownArea());
}

TEST(ReelDisplayTest, TheScaledPictureIsBlackWithTheDisplayWhereItStands) {
    ReelDisplay display;
    FillTellTaleStrip(display.SetUp());
    ScreenPresenter presenter(false);
    const ReelScene scene = Scene(40, 50, 60, true);
    display.SetScene(&scene);
    display.Show({30, 20}, presenter);
    PixelBuffer frame(3, 3);
    frame.Fill(0xFFFFFFFFu);
    ComposeLayoutPicture(display, kLayout, frame);
    EXPECT_EQ(FirstDifference(frame, ExpectedScreen(display.Strip(), &scene, ScreenPoint{30, 20})),
              "");
    frame.Fill(0xFFFFFFFFu);
    ComposeLayoutPicture(display, kLayout, frame);  // a frame of the right size is blackened too
    EXPECT_EQ(FirstDifference(frame, ExpectedScreen(display.Strip(), &scene, ScreenPoint{30, 20})),
              "");
}

}  // namespace
}  // namespace kugidama
