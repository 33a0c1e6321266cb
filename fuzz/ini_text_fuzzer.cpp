// Fuzzes the INI text editor: any bytes as the file, then one write of a string or an integer.
// A write must change only its own key: the other lines stay byte for byte (a last line without a
// line end may only get one), every other key reads as before, the key reads back what was
// written, and the same write again changes nothing.
#include <fuzzer/FuzzedDataProvider.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/storage/ini_text.h"
#include "fuzz/ini_fuzz_support.h"

namespace kugidama::fuzz {
namespace {

constexpr std::array<std::string_view, 5> kSections = {
    "KUGIDAMA-CONFIG", "KUGIDAMA-END", "KUGIDAMA-FEVER", "kugidama-config", "OTHER"};
constexpr std::array<std::string_view, 5> kKeys = {"digital", "DATE", "allcount", "foo", "x y"};
// Values that once were or easily become trouble: line breaks, blanks and quotes at the ends, a
// value longer than a read returns.
const std::array<std::string, 9> kValues = {
    "", "1", "12/16/26", "a\r\nb=2", "x\ry", " padded ", "\"quoted\"", "'", std::string(1100, 'v')};

// The written value as it is stored: one line, cut at the first line break.
std::string_view StoredValue(std::string_view value) {
    return value.substr(0, std::min(value.find('\r'), value.find('\n')));
}

// A value that reads back exactly as written: no blanks at the ends, no enclosing quotes, not
// longer than a read returns.
bool ReadsBackUnchanged(std::string_view value) {
    const bool quoted = value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
                        value.back() == value.front();
    return TrimBlanks(value) == value && !quoted && value.size() <= kIniValueReadLimit;
}

// True when `after` is `before` with `inserted` put at one line boundary, optionally in place of
// the one line there. The line in front, when it is a last line without a line end, may gain one
// ("\r\n", or "\n" after a lone CR), or it and the inserted line would fuse.
bool OnlyTheseLinesChanged(std::string_view before, std::string_view after,
                           std::string_view inserted) {
    const std::vector<std::string_view> old = SplitLines(before);
    std::size_t same = 0;  // the length of the bytes both begin with
    while (same < before.size() && same < after.size() && before[same] == after[same]) {
        ++same;
    }
    std::size_t prefix = 0;
    for (std::size_t at = 0; at <= old.size() && prefix <= same; ++at) {
        std::vector<std::string_view> lineEnds;
        if (prefix == 0 || before[prefix - 1] == '\n') {
            lineEnds.push_back("");
        } else {
            lineEnds.push_back("\r\n");
            if (before[prefix - 1] == '\r') {
                lineEnds.push_back("\n");
            }
        }
        for (std::size_t replaced = 0; replaced <= 1 && at + replaced <= old.size(); ++replaced) {
            const std::size_t rest = prefix + (replaced == 1 ? old[at].size() : 0);
            const std::string_view back = before.substr(rest);
            for (const std::string_view lineEnd : lineEnds) {
                const std::size_t middle = prefix + lineEnd.size();
                if (after.size() == middle + inserted.size() + back.size() &&
                    after.substr(prefix, lineEnd.size()) == lineEnd &&
                    after.substr(middle, inserted.size()) == inserted &&
                    after.substr(middle + inserted.size()) == back) {
                    return true;
                }
            }
        }
        if (at < old.size()) {
            prefix += old[at].size();
        }
    }
    return false;
}

}  // namespace
}  // namespace kugidama::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace kugidama;
    using namespace kugidama::fuzz;

    FuzzedDataProvider input(data, size);
    // The choices come from the end of the input, so a real file at its front stays whole.
    const auto sectionChoice = input.ConsumeIntegral<std::uint8_t>();
    const auto keyChoice = input.ConsumeIntegral<std::uint8_t>();
    const auto valueChoice = input.ConsumeIntegral<std::uint8_t>();
    const bool writeInteger = input.ConsumeBool();
    const auto number = input.ConsumeIntegral<std::int32_t>();
    const std::string bytes = input.ConsumeRemainingBytesAsString();

    const IniText before(bytes);
    Require(before.Bytes() == bytes, "the text gives back the bytes it was made of");

    // Names from the file itself, so that writes replace keys as often as they add them.
    const std::vector<IniName> names = NamesIn(bytes);
    std::string section(kSections[sectionChoice % kSections.size()]);
    std::string key(kKeys[keyChoice % kKeys.size()]);
    if (!names.empty() && sectionChoice >= 128) {
        const IniName& named = names[(sectionChoice + keyChoice) % names.size()];
        if (WritableName(named.section, true) && WritableName(named.key, false)) {
            section = named.section;
            key = named.key;
        }
    }
    // A value from the table, or a piece of the file.
    std::string value = kValues[valueChoice % kValues.size()];
    if (valueChoice >= 128 && !bytes.empty()) {
        value = bytes.substr(valueChoice % bytes.size(), keyChoice);
    }

    IniText after = before;
    if (writeInteger) {
        after.WriteInteger(section, key, number);
        value = std::to_string(number);
    } else {
        after.WriteString(section, key, value);
    }
    const std::string written = after.Bytes();

    // The line the write stores, with its section header when the section was missing.
    const std::string line = key + "=" + std::string(StoredValue(value)) + "\r\n";
    const std::string header = "[" + section + "]\r\n";
    Require(OnlyTheseLinesChanged(bytes, written, line) ||
                OnlyTheseLinesChanged(bytes, written, header + line),
            "a write changes only its own line and keeps every other byte");

    RequireOtherValuesKept(names, before, after, {{section, key}});

    if (ReadsBackUnchanged(StoredValue(value))) {
        Require(after.Value(section, key) == StoredValue(value),
                "a key reads back what was written");
    }
    if (writeInteger) {
        Require(after.ReadInteger(section, key, number == 0 ? 1 : 0) == number,
                "an integer reads back as written");
    }

    IniText again = after;
    if (writeInteger) {
        again.WriteInteger(section, key, number);
    } else {
        again.WriteString(section, key, value);
    }
    Require(again.Bytes() == written, "the same write again changes nothing");
    return 0;
}
