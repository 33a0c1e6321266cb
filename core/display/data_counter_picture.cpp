/*
 * Paints the data counter's board from the day rows and the list of today's hits, and enlarges a
 * picture by a whole factor. ComposeDataCounter sizes the buffer, ties it to the source pictures
 * in a Board and passes that Board to one painter per section. Words and digits are cut from
 * strips through CopyLit and plain shapes are painted through FillRect; both clip to the buffer,
 * so its size must be set before painting starts. Days are looked up by date, so a missing day
 * shows as unlit digits or an empty slot. The machine type comes from the last day row, so the
 * order of the rows matters too.
 */
#include "core/display/data_counter_picture.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>

#include "core/display/data_counter_labels.h"
#include "core/engine/expected_hits.h"
#include "core/engine/machine_types.h"

namespace kugidama {

namespace {

// The board's layout, in pixels of the unscaled picture.
constexpr int kMargin = 8;
constexpr int kTitleTop = 6;
constexpr int kDayLabelTop = 30;
constexpr int kFirstRowTop = 50;
constexpr int kRowPitch = 26;
// The day columns start at 116, 212 and so on up to 692, so the seventh ends at 116 + 7 * 96 =
// 788.
constexpr int kFirstDayColumn = 116;
constexpr int kDayColumnWidth = 96;
// LED digits stand a little apart, as on a hall's board.
constexpr int kDigitPitch = kInfoDigitWidth + 3;
constexpr int kShownDays = 7;
constexpr int kLastStartTop = 214;
constexpr int kHitsLabelTop = 246;
constexpr int kHitsGraphTop = 266;
constexpr int kHitsGraphHeight = 108;
constexpr int kDaysLabelTop = 386;
constexpr int kDaysGraphTop = 406;
constexpr int kDaysGraphHeight = 72;
constexpr int kGraphDays = 30;
constexpr int kExpectedTop = 490;
constexpr int kGaugeTop = 518;
constexpr int kGaugeHeight = 20;
// Shared by both graphs and the gauge, so their left and right ends line up.
constexpr int kGraphWidth = kDataCounterWidth - 2 * kMargin;

constexpr Pixel kTodayColumn = RgbPixel(28, 20, 8);
constexpr Pixel kGrid = RgbPixel(40, 40, 40);
constexpr Pixel kNormalBar = RgbPixel(0, 136, 255);
constexpr Pixel kModeBar = RgbPixel(255, 40, 40);
// Also the colour of both graphs' base lines and of the dash between the two sigma limits.
constexpr Pixel kPastDayBar = RgbPixel(255, 168, 0);
constexpr Pixel kTodayBar = RgbPixel(255, 255, 0);
constexpr Pixel kBand = RgbPixel(0, 96, 40);
constexpr Pixel kExpectedMark = RgbPixel(255, 255, 255);
constexpr Pixel kInsideMark = RgbPixel(0, 255, 0);
constexpr Pixel kOutsideMark = RgbPixel(255, 40, 40);

// Clips the rectangle to the picture, so callers may pass one that hangs over an edge. One that
// lies wholly to the left or right would give an end before its start; std::max(x0, x1) turns that
// into an empty fill. With left -10 and width 5, x0 is 0 and x1 is -5, and nothing is painted.
void FillRect(PixelBuffer& picture, int left, int top, int width, int height, Pixel colour) {
    const int x0 = std::max(left, 0);
    const int x1 = std::min(left + width, picture.width());
    const int y0 = std::max(top, 0);
    const int y1 = std::min(top + height, picture.height());
    for (int y = y0; y < y1; ++y) {
        std::fill(picture.Row(y) + x0, picture.Row(y) + std::max(x0, x1), colour);
    }
}

// Copies the `width` x `height` piece of `source` at (sourceLeft, sourceTop) to (left, top) of
// `target`, leaving out what lies outside either; black pixels of the source are not copied, so a
// label's cell does not paint over what stands behind it.
void CopyLit(const PixelBuffer& source, int sourceLeft, int sourceTop, int width, int height,
             PixelBuffer& target, int left, int top) {
    for (int y = 0; y < height; ++y) {
        const int sy = sourceTop + y;
        const int ty = top + y;
        if (sy < 0 || sy >= source.height() || ty < 0 || ty >= target.height()) {
            continue;
        }
        for (int x = 0; x < width; ++x) {
            const int sx = sourceLeft + x;
            const int tx = left + x;
            if (sx < 0 || sx >= source.width() || tx < 0 || tx >= target.width()) {
                continue;
            }
            const Pixel pixel = source.Row(sy)[sx];
            if (pixel != kBlackPixel) {
                target.Row(ty)[tx] = pixel;
            }
        }
    }
}

// Pairs the source pictures with the buffer being painted. It holds references only, so both must
// outlive it.
class Board {
  public:
    Board(const DataCounterPictures& pictures, PixelBuffer& picture)
        : pictures_(pictures), picture_(picture) {}

