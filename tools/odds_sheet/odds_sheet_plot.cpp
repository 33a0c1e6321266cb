/*
 * Draws the sheets as one SVG text by appending elements to a string: a heading with a legend,
 * then one row per spec with two panels side by side. SheetSvg() works out the top of each row and
 * hands it to both panel functions, which turn their figures into picture coordinates and return
 * finished markup. SVG's y grows downward, so both panels measure heights up from the axis at y0.
 * Calls share nothing but the layout constants.
 */
#include "tools/odds_sheet/odds_sheet_plot.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace kugidama {

namespace {

// In SVG user units. A row takes 18 above the panel for the type name, 160 for the panel and 32
// below it for tick labels and caption: 210 of the 230. The 70 units left of each panel hold its
// y-axis labels.
constexpr double kWidth = 960;
constexpr double kRowHeight = 230;
constexpr double kTop = 56;
constexpr double kPanelWidth = 400;
constexpr double kPanelHeight = 160;
constexpr double kLeftPanelX = 70;
constexpr double kRightPanelX = 540;

std::string Num(double v) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.1f", v);
    return buffer;
}

// The strings go into the markup verbatim, so `text` must not hold '<' or '&'; the '>' of ">10" is
// legal there. `extra` has to start with a space, since it follows the closing quote of the
// anchor.
std::string Text(double x, double y, const std::string& text, const char* anchor = "start",
                 const char* extra = "") {
    return "<text x=\"" + Num(x) + "\" y=\"" + Num(y) + "\" text-anchor=\"" + anchor + "\"" +
           extra + ">" + text + "</text>\n";
}

std::string Line(double x1, double y1, double x2, double y2, const char* style) {
    return "<line x1=\"" + Num(x1) + "\" y1=\"" + Num(y1) + "\" x2=\"" + Num(x2) + "\" y2=\"" +
           Num(y2) + "\" " + style + "/>\n";
}

// A round upper end for an axis: 1, 2 or 5 times a power of ten.
double NiceCeiling(double v) {
    // log10 needs a positive argument, and callers divide by the result, so an empty axis gets the
    // length 1.
    if (v <= 0) {
        return 1;
    }
    // For 0.37 the power is 0.1; 0.1 and 0.2 are too short, so the axis ends at 0.5. For 230 it is
    // 100, and the axis ends at 500.
    const double power = std::pow(10.0, std::floor(std::log10(v)));
    for (const double step : {1.0, 2.0, 5.0, 10.0}) {
        if (v <= step * power) {
            return step * power;
        }
    }
    return 10 * power;
}

std::string Label(double v) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%g", v);
    return buffer;
}

std::string ChainPanel(const SpecSheet& sheet, double top) {
    std::string out;
    const std::int64_t chains = sheet.played.totals[tally::kChains];
    std::vector<double> exact(kChainLengthBins);
    // -1 marks "no chains played" and leaves the point out; a played share of 0 still gets its
    // point, on the axis.
    std::vector<double> played(kChainLengthBins, -1);
    double most = 0;
    for (int i = 0; i < kChainLengthBins; ++i) {
        exact[i] = sheet.exact.chainLength[i].convert_to<double>();
        most = std::max(most, exact[i]);
        if (chains > 0) {
            played[i] = static_cast<double>(sheet.played.totals[tally::kChainLength + i]) / chains;
            most = std::max(most, played[i]);
        }
    }
    // Bars and points share one scale, so the axis must fit the largest value of both series.
    const double yMax = NiceCeiling(most);
    const double x0 = kLeftPanelX;
    const double y0 = top + kPanelHeight;
    const double slot = kPanelWidth / kChainLengthBins;
    out += Line(x0, y0, x0 + kPanelWidth, y0, "stroke=\"#444\"");
    out += Line(x0, top, x0, y0, "stroke=\"#444\"");
    out += Text(x0 - 6, top + 4, Label(yMax), "end");
    out += Text(x0 - 6, y0 + 4, "0", "end");
    for (int i = 0; i < kChainLengthBins; ++i) {
        const double h = exact[i] / yMax * kPanelHeight;
        const double x = x0 + i * slot;
        // The bar fills the middle 70% of its slot, and its top edge is y0 - h because a rect is
        // placed by its upper left corner.
        out += "<rect x=\"" + Num(x + slot * 0.15) + "\" y=\"" + Num(y0 - h) + "\" width=\"" +
               Num(slot * 0.7) + "\" height=\"" + Num(h) + "\" fill=\"#9cc3e6\"/>\n";
        if (played[i] >= 0) {
            out += "<circle cx=\"" + Num(x + slot / 2) + "\" cy=\"" +
                   Num(y0 - played[i] / yMax * kPanelHeight) + "\" r=\"3.5\" fill=\"#c0392b\"/>\n";
        }
        out += Text(x + slot / 2, y0 + 15, i + 1 < kChainLengthBins ? std::to_string(i + 1) : ">10",
                    "middle");
    }
    out += Text(x0 + kPanelWidth / 2, y0 + 32, "big hits in a chain (share of chains)", "middle");
    return out;
}

