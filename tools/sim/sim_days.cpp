/*
 * Plays a span of simulated hall days on the engine and writes them out as one days file. The
 * parsed options give a last day and a count, from which the first day follows; each day is then
 * stepped tick by tick from opening to closing and merged into the rows as a single save. Big hits
 * come back through a callout object that reads the day loop's own settings and tick counter. Of
 * the engine's state only the generator seed passes from day to day, so the days have to be played
 * in order.
 */
#include "tools/sim/sim_days.h"

#include <algorithm>
#include <cstdio>
#include <system_error>
#include <vector>

#include "core/engine/engine_callouts.h"
#include "core/engine/engine_state.h"
#include "core/engine/machine_types.h"
#include "core/engine/random_generator.h"
#include "core/engine/spin_sequencer.h"
#include "core/records/integer_text.h"
#include "core/storage/data_file_writing.h"
#include "core/storage/days_merge.h"

namespace kugidama {

namespace {

constexpr int kTicksPerSecond = 50;

int SecondsOf(const TimeOfDay& time) {
    return time.hour * 3600 + time.minute * 60 + time.second;
}

TimeOfDay TimeAt(int seconds) {
    return {seconds / 3600, seconds / 60 % 60, seconds % 60};
}

// Notes each big hit as the saver's list line would tell it.
class HitNotes final : public SilentCallouts {
  public:
    HitNotes(const Settings& settings, const std::int64_t& tick, int openingSecond)
        : settings_(settings), tick_(tick), openingSecond_(openingSecond) {}

    void AppendHitLine(const EngineState& state) override {
        HitLineFacts hit;
        hit.spinsBefore = settings_.hamaricount;
        hit.inMode = state.KakuhenMode;
        // At 50 ticks a second, tick 6250 is 125 seconds in; after a 10:00 opening that is second
        // 36125, which TimeAt splits into 10:02:05.
        hit.time = TimeAt(openingSecond_ + static_cast<int>(tick_ / kTicksPerSecond));
        hits.push_back(hit);
    }

    std::vector<HitLineFacts> hits;

  private:
    // References, not copies: the day loop goes on changing both, and a hit has to see them as
    // they stand at the call. Both must outlive this object.
    const Settings& settings_;
    const std::int64_t& tick_;
    int openingSecond_;
};

}  // namespace

bool WantsDaysFile(std::span<const std::string_view> args) {
    return std::find(args.begin(), args.end(), std::string_view("--days-file")) != args.end();
}

std::optional<DaysOptions> ParseDaysOptions(std::span<const std::string_view> args,
                                            std::string* problem) {
    const auto refuse = [problem](std::string text) -> std::optional<DaysOptions> {
        if (problem != nullptr) {
            *problem = std::move(text);
        }
        return std::nullopt;
    };
    DaysOptions options;
    bool pathGiven = false;
    for (std::size_t i = 0; i < args.size(); i += 2) {
        const std::string_view option = args[i];
        if (option != "--days-file" && option != "--speck" && option != "--days" &&
            option != "--last" && option != "--seed") {
            return refuse("unknown argument '" + std::string(option) + "'");
        }
        // A value that begins with two dashes counts as the next option, so '--days-file --days 5'
        // is refused instead of naming a file '--days'.
        if (i + 1 >= args.size() || args[i + 1].empty() || args[i + 1].starts_with("--")) {
            return refuse(std::string(option) + " needs a value");
        }
        const std::string_view value = args[i + 1];
        bool good = true;
        if (option == "--days-file") {
            options.path = std::string(value);
            pathGiven = true;
        } else if (option == "--speck") {
            const auto speck = IntegerFromText<int>(value);
            good = speck && FindMachineType(*speck) != nullptr;
            // Narrowed only after the lookup has passed; a bare cast would turn 260 into 4.
            options.speck = good ? static_cast<std::uint8_t>(*speck) : options.speck;
        } else if (option == "--days") {
            const auto days = IntegerFromText<int>(value);
            good = days && *days >= 1 && *days <= static_cast<int>(kDaysFileRows);
            options.days = good ? *days : options.days;
        } else if (option == "--last") {
            // A failed parse leaves this empty, which RunSimDays would read as today, so `good`
            // has to catch it.
            options.last = IsoDateOf(value);
            good = options.last.has_value();
        } else {
            const auto seed = IntegerFromText<std::uint32_t>(value);
            good = seed.has_value();
            options.seed = seed.value_or(options.seed);
        }
        if (!good) {
            return refuse("bad value '" + std::string(value) + "' for " + std::string(option));
        }
    }
    if (!pathGiven) {
        return refuse("--days-file is missing");
    }
    return options;
}

DayRows PlayDays(std::uint8_t speck, const CalendarDate& first, const CalendarDate& last,
                 std::uint32_t seed) {
    DayRows rows;
    // This state is never stepped; it only holds the generator seed between days.
    EngineState state = MakeStartState(1024, 768, false);
    SeedRandom(state, seed);
    for (CalendarDate day = first; !(last < day); day = AddDays(day, 1)) {
        // A new day: the counters and the mode start again, as the saver's day check has it.
        Settings settings;
        settings.speck = speck;
        settings.keep = true;
        settings.dispinf = true;
        const Settings before = settings;
        // A fresh state drops the mode and any spin still running at closing; the seed is the one
        // thing copied in.
        EngineState played = MakeStartState(1024, 768, false);
        played.GeneratorSeed = state.GeneratorSeed;
        const int opening = SecondsOf(kHallOpens);
        const int closing = SecondsOf(day == last ? kLastDayLookedAt : kHallCloses);
        std::int64_t tick = 0;
        HitNotes notes(settings, tick, opening);
        // From 10:00 to 23:00 is 46800 seconds, or 2340000 ticks; the last day stops at 16:00,
        // after 1080000.
        for (const std::int64_t end = std::int64_t{closing - opening} * kTicksPerSecond; tick < end;
             ++tick) {
            DriftDisplay(played);
            StepSpin(played, settings, notes);
        }
        state.GeneratorSeed = played.GeneratorSeed;

        DaySave save;
        save.day = day;
        save.before = before;
        save.now = settings;
        save.stored = settings;
        save.newHits = notes.hits;
        save.dayHits = notes.hits;
        MergeSaveIntoDays(rows, save);
    }
    return rows;
}

int RunSimDays(const DaysOptions& options, const CalendarDate& today) {
    std::error_code error;
    // symlink_status does not follow a link, so a dangling one also counts as taken. A status that
    // cannot be read passes here and leaves the outcome to WriteDataFile.
    if (std::filesystem::exists(std::filesystem::symlink_status(options.path, error))) {
        std::fprintf(stderr, "kugidama-sim: %s is there already; give the name of a new file\n",
                     options.path.c_str());
        return 1;
    }
    const CalendarDate last = options.last.value_or(today);
    // Both ends count: 30 days ending on 30 June start 29 days earlier, on 1 June.
    const DayRows rows =
        PlayDays(options.speck, AddDays(last, 1 - options.days), last, options.seed);
    const DataFileWrite write = WriteDataFile(options.path, DaysText(rows));
    if (!write.written) {
        std::fprintf(stderr, "kugidama-sim: cannot write %s: %s\n", options.path.c_str(),
                     write.reason.c_str());
        return 1;
    }
    return 0;
}

}  // namespace kugidama
