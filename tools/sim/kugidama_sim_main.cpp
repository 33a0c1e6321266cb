// kugidama-sim: runs the machine without a window and prints a tick-by-tick trace, or, with
// --stats, the odds sheet of the machine specs, or, with --days-file, a month of days kept as the
// saver keeps them.
#include <chrono>
#include <cstdio>
#include <ctime>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#else
#include <unistd.h>
#endif

#include "core/engine/random_generator.h"
#include "tools/sim/sim_days.h"
#include "tools/sim/sim_options.h"
#include "tools/sim/sim_stats.h"
#include "tools/sim/sim_trace.h"

namespace {

bool StderrIsTerminal() {
#ifdef _WIN32
    return _isatty(_fileno(stderr)) != 0;
#else
    return isatty(fileno(stderr)) != 0;
#endif
}

int RunStats(const std::vector<std::string_view>& args) {
    const unsigned cores = std::thread::hardware_concurrency();
    std::string problem;
    const std::optional<kugidama::StatsOptions> options =
        kugidama::ParseStatsOptions(args, cores == 0 ? 1 : static_cast<int>(cores), &problem);
    if (!options) {
        std::fprintf(stderr, "kugidama-sim: %s\n%.*s\n", problem.c_str(),
                     static_cast<int>(kugidama::kStatsUsage.size()), kugidama::kStatsUsage.data());
        return 2;
    }
    return kugidama::RunSimStats(*options, stdout, StderrIsTerminal() ? stderr : nullptr);
}

int RunDays(const std::vector<std::string_view>& args) {
    std::string problem;
    const std::optional<kugidama::DaysOptions> options = kugidama::ParseDaysOptions(args, &problem);
    if (!options) {
        std::fprintf(stderr, "kugidama-sim: %s\n%.*s\n", problem.c_str(),
                     static_cast<int>(kugidama::kDaysUsage.size()), kugidama::kDaysUsage.data());
        return 2;
    }
    // Today on the local clock, for a file that ends today unless --last says otherwise (the
    // program has no other thread to share the system's buffer with).
    const std::time_t now = std::time(nullptr);
    const std::tm* local = std::localtime(&now);
    const kugidama::CalendarDate today =
        local != nullptr
            ? kugidama::CalendarDate{local->tm_year + 1900, local->tm_mon + 1, local->tm_mday}
            : kugidama::CalendarDate{};
    return kugidama::RunSimDays(*options, today);
}

}  // namespace

int main(int argc, char** argv) {
    const std::vector<std::string_view> args(argv + (argc > 0 ? 1 : 0), argv + argc);
    if (kugidama::WantsStats(args)) {
        return RunStats(args);
    }
    if (kugidama::WantsDaysFile(args)) {
        return RunDays(args);
    }
    std::string problem;
    const std::optional<kugidama::SimOptions> options = kugidama::ParseSimOptions(args, &problem);
    if (!options) {
        std::fprintf(stderr, "kugidama-sim: %s\n%.*s\n", problem.c_str(),
                     static_cast<int>(kugidama::kSimUsage.size()), kugidama::kSimUsage.data());
        return 2;
    }
#ifdef _WIN32
    // The trace's lines end in LF on every system, so that a Windows trace compares byte for byte
    // with a Linux one; a text-mode stdout would write CR LF.
    if (_setmode(_fileno(stdout), _O_BINARY) == -1) {
        std::fprintf(stderr, "kugidama-sim: could not switch the output to binary mode\n");
        return 1;
    }
#endif
    const std::uint32_t seed =
        options->seed ? *options->seed
                      : kugidama::MillisecondsSinceMidnightUtc(std::chrono::system_clock::now());
    if (!kugidama::RunSimTrace(*options, seed, stdout)) {
        std::fprintf(stderr, "kugidama-sim: could not write the trace\n");
        return 1;
    }
    return 0;
}
