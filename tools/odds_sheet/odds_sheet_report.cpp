/*
 * Sets the played counts of each machine spec against its exact figures, judges the differences
 * and writes the result as Markdown or JSON. One table of row definitions drives the figures:
 * SheetRatios() hands out its pairs of tallies, and BuildSpecSheet() expects the played ratio sums
 * back in that same order. A figure is judged by a z value from its batch-means error, the reach
 * kinds by chi-square tests turned into a comparable z. Both writers work from the finished sheets
 * and add up their failures. Apart from the row table, built once on first use, nothing is kept
 * between calls.
 */
#include "tools/odds_sheet/odds_sheet_report.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <limits>
#include <stdexcept>

namespace kugidama {

namespace {

using Q = ExactFraction;
using ExactOf = std::function<std::optional<Q>(const ExactOdds&)>;

// The kind decides how BuildRow() tests a figure: a share can be certain or ruled out, and needs
// enough counts on both sides, while a mean only needs enough denominator units.
enum class RowKind : std::uint8_t {
    kShare,  // the numerator counts a part of what the denominator counts
    kMean,   // the numerator counts something else per denominator unit
};

// One line of the sheet: the played figure is the tally `numerator` over the tally `denominator`,
// and `exact` picks its counterpart from the solved odds. The key names the row in the JSON and
// for FindRow().
struct RowDef {
    std::string key;
    std::string label;
    int numerator;
    int denominator;
    RowKind kind;
    ExactOf exact;  // empty for figures only the played days give
    // Multiplies the played value and its standard error but not the exact figure, so a row that
    // has an exact figure must leave it at 1 or its z would compare different units.
    double scale = 1.0;
};

// The order of the rows is a contract: SheetRatios() exports it and BuildSpecSheet() matches the
// played ratios to it by position alone. The table is built at the first call and never changes
// afterwards, so references to it stay valid.
const std::vector<RowDef>& RowDefs() {
    static const std::vector<RowDef> defs = [] {
        using namespace tally;
        std::vector<RowDef> d;
        const auto share = [&](std::string key, std::string label, int num, int den, ExactOf e) {
            d.push_back(
                {std::move(key), std::move(label), num, den, RowKind::kShare, std::move(e)});
        };
        const auto mean = [&](std::string key, std::string label, int num, int den, ExactOf e,
                              double scale = 1.0) {
            d.push_back(
                {std::move(key), std::move(label), num, den, RowKind::kMean, std::move(e), scale});
        };
        share("hit_probability", "big hits per spin", kHits, kSpins,
              [](const ExactOdds& o) { return o.hitProbability; });
        mean("spins_per_hit", "spins between big hits (mean)", kSpins, kHits,
             [](const ExactOdds& o) { return o.meanSpinsBetweenHits; });
        share("mode_share", "share of spins in the mode", kSpinsOn, kSpins,
              [](const ExactOdds& o) { return o.modeShare; });
        // The two keep figures are optional in ExactOdds. Where no hit is ever drawn in that mode
        // the row has no exact figure, and BuildRow() leaves it untested.
        share("keep_from_off", "hit leaves the mode on, drawn with it off", kKeptFromOff, kHitsOff,
              [](const ExactOdds& o) { return o.keepFromOff; });
        share("keep_from_on", "hit leaves the mode on, drawn in it", kKeptFromOn, kHitsOn,
              [](const ExactOdds& o) { return o.keepFromOn; });
        mean("chain_mean", "big hits per chain (mean)", kChainHits, kChains,
             [](const ExactOdds& o) { return o.meanChainLength; });
        // The chain tallies lie side by side from kChainLength on, so length n sits at offset n -
        // 1, and the last bin, n = 11, takes whatever is longer than 10. The lambda captures n by
        // value because it runs long after the loop has ended.
        for (int n = 1; n <= kChainLengthBins; ++n) {
            const bool last = n == kChainLengthBins;
            share(last ? "chain_over_10" : "chain_" + std::to_string(n),
                  last ? "chain of more than 10" : "chain of " + std::to_string(n),
                  kChainLength + n - 1, kChains,
                  [n](const ExactOdds& o) { return o.chainLength[n - 1]; });
        }
        share("reach_rate_off", "reach rate per spin, mode off", kReachesOff, kSpinsOff,
              [](const ExactOdds& o) { return o.reachRateOff; });
        share("reach_rate_on", "reach rate per spin, in the mode", kReachesOn, kSpinsOn,
              [](const ExactOdds& o) { return o.reachRateOn; });
        share("reach_rate", "reach rate per spin, overall", kReaches, kSpins,
              [](const ExactOdds& o) { return o.reachRate; });
        // Kind k is the k-th tally from kReachKind and the k-th entry of the exact array; both
        // have to keep the same order.
        for (int k = 0; k < kReachKindCount; ++k) {
            share("reach_kind_" + std::to_string(k),
                  "ReachKind " + std::to_string(k) + " of reaches", kReachKind + k, kReaches,
                  [k](const ExactOdds& o) { return o.kindAmongReaches[k]; });
        }
        for (int k = 0; k < kReachKindCount; ++k) {
            share("hit_kind_" + std::to_string(k), "ReachKind " + std::to_string(k) + " of hits",
                  kHitKind + k, kHits, [k](const ExactOdds& o) { return o.kindAmongHits[k]; });
        }
        // The empty function marks a figure the rules say nothing about: it is shown but not
        // tested. Ticks are divided by the count of timed spins, which is a tally of its own
        // beside kSpinsOff and kSpinsOn.
        mean("ticks_per_spin_off", "ticks per spin, mode off", kTicksOff, kTimedSpinsOff, {});
        mean("ticks_per_spin_on", "ticks per spin, in the mode", kTicksOn, kTimedSpinsOn, {});
        // Hits per tick, scaled to an hour. At 50 ticks/s an hour has 180000 ticks, so one hit in
        // 20000 ticks reads as 9 per hour.
        mean("hits_per_hour", "big hits per hour (50 ticks/s)", kHits, kDayTicks, {},
             kTicksPerHour);
        return d;
    }();
    return defs;
}

// Batch-means standard error of the ratio sumY / sumX: the spread of each batch's Y - R X,
// worked out exactly from the integer sums and only then turned into a double.
std::optional<double> RatioStandardError(const RatioSums& s) {
    // One batch has no spread to measure, and without any denominator there is no ratio.
    if (s.batches < 2 || s.sumX == 0) {
        return std::nullopt;
    }
    const Q x(s.sumX);
    const Q y(s.sumY);
    // sum (Y - R X)^2 * sumX^2 = sumYY sumX^2 - 2 sumY sumX sumXY + sumY^2 sumXX
    const Q spread = Q(s.sumYY) * x * x - Q(2) * y * x * Q(s.sumXY) + y * y * Q(s.sumXX);
    // The deviations Y - R X add up to zero over the batches, so the variance of the ratio is n /
    // (n - 1) times their sum of squares, over sumX^2. `spread` already carries one factor sumX^2,
    // hence the fourth power. Two batches with X = 10, 10 and Y = 1, 3 give R = 0.2, deviations -1
    // and 1, spread 4000 - 6400 + 3200 = 800, variance 800 * 2 / 20^4 = 0.01 and an error of 0.1.
    // Large terms cancel here, which is why the sums stay exact up to this point.
    const Q n(s.batches);
    const Q variance = spread * n / ((n - Q(1)) * x * x * x * x);
    return std::sqrt(std::max(0.0, variance.convert_to<double>()));
}

// Fills a row step by step and returns as soon as nothing more can be said. The early returns
// leave the row untested, with a note where the reason needs telling; the exact figure is set
// first, so it is shown even when nothing was played.
SheetRow BuildRow(const RowDef& def, const ExactOdds& exact, const RatioSums& sums) {
    SheetRow row;
    row.key = def.key;
    row.label = def.label;
    if (def.exact) {
        row.exact = def.exact(exact);
    }
    if (sums.sumX == 0) {
        row.note = "nothing counted";
        return row;
    }
    row.played = static_cast<double>(sums.sumY) / static_cast<double>(sums.sumX) * def.scale;
    if (const std::optional<double> se = RatioStandardError(sums)) {
        row.standardError = *se * def.scale;
    }
    // A figure without an exact counterpart ends here, with its value and error but no note and no
    // z.
    if (!row.exact) {
        return row;
    }
    const Q& e = *row.exact;
    // This has to come before the count check below: a certain event has no spread, so its error
    // would be 0 and no z could be formed. The integer sums are compared directly, and a single
    // exception fails the row however few spins were played.
    if (def.kind == RowKind::kShare && (e.is_zero() || e == Q(1))) {
        // Certain events: one counter-example is a failure, whatever its error bar.
        const bool agrees = e.is_zero() ? sums.sumY == 0 : sums.sumY == sums.sumX;
        row.tested = true;
        row.failed = !agrees;
        row.note = agrees ? (e.is_zero() ? "ruled out, never played" : "certain, always played")
                          : (e.is_zero() ? "ruled out, yet played" : "certain, yet not always");
        if (!agrees) {
            // An infinite z marks a contradiction rather than an unlikely result; ZText() leaves
            // it out and the JSON writes it as null.
            row.z = std::numeric_limits<double>::infinity();
        }
        return row;
    }
    // The z test treats the played ratio as roughly normal, which needs at least 5 expected cases
    // on either side. A share of 1/300 over 1200 spins expects only 4 and is not judged. The exact
    // share is used here, not the played one, so that a lucky or unlucky run cannot decide whether
    // it gets tested.
    const double expected = e.convert_to<double>() * static_cast<double>(sums.sumX);
    const bool enough = def.kind == RowKind::kShare
                            ? expected >= 5.0 && static_cast<double>(sums.sumX) - expected >= 5.0
                            : sums.sumX >= 5;
    // The error is absent with fewer than two batches and zero when the batches agree exactly;
    // dividing by it would be meaningless in both cases.
    if (!enough || !row.standardError || *row.standardError <= 0.0) {
        row.note = "too few to test";
        return row;
    }
    row.tested = true;
    row.z = (*row.played - e.convert_to<double>()) / *row.standardError;
    // Two-sided: too many fails just like too few.
    row.failed = std::fabs(*row.z) > kFailingZ;
    return row;
}

// One column of the reach-action draw, as shares of the kinds that can be played from it: in the
// mode, a missed reach of the weakest kinds is played as a plain spin.
std::vector<double> ColumnShares(ReachColumn column, bool missedInMode) {
    // A kind that turns into a plain spin is left out of the total as well as of the shares, so
    // the remaining shares still add up to 1. With percentages 50, 30 and 20, the first being
    // played plain, the total is 50 and the shares are 0, 0.6 and 0.4.
    const auto played = [missedInMode](const ReachKindRow& row) {
        return !(missedInMode && row.plainWhenMissedInMode);
    };
    std::vector<double> shares(kReachKindCount, 0.0);
    double total = 0.0;
    for (const ReachKindRow& row : kReachKinds) {
        total += played(row) ? row.PercentIn(column) : 0.0;
    }
    // The position in kReachKinds is the kind's number: BuildKindTest() pairs shares[k] with the
    // k-th tally of a column.
    for (int k = 0; k < kReachKindCount; ++k) {
        const ReachKindRow& row = kReachKinds[k];
        shares[k] = played(row) ? row.PercentIn(column) / total : 0.0;
    }
    return shares;
}

// Pearson's chi-square, column by column: within one column (say, hits drawn with the mode off)
// the kinds are independent draws whatever the mode did before, so the columns' statistics add.
KindTest BuildKindTest(std::string key, std::string label, const Tallies& totals,
                       const std::vector<std::pair<int, std::vector<double>>>& columns) {
    // Each column is the index of its first kind tally together with the shares expected in it.
    // The flags gather over all columns and are weighed only at the end, since one impossible kind
    // must fail the test even when other cells are too thin to judge.
    KindTest test;
    test.key = std::move(key);
    test.label = std::move(label);
    bool impossible = false;
    bool sparse = false;
    for (const auto& [first, shares] : columns) {
        std::int64_t n = 0;
        for (int k = 0; k < kReachKindCount; ++k) {
            n += totals[static_cast<std::size_t>(first + k)];
        }
        // A column nobody drew from, such as hits in a mode that never came, adds neither to the
        // statistic nor to the degrees of freedom.
        if (n == 0) {
            continue;
        }
        int cells = 0;
        for (int k = 0; k < kReachKindCount; ++k) {
            const auto observed = static_cast<double>(totals[static_cast<std::size_t>(first + k)]);
            const double expected = static_cast<double>(n) * shares[k];
            // A ruled-out kind would divide by an expected count of zero. It is no cell of the
            // statistic; it only raises the flag if it was played after all.
            if (shares[k] == 0.0) {
                impossible = impossible || observed > 0;
                continue;
            }
            // One cell with fewer than 5 expected draws makes the chi-square distribution a poor
            // approximation, so it holds back the verdict of the whole test.
            sparse = sparse || expected < 5.0;
            test.chiSquare += (observed - expected) * (observed - expected) / expected;
            ++cells;
        }
        // The expected counts of a column are scaled to its own total, which costs one degree.
        // Columns with 5 and 4 possible kinds give 4 + 3 = 7.
        test.degreesOfFreedom += cells - 1;
    }
    // Comes before the checks for empty and thin data, as a kind that cannot occur needs no
    // statistics to be wrong.
    if (impossible) {
        test.tested = true;
        test.failed = true;
        test.note = "a kind the rules rule out was played";
        test.z = std::numeric_limits<double>::infinity();
        test.pValue = 0.0;
        return test;
    }
    // Nothing was drawn, or the columns drawn from allow a single kind each; either way there is
    // nothing to compare, and the division by k below would fail.
    if (test.degreesOfFreedom < 1) {
        test.note = "nothing counted";
        return test;
    }
    const double k = test.degreesOfFreedom;
    test.pValue = ChiSquareUpperTail(test.chiSquare, test.degreesOfFreedom);
    // The Wilson-Hilferty approximation: the cube root of chi-square over k is nearly normal with
    // mean 1 - 2/(9k) and variance 2/(9k). This puts the test on the same scale as the rows' z. A
    // chi-square of 4 with 4 degrees gives (1 - 0.944) / 0.236, about 0.24.
    test.z = (std::cbrt(test.chiSquare / k) - (1.0 - 2.0 / (9.0 * k))) / std::sqrt(2.0 / (9.0 * k));
    // The statistic, p and z are filled in by now, so the sheet still shows them for a test that
    // is not judged.
    if (sparse) {
        test.note = "too few to test";
        return test;
    }
    test.tested = true;
    // One-sided, unlike the rows: only a large chi-square speaks against the rules, while a very
    // close fit merely gives a negative z.
    test.failed = test.z > kFailingZ;
    return test;
}

// Regularised lower incomplete gamma P(a, x) by its series, upper Q(a, x) by Lentz's continued
// fraction, each where it converges quickly.
double UpperIncompleteGamma(double a, double x) {
    // The whole distribution lies above zero. Returning here also keeps log(x) away from zero and
    // negative values.
    if (x <= 0.0) {
        return 1.0;
    }
    // The common factor x^a e^-x / Gamma(a), kept as a logarithm because its parts can overflow
    // for large arguments even where the product is moderate.
    const double logPrefix = a * std::log(x) - x - std::lgamma(a);
    if (x < a + 1.0) {
        // Each term is the one before times x / (a + n), starting from 1/a. For a = 1, x = 1 the
        // sum is e - 1 = 1.718; times e^-1 that is P = 0.632, leaving 0.368 for the upper tail.
        double term = 1.0 / a;
        double sum = term;
        for (int n = 1; n < 1000 && std::fabs(term) > std::fabs(sum) * 1e-16; ++n) {
            term *= x / (a + n);
            sum += term;
        }
        // Rounding can push the difference slightly below zero, which is no probability.
        return std::max(0.0, 1.0 - sum * std::exp(logPrefix));
    }
    // Stands in for a denominator that comes out as zero, so the recurrence can go on dividing.
    constexpr double kTiny = 1e-300;
    // This branch yields the upper tail itself rather than 1 - P, so a very small p keeps its
    // leading digits. For a = 1 the first factor is already 1, h stays 1/x, and the result is
    // e^-x.
    double b = x + 1.0 - a;
    double c = 1.0 / kTiny;
    double d = 1.0 / b;
    double h = d;
    for (int i = 1; i < 1000; ++i) {
        const double an = -i * (i - a);
        b += 2.0;
        d = an * d + b;
        d = std::fabs(d) < kTiny ? kTiny : d;
        c = b + an / c;
        c = std::fabs(c) < kTiny ? kTiny : c;
        d = 1.0 / d;
        const double step = d * c;
        h *= step;
        if (std::fabs(step - 1.0) < 1e-16) {
            break;
        }
    }
    return std::exp(logPrefix) * h;
}

// ---- text ----

std::string Format(const char* format, double value) {
    // `format` must hold exactly one conversion for a double. Longer output would be cut off at
    // the buffer's end, not overrun it.
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, format, value);
    return buffer;
}

std::string PlayedText(const std::optional<double>& v) {
    return v ? Format("%.6g", *v) : "—";
}

// Three cases, in this order: untested rows show their note, or nothing for played-only figures;
// failed rows show z only if it is finite; a passed row without z is a certain event that held, so
// its note takes the place of the number.
std::string ZText(const SheetRow& row) {
    if (!row.tested) {
        return row.note.empty() ? "" : "(" + row.note + ")";
    }
    if (row.failed) {
        return (row.z && std::isfinite(*row.z) ? Format("%+.2f", *row.z) + " " : std::string()) +
               "**FAIL**" + (row.note.empty() ? "" : " (" + row.note + ")");
    }
    return row.z ? Format("%+.2f", *row.z) : "(" + row.note + ")";
}

// Display width of UTF-8 text, counting each code point as one column.
std::size_t Columns(const std::string& s) {
    std::size_t n = 0;
    for (const unsigned char c : s) {
        // Continuation bytes have the form 10xxxxxx and are skipped. The dash for a missing value
        // is three bytes but one column; counted by bytes, its cell would be padded two spaces
        // short.
        n += (c & 0xC0u) != 0x80u ? 1 : 0;
    }
    return n;
}

// A Markdown table whose columns line up in a terminal too.
std::string Table(const std::vector<std::string>& head,
                  const std::vector<std::vector<std::string>>& rows, const std::string& align) {
    // Every row needs as many cells as the head, and `align` one letter per column, since both are
    // indexed by the head's columns. Cells go in verbatim, so a '|' inside one would split it.
    std::vector<std::size_t> width(head.size(), 3);
    for (std::size_t c = 0; c < head.size(); ++c) {
        width[c] = std::max(width[c], Columns(head[c]));
        for (const auto& row : rows) {
            width[c] = std::max(width[c], Columns(row[c]));
        }
    }
    const auto line = [&](const std::vector<std::string>& cells) {
        std::string out = "|";
        for (std::size_t c = 0; c < cells.size(); ++c) {
            const std::string pad(width[c] - Columns(cells[c]), ' ');
            out += " " + (align[c] == 'r' ? pad + cells[c] : cells[c] + pad) + " |";
        }
        return out + "\n";
    };
    std::string out = line(head) + "|";
    for (std::size_t c = 0; c < head.size(); ++c) {
        // The dashes and the colon together fill width + 2 characters, as wide as a cell with its
        // space on either side. The side of the colon is what tells Markdown the alignment.
        out += align[c] == 'r' ? std::string(width[c] + 1, '-') + ":|"
                               : ":" + std::string(width[c] + 1, '-') + "|";
    }
    out += "\n";
    for (const auto& row : rows) {
        out += line(row);
    }
    return out;
}

std::string OddsText(std::uint32_t odds) {
    // Odds of 0 stand for certainty and would otherwise read "1/0".
    return odds == 0 ? "every spin" : "1/" + std::to_string(odds);
}

// Puts the rules into one sentence for both writers, naming only what sets the type apart: the
// odds in the mode appear only if they differ, the spin limit only if there is one.
std::string RulesText(const LotteryRules& r) {
    std::string text = "big hit " + OddsText(r.oddsModeOff);
    if (r.oddsModeOn != r.oddsModeOff) {
        text += ", " + OddsText(r.oddsModeOn) + " in the mode";
    }
    text += "; reach " + OddsText(r.reachDraw) + "; " + std::to_string(r.modeSymbols) +
            " of 12 symbols switch the mode on";
    switch (r.extra) {
        case LotteryRules::Extra::kContinuationCredit:
            text += "; the hit after a mode symbol keeps the mode";
            break;
        case LotteryRules::Extra::kLimiter:
            text += "; limiter after " + std::to_string(r.limiterMaxChain) + " kept hits";
            break;
        case LotteryRules::Extra::kNone:
            break;
    }
    if (r.modeSpinLimit > 0) {
        text += "; time-short mode of " + std::to_string(r.modeSpinLimit) + " spins";
    }
    return text;
}

// Returns null for an unknown key, and the cell helpers turn that into a dash. A key renamed in
// RowDefs() but not in SheetMarkdown() therefore shows up as an empty column, not as an error. The
// pointer is good only as long as sheet.rows is left alone.
const SheetRow* FindRow(const SpecSheet& sheet, const std::string& key) {
    for (const SheetRow& row : sheet.rows) {
        if (row.key == key) {
            return &row;
        }
    }
    return nullptr;
}

// Shows a dash both for a missing row and for a row whose exact figure is absent.
std::string ExactCell(const SpecSheet& sheet, const std::string& key, int digits) {
    const SheetRow* row = FindRow(sheet, key);
    return row && row->exact ? SignificantDigits(*row->exact, digits) : "—";
}

std::string PlayedCell(const SpecSheet& sheet, const std::string& key, const char* format) {
    const SheetRow* row = FindRow(sheet, key);
    return row && row->played ? Format(format, *row->played) : "—";
}

// ---- JSON ----

std::string JsonString(const std::string& s) {
    std::string out = "\"";
    for (const char c : s) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (static_cast<unsigned char>(c) < 0x20) {
            char buffer[8];
            std::snprintf(buffer, sizeof buffer, "\\u%04x", c);
            out += buffer;
        } else {
            out += c;
        }
    }
    return out + "\"";
}