    // How wide the label's ink runs from its cell's left edge.
    int LabelWidth(CounterLabel label) const {
        const PixelBuffer& strip = pictures_.labels;
        const int top = static_cast<int>(label) * kLabelCellHeight;
        // Each row is scanned from the right and only down to the widest ink found so far, so the
        // width can only grow. A blank cell, or one below the end of the strip, gives 0.
        int width = 0;
        for (int y = top; y < top + kLabelCellHeight && y < strip.height(); ++y) {
            for (int x = strip.width() - 1; x >= width; --x) {
                if (strip.Row(y)[x] != kBlackPixel) {
                    width = x + 1;
                    break;
                }
            }
        }
        return width;
    }

    // The enum value is the cell's index in the strip: kBigHits is 8, so its cell starts at row 8
    // * 16 = 128. Reordering the enum without redrawing the strip would show the wrong words.
    void Label(CounterLabel label, int left, int top) {
        CopyLit(pictures_.labels, 0, static_cast<int>(label) * kLabelCellHeight, kLabelCellWidth,
                kLabelCellHeight, picture_, left, top);
    }

    // Centres by the width of the ink, not by the 240-pixel cell, whose text starts at its left
    // edge. A label wider than `width` sticks out on both sides.
    void CentredLabel(CounterLabel label, int left, int width, int top) {
        Label(label, left + (width - LabelWidth(label)) / 2, top);
    }

    // `value` in `places` LED digits ending at `right`; the places above its highest digit show
    // unlit zeros, as the information panel's do, and a value too large for them shows nines.
    // Nothing but unlit zeros when there is no value.
    void Number(std::optional<std::int64_t> value, int places, const PixelBuffer& strip, int right,
                int top) {
        std::int64_t limit = 1;
        for (int i = 0; i < places; ++i) {
            limit *= 10;
        }
        // Negative values are shown as 0. With four places the limit is 10000, so the highest
        // number shown is 9999.
        std::int64_t shown = value ? std::clamp<std::int64_t>(*value, 0, limit - 1) : 0;
        // Works from the lowest digit leftwards. Place 0 is lit whenever there is a value, so a
        // real 0 differs from no value at all. For 305 in four places it draws 5, then a lit 0
        // because 30 is still left, then 3, then an unlit zero, which is cell 10 of the strip.
        for (int place = 0; place < places; ++place) {
            const bool lit = value && (place == 0 || shown > 0);
            const int cell = lit ? static_cast<int>(shown % 10) : 10;
            CopyLit(strip, 0, cell * kInfoDigitHeight, kInfoDigitWidth, kInfoDigitHeight, picture_,
                    right - kInfoDigitWidth - place * kDigitPitch, top);
            shown /= 10;
        }
    }

    const DataCounterPictures& pictures() const { return pictures_; }
    PixelBuffer& picture() { return picture_; }

