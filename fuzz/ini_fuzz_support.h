// What the INI fuzz targets share: the names a file mentions and the check that every other key
// keeps its value.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/storage/ini_text.h"
#include "fuzz/fuzz_support.h"

namespace kugidama::fuzz {

inline std::string_view TrimBlanks(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) {
        text.remove_prefix(1);
    }
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) {
        text.remove_suffix(1);
    }
    return text;
}

inline std::string FoldedName(std::string_view name) {
    std::string folded(name);
    for (char& c : folded) {
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
    }
    return folded;
}

// The file's lines, each with its own line end.
inline std::vector<std::string_view> SplitLines(std::string_view bytes) {
    std::vector<std::string_view> lines;
    while (!bytes.empty()) {
        const std::size_t newline = bytes.find('\n');
        const std::size_t length = newline == std::string_view::npos ? bytes.size() : newline + 1;
        lines.push_back(bytes.substr(0, length));
        bytes.remove_prefix(length);
    }
    return lines;
}

struct IniName {
    std::string section;
    std::string key;
};

// Every (section, key) pair the bytes seem to name, roughly as a reader would see them. The list
// only feeds the checks below with names to look up; a pair that is no real key reads as missing
// before and after a write alike.
inline std::vector<IniName> NamesIn(std::string_view bytes) {
    std::vector<IniName> names;
    std::string section;
    for (std::string_view line : SplitLines(bytes)) {
        while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) {
            line.remove_suffix(1);
        }
        line = TrimBlanks(line);
        if (!line.empty() && line.front() == '[') {
            const std::size_t close = line.find(']');
            if (close != std::string_view::npos) {
                section = std::string(TrimBlanks(line.substr(1, close - 1)));
            }
            continue;
        }
        const std::size_t equals = line.find('=');
        if (equals != std::string_view::npos) {
            names.push_back({section, std::string(TrimBlanks(line.substr(0, equals)))});
        }
    }
    return names;
}

// A name the program could write as a section or key and find again: no line break, no blank at
// either end, nothing a reader takes for a header, comment or separator.
inline bool WritableName(std::string_view name, bool isSection) {
    if (name.empty() || TrimBlanks(name) != name) {
        return false;
    }
    if (name.find_first_of("\r\n") != std::string_view::npos) {
        return false;
    }
    if (isSection) {
        return name.find(']') == std::string_view::npos;
    }
    return name.find('=') == std::string_view::npos && name.front() != ';' && name.front() != '[';
}

// Every pair the bytes name keeps its value through `text`'s edits, except `skip`'s own key.
inline void RequireOtherValuesKept(const std::vector<IniName>& names,
                                   const kugidama::IniText& before, const kugidama::IniText& after,
                                   const std::vector<IniName>& skip) {
    for (const IniName& name : names) {
        bool skipped = false;
        for (const IniName& own : skip) {
            skipped = skipped || (FoldedName(own.section) == FoldedName(name.section) &&
                                  FoldedName(own.key) == FoldedName(name.key));
        }
        if (!skipped) {
            Require(before.Value(name.section, name.key) == after.Value(name.section, name.key),
                    "a write keeps the value of every other key");
        }
    }
}

}  // namespace kugidama::fuzz