std::string JsonNumber(const std::optional<double>& v) {
    if (!v || !std::isfinite(*v)) {
        return "null";  // JSON has no infinity; "failed" tells what an infinite z meant
    }
    // 17 significant digits are enough to read back the very same double.
    return Format("%.17g", *v);
}

}  // namespace

// Counts figures and kind tests alike. A failed entry is a tested one too, so this never exceeds
// the tested count that SheetMarkdown() reports.
int SpecSheet::Failures() const {
    int failures = 0;
    for (const SheetRow& row : rows) {
        failures += row.failed ? 1 : 0;
    }
    for (const KindTest& test : kindTests) {
        failures += test.failed ? 1 : 0;
    }
    return failures;
}

// Pairs of numerator and denominator, in row order. The played sums must be gathered for exactly
// these pairs in this order, or BuildSpecSheet() would set them against the wrong figures.
std::vector<std::pair<int, int>> SheetRatios() {
    std::vector<std::pair<int, int>> ratios;
    for (const RowDef& def : RowDefs()) {
        ratios.emplace_back(def.numerator, def.denominator);
    }
    return ratios;
}

// Copies both inputs into the sheet, so the writers and the plot need nothing else.
SpecSheet BuildSpecSheet(const ExactOdds& exact, const PlayedSpec& played) {
    SpecSheet sheet;
    sheet.rules = played.rules;
    sheet.exact = exact;
    sheet.played = played;
    const std::vector<RowDef>& defs = RowDefs();
    for (std::size_t i = 0; i < defs.size(); ++i) {
        sheet.rows.push_back(BuildRow(defs[i], exact, played.ratios.at(i)));
    }
    // Hits and misses are tested apart, each with one column per mode, because their kinds are
    // drawn with different percentages. Only the missed reaches in the mode pass true: a weak kind
    // is played as a plain spin when it misses, not when it hits.
    sheet.kindTests.push_back(
        BuildKindTest("hit_kinds", "reach kinds of big hits", played.totals,
                      {{tally::kHitOffKind, ColumnShares(ReachColumn::kHitModeOff, false)},
                       {tally::kHitOnKind, ColumnShares(ReachColumn::kHitModeOn, false)}}));
    sheet.kindTests.push_back(
        BuildKindTest("miss_kinds", "reach kinds of missed reaches", played.totals,
                      {{tally::kMissOffKind, ColumnShares(ReachColumn::kMiss, false)},
                       {tally::kMissOnKind, ColumnShares(ReachColumn::kMiss, true)}}));
    return sheet;
}

