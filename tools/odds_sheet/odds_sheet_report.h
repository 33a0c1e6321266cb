// The odds sheet of each machine spec: every exact figure beside what the engine played, with a
// batch-means standard error and z, the chi-square tests of the reach kinds, and the time figures;
// written as Markdown tables for people and as JSON for programs.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "tools/odds_sheet/exact_odds.h"
#include "tools/odds_sheet/played_days.h"

namespace kugidama {

// |z| above this counts as the engine disagreeing with the rules.
inline constexpr double kFailingZ = 4.0;
// Ticks per hour at 50 ticks a second.
inline constexpr double kTicksPerHour = 60.0 * 60.0 * 50.0;

struct SheetRow {
    std::string key;                     // JSON name
    std::string label;                   // what a person reads
    std::optional<ExactFraction> exact;  // nothing for figures the rules leave open (time)
    std::optional<double> played;        // nothing when nothing was counted
    std::optional<double> standardError;
    std::optional<double> z;
    bool tested = false;  // enough counts for z to mean something
    bool failed = false;
    std::string note;  // why a row was not tested, or what failed
};

struct KindTest {
    std::string key;
    std::string label;
    double chiSquare = 0.0;
    int degreesOfFreedom = 0;
    double pValue = 1.0;
    double z = 0.0;  // Wilson-Hilferty normal equivalent of the chi-square
    bool tested = false;
    bool failed = false;
    std::string note;
};

struct SpecSheet {
    LotteryRules rules;
    std::vector<SheetRow> rows;  // exact figures, then the time figures
    std::vector<KindTest> kindTests;
    ExactOdds exact;
    PlayedSpec played;

    int Failures() const;
};

// The numerator and denominator tallies of every row, in row order, for PlayRequest::ratios.
std::vector<std::pair<int, int>> SheetRatios();

SpecSheet BuildSpecSheet(const ExactOdds& exact, const PlayedSpec& played);

struct SheetRun {
    int days = 0;
    std::uint32_t seed = 0;
    std::int64_t ticksPerDay = kTicksPerDay;
};

// Markdown: an overview of all specs, then one section per spec.
std::string SheetMarkdown(const std::vector<SpecSheet>& sheets, const SheetRun& run);
std::string SheetJson(const std::vector<SpecSheet>& sheets, const SheetRun& run);

// An exact figure rounded half away from zero to `digits` significant digits, in plain positional
// notation: 9/1604 -> "0.005610972569", 1604/9 -> "178.2222222". Throws std::invalid_argument for
// fewer than one digit.
std::string SignificantDigits(const ExactFraction& q, int digits);
// An exact figure's cell in a machine type's table: the fraction when it is short ("9/1604"), else
// the digit counts of its numerator and denominator ("(460/461-digit fraction)").
std::string FractionCell(const ExactFraction& q);

// Upper tail of the chi-square distribution: P(X >= x) with `dof` degrees of freedom.
double ChiSquareUpperTail(double x, int dof);

}  // namespace kugidama
