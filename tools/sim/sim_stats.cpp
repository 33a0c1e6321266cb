/*
 * Produces the odds sheet: it solves the exact odds of each requested spec, plays the days, and
 * sets the counts against the exact figures. The request's specs, their exact odds and the played
 * results share one index, which is how each sheet gets its pair. The sheet goes out as Markdown,
 * and on request also as JSON and as an SVG plot. The exit code is 0 when everything was written
 * and the figures agree, 2 for an unknown spec and 1 for any other failure.
 */
#include "tools/sim/sim_stats.h"

#include <chrono>
#include <exception>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>

#include "tools/odds_sheet/exact_odds.h"
#include "tools/odds_sheet/lottery_rules.h"
#include "tools/odds_sheet/odds_sheet_plot.h"
#include "tools/odds_sheet/odds_sheet_report.h"
#include "tools/odds_sheet/played_days.h"

namespace kugidama {

namespace {

// Write the whole text to a file beside the target and move it into place, so a failed write
// never leaves a half-written file where an old one was.
bool WriteFileWhole(const std::string& path, const std::string& text, std::string& error) {
    const std::filesystem::path target(path);
    // The temporary file sits in the target's own folder because a rename cannot be relied on
    // across file systems.
    std::filesystem::path temporary = target;
    temporary += ".tmp";
    {
        std::ofstream file(temporary, std::ios::binary | std::ios::trunc);
        if (!file) {
            error = "cannot create " + temporary.string();
            return false;
        }
        file.write(text.data(), static_cast<std::streamsize>(text.size()));
        // Closed before the check because buffered bytes may reach the disk only here, and a full
        // disk would show up only then. The file must also be closed before it is renamed or
        // removed.
        file.close();
        if (!file) {
            error = "cannot write " + temporary.string();
            // A separate code for the clean-up keeps its outcome from replacing the error being
            // reported.
            std::error_code ignored;
            std::filesystem::remove(temporary, ignored);
            return false;
        }
    }
    std::error_code code;
    std::filesystem::rename(temporary, target, code);
    if (code) {
        error = "cannot replace " + path + ": " + code.message();
        std::error_code ignored;
        std::filesystem::remove(temporary, ignored);
        return false;
    }
    return true;
}

// "days 120/600, 231 M ticks/s, 9 s left", rewritten in place.
class ProgressLine {
  public:
    ProgressLine(std::FILE* out, std::int64_t ticksPerDay)
        : out_(out), ticksPerDay_(ticksPerDay), start_(std::chrono::steady_clock::now()) {}

    // Both figures are averages since the start. With 120 of 600 days of 4,320,000 ticks done
    // after 2.25 s, the rate is 518.4 M / 2.25, shown as 230 M ticks/s, and the time left is 2.25
    // * 480 / 120 = 9 s. Until a day is done there is nothing to project from, so only the day
    // count appears.
    void Show(int done, int total) {
        const double seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
        const double rate = seconds > 0 ? done * static_cast<double>(ticksPerDay_) / seconds : 0;
        std::string line = "days " + std::to_string(done) + "/" + std::to_string(total);
        if (done > 0 && seconds > 0) {
            const double left = seconds * (total - done) / done;
            line += ", " + std::to_string(static_cast<long long>(rate / 1e6)) + " M ticks/s, " +
                    std::to_string(static_cast<long long>(left + 0.5)) + " s left";
        }
        // Blanks over the rest of a longer earlier line, without terminal control codes.
        const std::size_t width = line.size();
        if (line.size() < shown_) {
            line.append(shown_ - line.size(), ' ');
        }
        shown_ = width;
        std::fprintf(out_, "\r%s", line.c_str());
        // The line has no newline, so a buffered stream could hold it back without this flush.
        std::fflush(out_);
    }

    void Finish() {
        std::fprintf(out_, "\n");
        std::fflush(out_);
    }

  private:
    std::FILE* out_;
    std::int64_t ticksPerDay_;
    std::chrono::steady_clock::time_point start_;
    std::size_t shown_ = 0;
};

}  // namespace

int RunSimStats(const StatsOptions& options, std::FILE* out, std::FILE* progress) {
    PlayRequest request;
    request.days = options.days;
    request.seed = options.seed;
    request.jobs = options.jobs;
    request.ratios = SheetRatios();
    for (const std::uint8_t speck : options.specks) {
        const std::optional<LotteryRules> rules = LotteryRulesFor(speck);
        // Rules are looked up before any day is played, so an unknown spec ends the run at once
        // with nothing written to `out`.
        if (!rules) {
            std::fprintf(stderr, "kugidama-sim: no machine spec %d\n", speck);
            return 2;
        }
        request.specs.push_back(*rules);
        request.exact.push_back(SolveExactOdds(*rules));
    }

    std::vector<PlayedSpec> played;
    try {
        if (progress != nullptr) {
            ProgressLine line(progress, request.ticksPerDay);
            // The callback runs on this thread, so ProgressLine needs no lock, and `line` outlives
            // the call that uses it by reference.
            played = PlayDays(request, [&](int done, int total) { line.Show(done, total); });
            line.Finish();
        } else {
            played = PlayDays(request, {});
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "kugidama-sim: %s\n", e.what());
        return 1;
    }

    std::vector<SpecSheet> sheets;
    int failures = 0;
    for (std::size_t i = 0; i < played.size(); ++i) {
        sheets.push_back(BuildSpecSheet(request.exact[i], played[i]));
        failures += sheets.back().Failures();
    }
    const SheetRun run{options.days, options.seed, request.ticksPerDay};
    const std::string markdown = SheetMarkdown(sheets, run);
    // The flush is part of the test because fwrite may only have filled the buffer, leaving a
    // write error to appear here.
    bool ok = std::fwrite(markdown.data(), 1, markdown.size(), out) == markdown.size() &&
              std::fflush(out) == 0;
    if (!ok) {
        std::fprintf(stderr, "kugidama-sim: could not write the sheet\n");
    }
    // From here on a failure only clears `ok`, so the remaining outputs are still attempted and
    // one bad path does not cost the others.
    std::string error;
    if (!options.jsonPath.empty() &&
        !WriteFileWhole(options.jsonPath, SheetJson(sheets, run), error)) {
        std::fprintf(stderr, "kugidama-sim: %s\n", error.c_str());
        ok = false;
    }
    if (!options.plotPath.empty() && !WriteFileWhole(options.plotPath, SheetSvg(sheets), error)) {
        std::fprintf(stderr, "kugidama-sim: %s\n", error.c_str());
        ok = false;
    }
    // Checked last, so a sheet with disagreeing figures is still written out for inspection, while
    // the exit code of 1 lets a script notice.
    if (failures > 0) {
        std::fprintf(stderr, "kugidama-sim: %d figures disagree with the rules (|z| > 4)\n",
                     failures);
        ok = false;
    }
    return ok ? 0 : 1;
}

}  // namespace kugidama
