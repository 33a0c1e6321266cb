/*
 * Keeps track of what the screen lacks of the reel display and hands a presenter an update that
 * supplies it. SetScene only gathers changed columns; Show turns them, or a new place, into a
 * DisplayUpdate and calls Present, during which the presenter may ask for Picture and so set off
 * the composing. Two records run side by side: changed_ and shown_ follow the screen, while
 * pictureScene_ follows the pixel buffer, so either may lag behind the other. The strip decides
 * readiness, so SetUp has to come before scenes and drawing.
 */
#include "core/display/reel_display.h"

#include <algorithm>

namespace kugidama {

namespace {

PictureRect DisplayArea(ScreenPoint origin) noexcept {
    return {origin.left, origin.top, kDisplayWidth, kDisplayHeight};
}

bool Empty(const PictureRect& rect) noexcept {
    return rect.width <= 0 || rect.height <= 0;
}

// The rectangle `left`..`right` x `top`..`bottom` (one past the last) of the last place, when it
// holds a pixel the screen does not show black already: a strip one pixel thick along the last
// place's edge is that picture's border, which every picture draws black.
void AddSpan(DisplayUpdate& update, int left, int top, int right, int bottom) noexcept {
    // Also drops spans of zero or negative size, so callers need not test whether a side sticks
    // out.
    if (right - left > 1 && bottom - top > 1) {
        update.uncovered[static_cast<std::size_t>(update.uncoveredCount++)] = {
            left, top, right - left, bottom - top};
    }
}

// What `old` keeps outside `now`.
void AddUncovered(DisplayUpdate& update, const PictureRect& old, const PictureRect& now) noexcept {
    const int left = std::max(old.left, now.left);
    const int top = std::max(old.top, now.top);
    const int right = std::min(old.left + old.width, now.left + now.width);
    const int bottom = std::min(old.top + old.height, now.top + now.height);
    const int oldRight = old.left + old.width;
    const int oldBottom = old.top + old.height;
    // Places that merely touch count as apart, and the old one is then blackened whole.
    if (left >= right || top >= bottom) {
        AddSpan(update, old.left, old.top, oldRight, oldBottom);
        return;
    }
    // The strips never overlap: above and below take the full old width, the sides only the shared
    // rows. A move from (100, 50) to (110, 55) leaves 480 x 5 above and 10 x 179 on the left.
    AddSpan(update, old.left, old.top, oldRight, top);       // above
    AddSpan(update, old.left, bottom, oldRight, oldBottom);  // below
    AddSpan(update, old.left, top, left, bottom);            // left of it
    AddSpan(update, right, top, oldRight, bottom);           // right of it
}

}  // namespace

PictureRect DisplayUpdate::DrawnArea() const noexcept {
    return {origin.left + part.left, origin.top + part.top, part.width, part.height};
}

DisplayDamage DamageOf(const DisplayUpdate& update) noexcept {
    DisplayDamage damage;
    if (!Empty(update.part)) {
        damage.rects[static_cast<std::size_t>(damage.count++)] = update.DrawnArea();
    }
    for (int i = 0; i < update.uncoveredCount; ++i) {
        damage.rects[static_cast<std::size_t>(damage.count++)] =
            update.uncovered[static_cast<std::size_t>(i)];
    }
    return damage;
}

ReelDisplay::ReelDisplay() = default;
ReelDisplay::~ReelDisplay() = default;

ReelStrip& ReelDisplay::SetUp() {
    if (!strip_) {
        strip_ = std::make_unique<ReelStrip>();  // black
    } else {
        // Cleared in place, so a reference from an earlier SetUp stays good until Release.
        strip_->Clear();
    }
    // The picture is made when a presenter first asks for it: one that draws from the pieces never
    // does.
    picture_.reset();
    scene_.reset();
    pictureScene_.reset();
    changed_ = {0, kDisplayWidth};
    shown_.reset();
    return *strip_;
}

void ReelDisplay::Release() {
    strip_.reset();
    picture_.reset();
    scene_.reset();
    pictureScene_.reset();
    shown_.reset();
}

void ReelDisplay::SetScene(const ReelScene* scene) {
    const std::optional<ReelScene> next =
        scene != nullptr ? std::optional<ReelScene>(*scene) : std::nullopt;
    if (!Ready() || next == scene_) {
        return;
    }
    // United with what is still pending, because several scenes may be set before one Show. Going
    // to or from black has no second scene to compare and counts as the full width.
    changed_ = changed_.United(next && scene_ ? ChangedColumns(*next, *scene_)
                                              : ColumnSpan{0, kDisplayWidth});
    scene_ = next;
}

const PixelBuffer& ReelDisplay::Picture() const {
    if (!picture_) {
        picture_ = std::make_unique<DisplayBuffer>();  // black
        pictureScene_.reset();
    }
    // Only scenes are compared, so the strip must be filled before the first ask. Two nulls match,
    // which suits a buffer just made black.
    if (pictureScene_ != scene_) {
        if (!scene_) {
            picture_->Clear();
        } else if (pictureScene_) {
            ComposeReelChanges(*strip_, *scene_, *pictureScene_, *picture_);
        } else {
            ComposeReels(*strip_, *scene_, *picture_);
        }
        pictureScene_ = scene_;
    }
    return picture_->pixels();
}

void ReelDisplay::Show(ScreenPoint origin, DisplayPresenter& presenter) {
    if (!Ready()) {
        return;
    }
    const PictureRect area = DisplayArea(origin);
    // An empty shown_ differs from every area, so the first Show counts as a move and draws the
    // whole display.
    const bool moved = shown_ != area;
    if (!moved && changed_.Empty()) {
        return;  // the screen shows it as it is
    }
    DisplayUpdate update;
    update.origin = origin;
    if (moved || changed_.Empty()) {
        update.part = {0, 0, kDisplayWidth, kDisplayHeight};
    } else {
        update.part = {changed_.left, 0, changed_.right - changed_.left, kDisplayHeight};
    }
    if (moved && shown_) {
        AddUncovered(update, *shown_, area);
    }
    // Both records are settled before the call, so ShownArea and CopyInto already give the new
    // place inside Present.
    changed_ = {};
    shown_ = area;
    presenter.Present(*this, update);
}

void ReelDisplay::Redraw(DisplayPresenter& presenter) {
    if (!Ready() || !shown_) {
        return;
    }
    DisplayUpdate update;
    update.origin = {shown_->left, shown_->top};
    update.part = {0, 0, kDisplayWidth, kDisplayHeight};
    changed_ = {};
    presenter.Present(*this, update);
}

void ReelDisplay::FillBlack(ScreenPoint origin, DisplayPresenter& presenter) {
    if (!Ready()) {
        return;
    }
    const PictureRect area = DisplayArea(origin);
    presenter.FillBlack(area);
    // Edges are half-open: a display at left 100 ends at 580, so a fill starting at 580 leaves it
    // standing.
    if (shown_ && shown_->left < area.left + area.width &&
        area.left < shown_->left + shown_->width && shown_->top < area.top + area.height &&
        area.top < shown_->top + shown_->height) {
        shown_.reset();
    }
}

void ReelDisplay::MarkAllChanged() noexcept {
    // shown_ is kept, so a later move still blackens the old place.
    changed_ = {0, kDisplayWidth};
}

void ReelDisplay::CopyInto(PixelBuffer& frame) const {
    if (Ready() && shown_) {
        CopyPicture(Picture(), frame, shown_->left, shown_->top);
    }
}

void ComposeLayoutPicture(const ReelDisplay& display, PictureSize layout, PixelBuffer& frame) {
    if (frame.width() != layout.width || frame.height() != layout.height) {
        frame.Resize(layout.width, layout.height);
    } else {
        // Wipes the display's previous place from a reused frame, so it must precede the copy.
        frame.Fill(kBlackPixel);
    }
    display.CopyInto(frame);
}

}  // namespace kugidama