// Works in whole numbers throughout, so the printed digits are correct however long the fraction
// is. It finds a power k that makes |q| * 10^k a whole number of the wanted length, then puts the
// decimal point back k places from the right.
std::string SignificantDigits(const ExactFraction& q, int digits) {
    if (digits < 1) {
        throw std::invalid_argument("at least one significant digit");
    }
    // Zero has no first significant digit; the search below would raise k forever.
    if (q.is_zero()) {
        return "0";
    }
    using boost::multiprecision::cpp_int;
    const cpp_int num = abs(numerator(q));
    const cpp_int den = denominator(q);
    const auto powerOfTen = [](long exponent) -> cpp_int {
        return pow(cpp_int(10), static_cast<unsigned>(exponent));
    };
    // Find k so that |q| * 10^k lies in [10^(digits-1), 10^digits), then round that to a whole
    // number: floor((2 |q| 10^k + 1) / 2).
    const cpp_int low = powerOfTen(digits - 1);
    const cpp_int high = powerOfTen(digits);
    const auto decimalLength = [](const cpp_int& v) { return static_cast<long>(v.str().size()); };
    // A first guess from the lengths of the two numbers. For 1/300 to 4 digits it is 4 - (1 - 3) =
    // 6, and 10^6 / 300 rounds to 3333, which has the right length at once.
    long k = digits - (decimalLength(num) - decimalLength(den));
    // Rounds to the nearest whole number, halves upward. A negative exponent goes into the
    // denominator, since powerOfTen() takes only exponents of zero and up. The stated return type
    // makes the result a number of its own before the locals it is computed from are gone.
    const auto scaledRounded = [&](long exponent) -> cpp_int {
        cpp_int n = num * 2;
        cpp_int d = den;
        if (exponent >= 0) {
            n *= powerOfTen(exponent);
        } else {
            d *= powerOfTen(-exponent);
        }
        return (n + d) / (d * 2);
    };
    cpp_int rounded = scaledRounded(k);
    // The digit-length estimate is off by at most one either way; rounding up may also carry
    // into one more digit.
    while (rounded >= high) {
        // 0.99996 to 4 digits first gives k = 4 and 9999.6, which rounds up to 10000, one digit
        // too many. With k = 3 it is 1000, printed as 1.000.
        --k;
        rounded = scaledRounded(k);
    }
    while (rounded < low) {
        ++k;
        rounded = scaledRounded(k);
        if (rounded >= high) {  // 9.99..95 rounds up to 10.00..0: one digit fewer after the point
            --k;
            rounded = scaledRounded(k);
            break;
        }
    }
    const std::string figures = rounded.str();
    std::string text;
    // The point goes behind the figures, inside them or in front. 123456 to 3 digits ends with k =
    // -3 and figures 123, printed as 123000; 1/300 has k = 6 and four figures, so two zeros come
    // first: 0.003333.
    if (k <= 0) {
        text = figures + std::string(static_cast<std::size_t>(-k), '0');
    } else if (static_cast<std::size_t>(k) < figures.size()) {
        text = figures.substr(0, figures.size() - static_cast<std::size_t>(k)) + "." +
               figures.substr(figures.size() - static_cast<std::size_t>(k));
    } else {
        text = "0." + std::string(static_cast<std::size_t>(k) - figures.size(), '0') + figures;
    }
    // The search ran on the absolute value, so the sign is put back here.
    return q < 0 ? "-" + text : text;
}