  private:
    const DataCounterPictures& pictures_;
    PixelBuffer& picture_;
};

// Gives the first row with that date, or nullptr when there is none. The pointer leads into `days`
// and lasts only as long as that container is unchanged.
const DayRow* RowOf(const DayRows& days, const CalendarDate& date) {
    for (const DayRow& row : days) {
        if (row.date == date) {
            return &row;
        }
    }
    return nullptr;
}

CounterLabel TypeLabel(char type) {
    switch (type) {
        case 'A':
            return CounterLabel::kTypeA;
        case 'B':
            return CounterLabel::kTypeB;
        case 'C':
            return CounterLabel::kTypeC;
        case 'D':
            return CounterLabel::kTypeD;
        case 'E':
            return CounterLabel::kTypeE;
        case 'X':
            return CounterLabel::kTypeX;
        default:
            break;
    }
    // kCount stands for "no label". It has no text of its own, so the caller must test for it
    // before drawing.
    return CounterLabel::kCount;
}

const MachineType* TypeOfLetter(char letter) {
    for (const MachineType& type : kMachineTypes) {
        if (type.letter == letter) {
            return &type;
        }
    }
    return nullptr;
}

// The type the counter speaks of: today's, else that of the latest day on file.
char ShownType(const DataCounterFigures& figures) {
    // With no days on file the type is 'E'. Otherwise the last row decides, which is the latest
    // day only while the rows are kept in ascending date order.
    return figures.days.empty() ? 'E' : figures.days.back().type;
}

void DrawDayTable(Board& board, const DataCounterFigures& figures, bool timeShort) {
    const DataCounterPictures& pictures = board.pictures();
    // The index is the number of days back from today. If kShownDays grew without new entries
    // here, the rest would be zero, which is kTitle.
    const CounterLabel dayLabels[kShownDays] = {
        CounterLabel::kToday,      CounterLabel::kDayBefore1, CounterLabel::kDayBefore2,
        CounterLabel::kDayBefore3, CounterLabel::kDayBefore4, CounterLabel::kDayBefore5,
        CounterLabel::kDayBefore6};
    // Painted before the words and digits, which would otherwise be covered. The 6 is the number
    // of entries in `rows` below and has to change with it.
    FillRect(board.picture(), kFirstDayColumn - 2, kDayLabelTop - 4, kDayColumnWidth,
             kFirstRowTop + 6 * kRowPitch - kDayLabelTop + 2, kTodayColumn);

    struct TableRow {
        CounterLabel label;
        const PixelBuffer* strip;
        int places;
        // A pointer to member lets one loop read a different field of DayRow for each table row.
        std::int32_t DayRow::*figure;
    };
    // `timeShort` changes only the word of the second row; the figure is modeHits either way.
    const TableRow rows[] = {
        {CounterLabel::kBigHits, &pictures.digits.fever, 4, &DayRow::bigHits},
        {timeShort ? CounterLabel::kTimeShortHits : CounterLabel::kModeHits, &pictures.digits.fever,
         4, &DayRow::modeHits},
        {CounterLabel::kSpins, &pictures.digits.all, 5, &DayRow::spins},
        {CounterLabel::kStart, &pictures.digits.hamari, 4, &DayRow::spinsSinceLastHit},
        {CounterLabel::kLongestWithoutHit, &pictures.digits.hamari, 4, &DayRow::longestWithoutHit},
        {CounterLabel::kLongestChain, &pictures.digits.fever, 2, &DayRow::longestChain},
    };
    for (std::size_t r = 0; r < std::size(rows); ++r) {
        const int top = kFirstRowTop + static_cast<int>(r) * kRowPitch;
        board.Label(rows[r].label, kMargin, top + (kInfoDigitHeight - kLabelCellHeight) / 2);
    }
    for (int d = 0; d < kShownDays; ++d) {
        const int left = kFirstDayColumn + d * kDayColumnWidth;
        board.CentredLabel(dayLabels[d], left, kDayColumnWidth - 4, kDayLabelTop);
        const DayRow* day = RowOf(figures.days, AddDays(figures.today, -d));
        for (std::size_t r = 0; r < std::size(rows); ++r) {
            const int top = kFirstRowTop + static_cast<int>(r) * kRowPitch;
            // Stays empty when the day has no row, which gives unlit zeros; a day on file with a
            // figure of 0 gives a lit 0.
            std::optional<std::int64_t> value;
            if (day != nullptr) {
                value = day->*rows[r].figure;
            }
            board.Number(value, rows[r].places, *rows[r].strip, left + kDayColumnWidth - 5, top);
        }
    }

    board.Label(CounterLabel::kYesterdaysLastStart, kMargin,
                kLastStartTop + (kInfoDigitHeight - kLabelCellHeight) / 2);
    const DayRow* yesterday = RowOf(figures.days, AddDays(figures.today, -1));
    std::optional<std::int64_t> lastStart;
    if (yesterday != nullptr) {
        lastStart = yesterday->spinsSinceLastHit;
    }
    // The right edge is 116 + 2 * 96 - 5 = 303, the same as that of yesterday's column in the
    // table above.
    board.Number(lastStart, 4, pictures.digits.hamari, kFirstDayColumn + 2 * kDayColumnWidth - 5,
                 kLastStartTop);
}

void DrawTodaysHits(Board& board, const DataCounterFigures& figures, bool timeShort) {
    PixelBuffer& picture = board.picture();
    board.Label(CounterLabel::kTodaysHits, kMargin, kHitsLabelTop);
    // The legend, at the right: a square of each colour and its word.
    const CounterLabel modeWord = timeShort ? CounterLabel::kTimeShortHit : CounterLabel::kModeHit;
    // The legend is laid out from the right edge leftwards, because the words differ in width.
    // `right` is the left edge of what has been placed so far: a word, then a 10-pixel square with
    // a 4-pixel gap, then 12 pixels before the next entry.
    int right = kDataCounterWidth - kMargin;
    for (const auto& [word, colour] :
         {std::pair{modeWord, kModeBar}, std::pair{CounterLabel::kNormalHit, kNormalBar}}) {
        right -= board.LabelWidth(word);
        board.Label(word, right, kHitsLabelTop);
        right -= 14;
        FillRect(picture, right, kHitsLabelTop + 3, 10, 10, colour);
        right -= 12;
    }

    const int bottom = kHitsGraphTop + kHitsGraphHeight;
    std::int32_t highest = 0;
    for (const HitLineFacts& hit : figures.todaysHits) {
        highest = std::max(highest, hit.spinsBefore);
    }
    // The scale: whole hundreds of spins, with a faint line at each.
    const std::int32_t scale = std::max<std::int32_t>(100, (highest + 99) / 100 * 100);
    // Wider steps keep the lines apart on a tall scale. At 1000 there are ten lines, 100 apart; at
    // 1100 the step is 500, so lines stand at 500 and 1000 and none at the top.
    const std::int32_t gridStep = scale <= 1000 ? 100 : scale <= 5000 ? 500 : 1000;
    for (std::int32_t spins = gridStep; spins <= scale; spins += gridStep) {
        // Multiplied in 64 bits so that a large count of spins cannot overflow. On a scale of 300,
        // the line for 100 spins stands 100 * 108 / 300 = 36 pixels above the base.
        const int y = bottom - static_cast<int>(std::int64_t{spins} * kHitsGraphHeight / scale);
        FillRect(picture, kMargin, y, kGraphWidth, 1, kGrid);
    }
    FillRect(picture, kMargin, bottom, kGraphWidth, 1, kPastDayBar);

    const int count = static_cast<int>(figures.todaysHits.size());
    // The base line and grid are already drawn, so a day without hits still shows an empty graph.
    // Going on would divide by zero.
    if (count == 0) {
        return;
    }
    // As wide as there is room for, a pixel between two bars; the newest stay when even one pixel
    // each is too much.
    const int pitch = std::clamp(kGraphWidth / count, 1, 16);
    // At a pitch of 1 or 2 the bars touch, since a gap would take half the bar or all of it.
    const int width = pitch > 2 ? pitch - 1 : pitch;
    // Smaller than `count` only when there are more hits than pixels, as the pitch cannot go below
    // 1. The index below then skips the first entries, which relies on the list running from
    // oldest to newest.
    const int shown = std::min(count, kGraphWidth / pitch);
    for (int i = 0; i < shown; ++i) {
        const HitLineFacts& hit = figures.todaysHits[static_cast<std::size_t>(count - shown + i)];
        // At least one pixel, so that a hit with no spins before it can still be seen.
        const int height =
            std::max(1, static_cast<int>(std::int64_t{hit.spinsBefore} * kHitsGraphHeight / scale));
        FillRect(picture, kMargin + i * pitch, bottom - height, width, height,
                 hit.inMode ? kModeBar : kNormalBar);
    }
}

void DrawThirtyDays(Board& board, const DataCounterFigures& figures) {
    PixelBuffer& picture = board.picture();
    board.Label(CounterLabel::kThirtyDays, kMargin, kDaysLabelTop);
    const int bottom = kDaysGraphTop + kDaysGraphHeight;
    FillRect(picture, kMargin, bottom, kGraphWidth, 1, kPastDayBar);
    // Starts at 1 so that the division below holds when no day has a hit.
    std::int32_t highest = 1;
    for (int d = 0; d < kGraphDays; ++d) {
        if (const DayRow* row = RowOf(figures.days, AddDays(figures.today, -d))) {
            highest = std::max(highest, row->bigHits);
        }
    }
    constexpr int kPitch = kGraphWidth / kGraphDays;
    for (int slot = 0; slot < kGraphDays; ++slot) {
        // Slot 29 is today, at the right, and slot 0 is 29 days earlier.
        const DayRow* row = RowOf(figures.days, AddDays(figures.today, slot - (kGraphDays - 1)));
        if (row == nullptr || row->bigHits == 0) {
            continue;
        }
        const int height =
            std::max(1, static_cast<int>(std::int64_t{row->bigHits} * kDaysGraphHeight / highest));
        FillRect(picture, kMargin + slot * kPitch + 2, bottom - height, kPitch - 4, height,
                 slot == kGraphDays - 1 ? kTodayBar : kPastDayBar);
    }
}

void DrawExpectation(Board& board, const DataCounterFigures& figures) {
    PixelBuffer& picture = board.picture();
    const DayRow* today = RowOf(figures.days, figures.today);
    const MachineType* type = TypeOfLetter(ShownType(figures));
    const std::int64_t hits = today != nullptr ? today->bigHits : 0;
    const std::int64_t spins = today != nullptr ? today->spins : 0;
    const ExpectedHits expected =
        type != nullptr ? ExpectedHitsFor(type->speck, spins) : ExpectedHits{};
    // A count cannot be negative, so the band is cut off at 0: a mean of 3 and a deviation of 2
    // give 0 to 7, not -1 to 7.
    const double low = std::max(0.0, expected.mean - 2 * expected.standardDeviation);
    const double high = expected.mean + 2 * expected.standardDeviation;
    const DataCounterPictures& pictures = board.pictures();

    const int labelTop = kExpectedTop + (kInfoDigitHeight - kLabelCellHeight) / 2;
    // `x` runs along the line from left to right, moved on by each word's ink and each number's
    // four digits. The pitch includes a 3-pixel gap, so a number ending at x + 4 * kDigitPitch - 3
    // starts exactly at x.
    int x = kMargin;
    board.Label(CounterLabel::kTodaysCount, x, labelTop);
    x += board.LabelWidth(CounterLabel::kTodaysCount) + 6;
    board.Number(hits, 4, pictures.digits.fever, x + 4 * kDigitPitch - 3, kExpectedTop);
    x += 4 * kDigitPitch + 24;
    board.Label(CounterLabel::kExpected, x, labelTop);
    x += board.LabelWidth(CounterLabel::kExpected) + 6;
    board.Number(std::llround(expected.mean), 4, pictures.digits.all, x + 4 * kDigitPitch - 3,
                 kExpectedTop);
    x += 4 * kDigitPitch + 24;
    board.Label(CounterLabel::kTwoSigma, x, labelTop);
    x += board.LabelWidth(CounterLabel::kTwoSigma) + 6;
    board.Number(std::llround(low), 4, pictures.digits.hamari, x + 4 * kDigitPitch - 3,
                 kExpectedTop);
    x += 4 * kDigitPitch + 4;
    FillRect(picture, x, kExpectedTop + 10, 8, 2, kPastDayBar);
    x += 12;
    board.Number(std::llround(high), 4, pictures.digits.hamari, x + 4 * kDigitPitch - 3,
                 kExpectedTop);

    // The gauge: 0 at the left; the band, the expected count and today's count on one scale.
    const double scale = std::max({high, static_cast<double>(hits), 1.0}) * 1.15;
    // Maps 0 to the left margin and `scale` to the last pixel of the graph's width. The scale is
    // at least 1.15, so the division is sound with no hits and no spins, and the factor 1.15 keeps
    // the largest value clear of the right end.
    const auto at = [scale](double value) {
        return kMargin + static_cast<int>(std::lround(value / scale * (kGraphWidth - 1)));
    };
    FillRect(picture, kMargin, kGaugeTop + kGaugeHeight / 2, kGraphWidth, 1, kGrid);
    // Without spins there is nothing to compare with, so the band and the expected mark are left
    // out and today's mark takes the inside colour.
    if (spins > 0) {
        FillRect(picture, at(low), kGaugeTop + 4, std::max(1, at(high) - at(low) + 1),
                 kGaugeHeight - 8, kBand);
        FillRect(picture, at(expected.mean), kGaugeTop + 2, 1, kGaugeHeight - 4, kExpectedMark);
    }
    // Compares with the unrounded limits, both included, while the digits above are rounded. With
    // a high limit of 6.6 the digits read 7, but 7 hits count as outside.
    const bool inside = static_cast<double>(hits) >= low && static_cast<double>(hits) <= high;
    // Painted last so that it lies over the band and the expected mark. It is three pixels wide
    // with the count in its middle, so at 0 it starts one pixel left of the margin.
    FillRect(picture, at(static_cast<double>(hits)) - 1, kGaugeTop, 3, kGaugeHeight,
             inside || spins == 0 ? kInsideMark : kOutsideMark);
}

}  // namespace

void ComposeDataCounter(const DataCounterFigures& figures, const DataCounterPictures& pictures,
                        PixelBuffer& picture) {
    picture.Resize(kDataCounterWidth, kDataCounterHeight);
    Board board(pictures, picture);
    const char type = ShownType(figures);
    const MachineType* machine = TypeOfLetter(type);
    // An unknown type letter finds no machine and falls back to the mode words.
    const bool timeShort = machine != nullptr && machine->timeShortSpins > 0;

    board.Label(CounterLabel::kTitle, kMargin, kTitleTop);
    const CounterLabel typeLabel = TypeLabel(type);
    if (typeLabel != CounterLabel::kCount) {
        board.Label(typeLabel, kDataCounterWidth - kMargin - board.LabelWidth(typeLabel),
                    kTitleTop);
    }
    DrawDayTable(board, figures, timeShort);
    DrawTodaysHits(board, figures, timeShort);
    DrawThirtyDays(board, figures);
    DrawExpectation(board, figures);
}

// Repeats each pixel as a scale x scale block, without blending, so the edges stay sharp. A scale
// below 1 counts as 1. At scale 3, target columns 3, 4 and 5 all read source column 1.
PixelBuffer EnlargedPicture(const PixelBuffer& picture, int scale) {
    scale = std::max(scale, 1);
    PixelBuffer large(picture.width() * scale, picture.height() * scale);
    for (int y = 0; y < large.height(); ++y) {
        const Pixel* source = picture.Row(y / scale);
        Pixel* target = large.Row(y);
        for (int x = 0; x < large.width(); ++x) {
            target[x] = source[x / scale];
        }
    }
    return large;
}

}  // namespace kugidama
