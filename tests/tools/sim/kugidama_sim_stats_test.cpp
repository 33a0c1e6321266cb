// Runs kugidama-sim --stats as a user would: bad options, and a short run whose sheet is checked
// figure by figure against the odds solver.
#include <gtest/gtest.h>

#include <unistd.h>
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <utility>

#include <QString>
#include <QStringList>

#include "tests/tools/sim/kugidama_sim_run.h"
#include "tools/odds_sheet/exact_odds.h"

namespace kugidama {
namespace {

using testing::ExpectRefused;
using testing::RunSim;
using testing::SimRun;

// Binary mode keeps the bytes as written. A file that cannot be opened reads as an empty text, so
// a sheet or picture that was never written shows up in the caller's checks on its content.
std::string ReadAll(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// A folder of the test's own for the files a run writes.
class StatsRun : public ::testing::Test {
  protected:
    // The process id keeps test processes running at the same time out of each other's files.
    // Within one process the tests share the path one after another, so TearDown has to empty it;
    // it also runs after a failed ASSERT.
    void SetUp() override {
        dir_ = std::filesystem::temp_directory_path() /
               ("kugidama_sim_stats_test_" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir_);
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }

    std::filesystem::path dir_;
};

const char* const kStatsUsage =
    "usage: kugidama-sim --stats [--speck N|all] [--days D] [--seed S] [--jobs J] "
    "[--json FILE] [--plot FILE.svg]\n";

TEST_F(StatsRun, BadOptionsAreNamedBeforeTheUsageAndExitTwo) {
    // An option at the end, or one followed by another option's name, lacks its value, while an
    // empty argument is a value and a bad one. The numbers probe the limits from outside:
    // 4294967296 is 2^32, one more than a 32-bit seed can hold. --ticks and --trace are unknown
    // once --stats is given, and --stats need not come first.
    const std::pair<QStringList, const char*> cases[] = {
        {{"--stats", "--speck", "0"}, "bad value '0' for --speck"},
        {{"--stats", "--speck", "6"}, "bad value '6' for --speck"},
        {{"--stats", "--speck", "A"}, "bad value 'A' for --speck"},
        {{"--stats", "--speck"}, "--speck needs a value"},
        {{"--stats", "--days", "0"}, "bad value '0' for --days"},
        {{"--stats", "--days", "4097"}, "bad value '4097' for --days"},
        {{"--stats", "--days", "-1"}, "bad value '-1' for --days"},
        {{"--stats", "--jobs", "0"}, "bad value '0' for --jobs"},
        {{"--stats", "--jobs", "257"}, "bad value '257' for --jobs"},
        {{"--stats", "--seed", "4294967296"}, "bad value '4294967296' for --seed"},
        {{"--stats", "--json"}, "--json needs a value"},
        {{"--stats", "--json", "--plot", "x.svg"}, "--json needs a value"},
        {{"--stats", "--plot", ""}, "bad value '' for --plot"},
        {{"--stats", "--ticks", "5"}, "unknown argument '--ticks'"},
        {{"--stats", "--trace"}, "unknown argument '--trace'"},
        {{"--stats", "--stats"}, "--stats is given twice"},
        {{"--days", "5", "--stats", "extra"}, "unknown argument 'extra'"},
    };
    for (const auto& [args, problem] : cases) {
        ExpectRefused(args, problem, kStatsUsage);
    }
}

// What the sheet says of one figure.
struct JsonFigure {
    // Kept as text so that it can be compared with the solver's fraction without rounding; empty
    // when the sheet has null.
    std::string exact;
    // NAN stands for a number the sheet does not give, which keeps it apart from a figure that was
    // played and came out as 0.
    double played = NAN;
    double standardError = NAN;
    bool tested = false;
    bool failed = false;
};

// The text after `"name": ` up to the next ", " or "}" on a figure's line.
std::string FieldOf(const std::string& line, const std::string& name) {
    // The closing quote and colon belong to the tag, so a search for "exact" does not stop at
    // "exact_value".
    const std::string tag = "\"" + name + "\": ";
    const std::size_t at = line.find(tag);
    if (at == std::string::npos) {
        return "";
    }
    const std::size_t from = at + tag.size();
    // A missing end mark is npos, the largest size_t, so min picks the other one; with neither,
    // substr runs to the end of the line. Quotes stay on the result: from "exact": "1/2",
    // "played": 0.5} the field exact comes out as "1/2" with both of them.
    const std::size_t to = std::min(line.find(", \"", from), line.find('}', from));
    return line.substr(from, to - from);
}

// A null and a field that is not on the line both become NAN. Other text has to start with a
// number, or stod throws.
double NumberOf(const std::string& text) {
    return text == "null" || text.empty() ? NAN : std::stod(text);
}

// One figure per line of the JSON file.
std::map<std::string, JsonFigure> FiguresOf(const std::string& json) {
    std::map<std::string, JsonFigure> figures;
    std::istringstream lines(json);
    for (std::string line; std::getline(lines, line);) {
        if (line.find("\"exact_value\"") == std::string::npos) {
            continue;
        }
        JsonFigure f;
        const std::string exact = FieldOf(line, "exact");
        // Taking two off the size drops the quotes at both ends. The field must be on the line:
        // FieldOf gives an empty text for a missing one, and substr from position 1 then throws.
        // The same goes for the key below.
        f.exact = exact == "null" ? "" : exact.substr(1, exact.size() - 2);
        f.played = NumberOf(FieldOf(line, "played"));
        f.standardError = NumberOf(FieldOf(line, "standard_error"));
        f.tested = FieldOf(line, "tested") == "true";
        f.failed = FieldOf(line, "failed") == "true";
        const std::string key = FieldOf(line, "key");
        figures[key.substr(1, key.size() - 2)] = f;
    }
    return figures;
}

// The test solves the odds itself and looks up each result under its key in the JSON file. Exact
// values must match as text, while played values only have to lie near them. The seed is fixed, so
// the played values do not change from run to run.
TEST_F(StatsRun, ShortRunAgreesWithTheSolverFigureByFigure) {
    const auto json = dir_ / "sheet.json";
    const auto svg = dir_ / "sheet.svg";
    const SimRun run = RunSim({"--stats", "--speck", "9", "--days", "2", "--seed", "5", "--jobs",
                               "2", "--json", QString::fromStdString(json.string()), "--plot",
                               QString::fromStdString(svg.string())});
    ASSERT_EQ(run.exitStatus, 0) << run.err;
    EXPECT_EQ(run.err, "");  // no progress line when stderr is not a terminal
    EXPECT_NE(run.out.find("## Type X (speck 9)"), std::string::npos);
    EXPECT_NE(run.out.find("tested figures agree with the rules"), std::string::npos);

    const ExactOdds o = SolveExactOdds(*LotteryRulesFor(9));
    // The starred members are optional and are read without a check, which relies on type X having
    // a value for each. chainLength[10] gathers the chains of more than ten hits.
    std::map<std::string, ExactFraction> expected = {
        {"hit_probability", o.hitProbability}, {"spins_per_hit", o.meanSpinsBetweenHits},
        {"mode_share", o.modeShare},           {"keep_from_off", *o.keepFromOff},
        {"keep_from_on", *o.keepFromOn},       {"chain_mean", o.meanChainLength},
        {"chain_over_10", o.chainLength[10]},  {"reach_rate_off", o.reachRateOff},
        {"reach_rate_on", *o.reachRateOn},     {"reach_rate", o.reachRate},
    };
    for (int n = 1; n <= 10; ++n) {
        // The array starts at chains of one hit: chain_1 is element 0 and chain_10 element 9.
        expected["chain_" + std::to_string(n)] = o.chainLength[n - 1];
    }
    for (int k = 0; k < kReachKindCount; ++k) {
        expected["reach_kind_" + std::to_string(k)] = o.kindAmongReaches[k];
        expected["hit_kind_" + std::to_string(k)] = o.kindAmongHits[k];
    }

    const std::map<std::string, JsonFigure> figures = FiguresOf(ReadAll(json));
    // Counted because a sheet that marked every figure as untested would otherwise pass the loop
    // without one played value being compared.
    int tested = 0;
    for (const auto& [key, value] : expected) {
        ASSERT_TRUE(figures.contains(key)) << key;
        const JsonFigure& f = figures.at(key);
        EXPECT_EQ(f.exact, value.str()) << key;
        EXPECT_FALSE(f.failed) << key;
        ASSERT_FALSE(std::isnan(f.played)) << key;
        if (f.tested) {
            ++tested;
            // The distance allowed is five standard errors; the tiny addend leaves room for
            // rounding when the standard error is 0. A tested figure without a standard error
            // fails here, since no comparison with NAN holds.
            EXPECT_LE(std::fabs(f.played - value.convert_to<double>()), 5 * f.standardError + 1e-12)
                << key;
        }
    }
    // Two days of type X hold thousands of hits: nearly every figure is tested.
    EXPECT_GE(tested, 25);
    // The time figures have no exact value but were played.
    for (const char* key : {"ticks_per_spin_off", "ticks_per_spin_on", "hits_per_hour"}) {
        ASSERT_TRUE(figures.contains(key)) << key;
        EXPECT_EQ(figures.at(key).exact, "") << key;
        EXPECT_GT(figures.at(key).played, 0) << key;
    }
    const std::string picture = ReadAll(svg);
    // rfind with position 0 can match only at the very start, so this asks whether the file begins
    // with the tag.
    EXPECT_EQ(picture.rfind("<svg", 0), 0u);
    EXPECT_NE(picture.find("Type X"), std::string::npos);
}

// The whole printed sheet must be equal, so it may not mention the number of jobs or depend on
// which thread finishes first. The third run changes only the seed and must differ, which shows
// that the comparison can tell two sheets apart.
TEST_F(StatsRun, SameSheetForAnyNumberOfJobs) {
    const SimRun one =
        RunSim({"--stats", "--speck", "5", "--days", "3", "--seed", "11", "--jobs", "1"});
    const SimRun three =
        RunSim({"--stats", "--speck", "5", "--days", "3", "--seed", "11", "--jobs", "3"});
    EXPECT_EQ(one.exitStatus, 0);
    EXPECT_EQ(one.out, three.out);
    const SimRun other =
        RunSim({"--stats", "--speck", "5", "--days", "3", "--seed", "12", "--jobs", "1"});
    EXPECT_NE(one.out, other.out);
}

// The folder in the path is never created, so opening the file has to fail. Status 1 sets this
// apart from the 2 of refused options. Without --seed the figures are not fixed, so only the
// heading is looked for.
TEST_F(StatsRun, UnwritableFileIsReportedAndTheSheetStillPrinted) {
    const auto missing = dir_ / "no such folder" / "sheet.json";
    const SimRun run = RunSim({"--stats", "--speck", "5", "--days", "1", "--json",
                               QString::fromStdString(missing.string())});
    EXPECT_EQ(run.exitStatus, 1);
    EXPECT_NE(run.out.find("## Type E"), std::string::npos);
    EXPECT_NE(run.err.find("sheet.json"), std::string::npos) << run.err;
    EXPECT_FALSE(std::filesystem::exists(missing));
}

}  // namespace
}  // namespace kugidama
