// Fuzzes the days file's reader: any bytes read as the file, then one save merged into what was
// read. What the reader takes is a days file as the program writes it (at most a year and a day of
// rows, oldest first), it comes back row for row from the text the program writes of it, and a
// save changes the last day's row or adds one, never an earlier row.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstddef>
#include <cstdint>
#include <string>

#include "core/storage/days_file.h"
#include "core/storage/days_merge.h"
#include "fuzz/fuzz_support.h"

namespace {

using kugidama::fuzz::Require;

bool OldestFirst(const kugidama::DayRows& rows) {
    for (std::size_t i = 1; i < rows.size(); ++i) {
        if (!(rows[i - 1].date < rows[i].date)) {
            return false;
        }
    }
    return true;
}

kugidama::Settings Counters(FuzzedDataProvider& input) {
    kugidama::Settings settings;
    settings.speck = input.ConsumeIntegral<std::uint8_t>();
    settings.fevercount = input.ConsumeIntegral<std::int32_t>();
    settings.hamaricount = input.ConsumeIntegral<std::int32_t>();
    settings.allcount = input.ConsumeIntegral<std::int32_t>();
    return settings;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace kugidama;

    FuzzedDataProvider input(data, size);
    // The save comes from the end of the input, so a real file at its front stays whole.
    DaySave save;
    save.before = Counters(input);
    save.now = Counters(input);
    save.stored = Counters(input);
    save.day = AddDays(CalendarDate{2027, 1, 1}, input.ConsumeIntegralInRange<int>(-800, 800));
    const int hits = input.ConsumeIntegralInRange<int>(0, 3);
    for (int i = 0; i < hits; ++i) {
        HitLineFacts hit;
        hit.spinsBefore = input.ConsumeIntegralInRange<std::int32_t>(0, 1 << 30);
        hit.inMode = input.ConsumeBool();
        hit.time = TimeOfDay{input.ConsumeIntegralInRange<int>(0, 23),
                             input.ConsumeIntegralInRange<int>(0, 59),
                             input.ConsumeIntegralInRange<int>(0, 59)};
        save.newHits.push_back(hit);
    }
    const std::string text = input.ConsumeRemainingBytesAsString();

    const DaysParse parse = ParseDaysText(text);
    if (!parse.ok) {
        Require(parse.rows.empty() && parse.badLine >= 1 && !parse.reason.empty(),
                "a foreign file gives no rows and names its first bad line");
        return 0;
    }
    Require(parse.rows.size() <= kDaysFileRows, "at most a year and a day of rows");
    Require(OldestFirst(parse.rows), "rows are oldest first, one per day");
    const std::string written = DaysText(parse.rows);
    const DaysParse again = ParseDaysText(written);
    Require(again.ok && again.rows == parse.rows, "the rows read come back from their text");

    DayRows merged = parse.rows;
    if (MergeSaveIntoDays(merged, save)) {
        Require(merged.size() <= kDaysFileRows && OldestFirst(merged),
                "a save keeps the file's bounds and order");
        Require(merged.back().date == save.day, "a save writes its own day's row");
        const DayRow& row = merged.back();
        Require(row.modeHits <= row.bigHits && row.longestChain <= row.bigHits,
                "no figure of big hits exceeds the big hits");
        const bool newRow = parse.rows.empty() || parse.rows.back().date < save.day;
        const std::size_t dropped = newRow && parse.rows.size() == kDaysFileRows ? 1 : 0;
        for (std::size_t i = 0; i + 1 < merged.size(); ++i) {
            Require(merged[i] == parse.rows[i + dropped], "earlier rows are never written");
        }
        Require(ParseDaysText(DaysText(merged)).ok, "a saved file reads back");
    } else {
        Require(merged == parse.rows, "a save of an over day changes nothing");
    }
    return 0;
}