std::string FractionCell(const ExactFraction& q) {
    const std::string fraction = q.str();
    // Keeps the table column narrow: a fraction with hundreds of digits is replaced by the digit
    // counts of its two parts. SheetJson() writes such fractions in full.
    if (fraction.size() <= 24) {
        return fraction;
    }
    const boost::multiprecision::cpp_int num = abs(numerator(q));
    return "(" + std::to_string(num.str().size()) + "/" +
           std::to_string(denominator(q).str().size()) + "-digit fraction)";
}

double ChiSquareUpperTail(double x, int dof) {
    // A chi-square with dof degrees is a gamma variable of shape dof/2 and scale 2, hence both
    // halves. For x = 2 and dof = 2 this is e^-1, about 0.368.
    return UpperIncompleteGamma(dof / 2.0, x / 2.0);
}

// Writes one table comparing the specs, then a section per spec with its figures and kind tests,
// and last the verdict over all of them.
std::string SheetMarkdown(const std::vector<SpecSheet>& sheets, const SheetRun& run) {
    std::string out = "## Overview\n\n";
    out += std::to_string(run.days) + (run.days == 1 ? " day" : " days") + " of " +
           std::to_string(run.ticksPerDay) + " ticks played per machine spec, seed " +
           std::to_string(run.seed) + ". Exact figures from the rules; played figures from the " +
           "engine.\n\n";
    std::vector<std::vector<std::string>> overview;
    for (const SpecSheet& s : sheets) {
        // The cells follow the order of the headings below and are looked up by the keys set in
        // RowDefs().
        overview.push_back(
            {s.rules.name, OddsText(s.rules.oddsModeOff), OddsText(s.rules.oddsModeOn),
             ExactCell(s, "spins_per_hit", 5), ExactCell(s, "mode_share", 4),
             ExactCell(s, "keep_from_off", 4), ExactCell(s, "keep_from_on", 4),
             ExactCell(s, "chain_mean", 4), ExactCell(s, "reach_rate", 4),
             PlayedCell(s, "ticks_per_spin_off", "%.1f"),
             PlayedCell(s, "ticks_per_spin_on", "%.1f"), PlayedCell(s, "hits_per_hour", "%.2f")});
    }
    out += Table({"type", "hit odds", "in the mode", "spins per hit", "mode share",
                  "keeps mode (off)", "keeps mode (on)", "hits per chain", "reach rate",
                  "ticks/spin off", "ticks/spin on", "hits per hour"},
                 overview, "lllrrrrrrrrr");

    // Gathered over all specs while their sections are written, so the verdict can only be
    // composed after the loop.
    int failures = 0;
    int tested = 0;
    for (const SpecSheet& s : sheets) {
        out += "\n## Type " + s.rules.name + " (speck " + std::to_string(s.rules.speck) + ")\n\n" +
               RulesText(s.rules) + ".\n\n";
        std::vector<std::vector<std::string>> rows;
        for (const SheetRow& row : s.rows) {
            // A row without an exact figure gets blank cells here, while a missing played value
            // gets a dash.
            rows.push_back({row.label, row.exact ? FractionCell(*row.exact) : "",
                            row.exact ? SignificantDigits(*row.exact, 10) : "",
                            PlayedText(row.played), PlayedText(row.standardError), ZText(row)});
            tested += row.tested ? 1 : 0;
        }
        out += Table({"figure", "exact", "to 10 digits", "played", "s.e.", "z"}, rows, "lllrrl");
        out += "\n";
        for (const KindTest& test : s.kindTests) {
            out += "- " + test.label + ": chi-square " + Format("%.2f", test.chiSquare) + " with " +
                   std::to_string(test.degreesOfFreedom) +
                   " degrees of freedom, p = " + Format("%.3g", test.pValue) +
                   (std::isfinite(test.z) ? " (z " + Format("%+.2f", test.z) + ")" : "") +
                   (test.failed ? " **FAIL**" : "") +
                   (test.note.empty() ? "" : " (" + test.note + ")") + "\n";
            tested += test.tested ? 1 : 0;
        }
        if (s.played.unfinishedChains > 0) {
            out += "- " + std::to_string(s.played.unfinishedChains) +
                   " chains were still running a day after their own day ended and are left out\n";
        }
        failures += s.Failures();
    }
    out += "\n";
    if (failures == 0) {
        // The bound of 4 is spelled out in both sentences, while the tests use kFailingZ, so a
        // change of that constant has to be carried over here.
        out +=
            "All " + std::to_string(tested) + " tested figures agree with the rules (|z| <= 4).\n";
    } else {
        out += "**FAIL**: " + std::to_string(failures) + " of " + std::to_string(tested) +
               " tested figures disagree with the rules (|z| > 4).\n";
    }
    return out;
}