std::string CounterPanel(const SpecSheet& sheet, double top) {
    std::string out;
    // The points carry running totals in playing order: the last one is read as the day's totals
    // and sets both axes. A day without points gets axes of length 1 and no steps.
    const std::vector<CounterPoint>& points = sheet.played.firstDay;
    const double spins = points.empty() ? 1 : static_cast<double>(points.back().spins);
    const double hits = points.empty() ? 0 : static_cast<double>(points.back().hits);
    const double xMax = NiceCeiling(spins);
    const double yMax = NiceCeiling(std::max(hits, 1.0));
    const double x0 = kRightPanelX;
    const double y0 = top + kPanelHeight;
    out += Line(x0, y0, x0 + kPanelWidth, y0, "stroke=\"#444\"");
    out += Line(x0, top, x0, y0, "stroke=\"#444\"");
    out += Text(x0 - 6, top + 4, Label(yMax), "end");
    out += Text(x0 - 6, y0 + 4, "0", "end");
    out += Text(x0 + kPanelWidth, y0 + 15, Label(xMax), "end");
    out += Text(x0, y0 + 15, "0", "middle");
    // A step line: flat between hits, one up at each.
    std::string path = "M" + Num(x0) + "," + Num(y0);
    double lastY = y0;
    for (const CounterPoint& p : points) {
        const double x = x0 + static_cast<double>(p.spins) / xMax * kPanelWidth;
        const double y = y0 - static_cast<double>(p.hits) / yMax * kPanelHeight;
        // With points (100, 1) and (250, 2) the path runs flat to 100, up to 1, flat to 250, up to
        // 2.
        path += " L" + Num(x) + "," + Num(lastY) + " L" + Num(x) + "," + Num(y);
        lastY = y;
    }
    out += "<path d=\"" + path + "\" fill=\"none\" stroke=\"#27ae60\" stroke-width=\"1.5\"/>\n";
    // The long-run rate for comparison: spins times the exact hit probability.
    const double rate = sheet.exact.hitProbability.convert_to<double>();
    // The dashed line stops where it leaves the panel, at the right or the upper edge. With axes
    // of 2000 spins and 10 hits and a rate of 1/100 it reaches the top at 1000 spins, half way
    // across.
    const double endSpins = std::min(xMax, yMax / rate);
    out +=
        Line(x0, y0, x0 + endSpins / xMax * kPanelWidth, y0 - endSpins * rate / yMax * kPanelHeight,
             "stroke=\"#888\" stroke-dasharray=\"4 3\"");
    out += Text(x0 + kPanelWidth / 2, y0 + 32,
                "spins of one day: big hits so far (dashed: the long-run rate)", "middle");
    return out;
}

}  // namespace

std::string SheetSvg(const std::vector<SpecSheet>& sheets) {
    const double height = kTop + kRowHeight * static_cast<double>(sheets.size()) + 10;
    std::string out = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + Num(kWidth) +
                      "\" height=\"" + Num(height) + "\" viewBox=\"0 0 " + Num(kWidth) + " " +
                      Num(height) +
                      "\" font-family=\"DejaVu Sans, sans-serif\" font-size=\"11\">\n";
    out += "<rect width=\"100%\" height=\"100%\" fill=\"white\"/>\n";
    out += Text(kWidth / 2, 22, "Chain lengths and a day's data counter by machine type", "middle",
                " font-size=\"15\"");
    // The legend repeats the two colours that ChainPanel() draws with, so they have to change
    // together.
    out += "<rect x=\"" + Num(kLeftPanelX) + "\" y=\"33\" width=\"12\" height=\"10\" " +
           "fill=\"#9cc3e6\"/>\n" + Text(kLeftPanelX + 16, 42, "exact share") + "<circle cx=\"" +
           Num(kLeftPanelX + 110) + "\" cy=\"38\" r=\"3.5\" fill=\"#c0392b\"/>\n" +
           Text(kLeftPanelX + 118, 42, "share in the played days");
    for (std::size_t i = 0; i < sheets.size(); ++i) {
        // The 18 units make room for the type name, whose baseline lies 6 above the panel.
        const double top = kTop + kRowHeight * static_cast<double>(i) + 18;
        out += Text(12, top - 6, "Type " + sheets[i].rules.name, "start",
                    " font-weight=\"bold\" font-size=\"13\"");
        out += ChainPanel(sheets[i], top);
        out += CounterPanel(sheets[i], top);
    }
    out += "</svg>\n";
    return out;
}

}  // namespace kugidama