// Builds the text by hand: each list puts the comma before its elements except the first, so an
// empty list comes out as []. It carries the same figures as the Markdown, but with full fractions
// and full double precision.
std::string SheetJson(const std::vector<SpecSheet>& sheets, const SheetRun& run) {
    std::string out = "{\n  \"days\": " + std::to_string(run.days) +
                      ",\n  \"seed\": " + std::to_string(run.seed) +
                      ",\n  \"ticks_per_day\": " + std::to_string(run.ticksPerDay) +
                      ",\n  \"specs\": [";
    int failures = 0;
    for (std::size_t i = 0; i < sheets.size(); ++i) {
        const SpecSheet& s = sheets[i];
        failures += s.Failures();
        out += std::string(i == 0 ? "" : ",") +
               "\n    {\n      \"speck\": " + std::to_string(s.rules.speck) +
               ",\n      \"type\": " + JsonString(s.rules.name) +
               ",\n      \"rules\": " + JsonString(RulesText(s.rules)) + ",\n      \"figures\": [";
        for (std::size_t r = 0; r < s.rows.size(); ++r) {
            const SheetRow& row = s.rows[r];
            // The exact figure comes three times: as a fraction and as 10 digits, both in strings
            // because a JSON reader would squeeze a number into a double, and as a plain number
            // for programs that are content with that.
            out += std::string(r == 0 ? "" : ",") + "\n        {\"key\": " + JsonString(row.key) +
                   ", \"label\": " + JsonString(row.label) +
                   ", \"exact\": " + (row.exact ? JsonString(row.exact->str()) : "null") +
                   ", \"exact_decimal\": " +
                   (row.exact ? JsonString(SignificantDigits(*row.exact, 10)) : "null") +
                   ", \"exact_value\": " +
                   JsonNumber(row.exact ? std::optional(row.exact->convert_to<double>())
                                        : std::nullopt) +
                   ", \"played\": " + JsonNumber(row.played) +
                   ", \"standard_error\": " + JsonNumber(row.standardError) +
                   ", \"z\": " + JsonNumber(row.z) +
                   ", \"tested\": " + (row.tested ? "true" : "false") +
                   ", \"failed\": " + (row.failed ? "true" : "false") +
                   ", \"note\": " + JsonString(row.note) + "}";
        }
        out += "\n      ],\n      \"reach_kind_tests\": [";
        for (std::size_t t = 0; t < s.kindTests.size(); ++t) {
            const KindTest& k = s.kindTests[t];
            out += std::string(t == 0 ? "" : ",") + "\n        {\"key\": " + JsonString(k.key) +
                   ", \"label\": " + JsonString(k.label) +
                   ", \"chi_square\": " + JsonNumber(k.chiSquare) +
                   ", \"degrees_of_freedom\": " + std::to_string(k.degreesOfFreedom) +
                   ", \"p\": " + JsonNumber(k.pValue) + ", \"z\": " + JsonNumber(k.z) +
                   ", \"tested\": " + (k.tested ? "true" : "false") +
                   ", \"failed\": " + (k.failed ? "true" : "false") +
                   ", \"note\": " + JsonString(k.note) + "}";
        }
        out += "\n      ],\n      \"unfinished_chains\": " +
               std::to_string(s.played.unfinishedChains) + ",\n      \"first_day\": [";
        // Pairs of [spins, hits], the same points from which the plot draws its step line.
        for (std::size_t p = 0; p < s.played.firstDay.size(); ++p) {
            out += std::string(p == 0 ? "" : ", ") + "[" +
                   std::to_string(s.played.firstDay[p].spins) + ", " +
                   std::to_string(s.played.firstDay[p].hits) + "]";
        }
        out += "]\n    }";
    }
    // The total over all specs, so a script can tell the outcome without going through the
    // figures.
    out += "\n  ],\n  \"failures\": " + std::to_string(failures) + "\n}\n";
    return out;
}

}  // namespace kugidama
