#include "desktop/xscreensaver_registration.h"

#include <cctype>
#include <cstddef>
#include <optional>
#include <vector>

namespace kugidama {
namespace {

// One line of the file as stored: its bytes without the line end, and whether a line end followed.
struct FileLine {
    std::string_view bytes;
    bool ended;
};

std::vector<FileLine> SplitLines(std::string_view text) {
    std::vector<FileLine> lines;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        if (end == std::string_view::npos) {
            lines.push_back({text, false});
            break;
        }
        lines.push_back({text.substr(0, end), true});
        text.remove_prefix(end + 1);
    }
    return lines;
}

bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

std::string_view Strip(std::string_view text) {
    while (!text.empty() && IsBlank(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && IsBlank(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}

bool EqualIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(a[i])) !=
            std::tolower(static_cast<unsigned char>(b[i]))) {
            return false;
        }
    }
    return true;
}

// xscreensaver joins a line ending in a backslash with the next one. It looks at the line with its
// line end and only when that is longer than two bytes, so a lone "\" never continues the first
// line of an entry.
bool ContinuesOnNextLine(const FileLine& line, bool firstOfEntry) {
    if (!line.ended || line.bytes.empty() || line.bytes.back() != '\\') {
        return false;
    }
    return !firstOfEntry || line.bytes.size() >= 2;
}

// The value as xscreensaver reads it: backslash-newline removed, then "\n", "\r", "\t" turned into
// those characters and any other backslash dropped in front of the character it escapes.
std::string Unescape(std::string_view joined) {
    std::string out;
    for (std::size_t i = 0; i < joined.size(); ++i) {
        if (joined[i] != '\\' || i + 1 >= joined.size()) {
            out += joined[i];
            continue;
        }
        const char next = joined[++i];
        out += next == 'n' ? '\n' : next == 'r' ? '\r' : next == 't' ? '\t' : next;
    }
    return out;
}

// The `programs:` entry that xscreensaver uses (the last one in the file wins): the first and the
// last of its lines, and the value as xscreensaver reads it.
struct ProgramsEntry {
    std::size_t first;
    std::size_t last;
    std::string value;
};

std::optional<ProgramsEntry> FindProgramsEntry(const std::vector<FileLine>& lines) {
    std::optional<ProgramsEntry> found;
    std::size_t index = 0;
    while (index < lines.size()) {
        const std::size_t first = index;
        std::string joined;
        while (true) {
            const FileLine& line = lines[index];
            const bool continues = ContinuesOnNextLine(line, index == first);
            joined += continues ? line.bytes.substr(0, line.bytes.size() - 1) : line.bytes;
            ++index;
            if (!continues || index == lines.size()) {
                break;
            }
        }
        const std::string logical = Unescape(joined);
        const std::string_view stripped = Strip(logical);
        if (stripped.empty() || stripped.front() == '#' || stripped.front() == '!' ||
            stripped.front() == ';') {
            continue;
        }
        const std::size_t colon = stripped.find(':');
        if (colon == std::string_view::npos ||
            !EqualIgnoringCase(Strip(stripped.substr(0, colon)), "programs")) {
            continue;
        }
        found = ProgramsEntry{first, index - 1, std::string(stripped.substr(colon + 1))};
    }
    return found;
}

// The name of the program a command runs: its first word without any folder.
std::string_view ProgramName(std::string_view command) {
    command = Strip(command);
    std::size_t end = 0;
    while (end < command.size() && !IsBlank(command[end])) {
        ++end;
    }
    command = command.substr(0, end);
    const std::size_t slash = command.rfind('/');
    return slash == std::string_view::npos ? command : command.substr(slash + 1);
}

struct HackLine {
    bool enabled;
    std::string_view command;
};

// One line of the list: ["-"] [visual ":"] ["\"" label "\""] command.
HackLine ParseHackLine(std::string_view line) {
    HackLine hack{true, {}};
    auto skipBlanks = [&line] {
        while (!line.empty() && std::isspace(static_cast<unsigned char>(line.front()))) {
            line.remove_prefix(1);
        }
    };
    skipBlanks();
    if (!line.empty() && line.front() == '-') {
        hack.enabled = false;
        line.remove_prefix(1);
        skipBlanks();
    }
    std::size_t word = 0;
    while (word < line.size() && line[word] != ':' && line[word] != '"' &&
           !std::isspace(static_cast<unsigned char>(line[word]))) {
        ++word;
    }
    if (word < line.size() && line[word] == ':') {
        line.remove_prefix(word + 1);
        skipBlanks();
    }
    if (!line.empty() && line.front() == '"') {
        const std::size_t close = line.find('"', 1);
        line.remove_prefix(close == std::string_view::npos ? line.size() : close + 1);
        skipBlanks();
    }
    hack.command = line;
    return hack;
}

// Spaces and tabs from column `from` to column `to`, with tabs every eight columns, as
// xscreensaver lines up its own file.
std::string PadToColumn(std::size_t from, std::size_t to) {
    std::string pad;
    const std::size_t lastTab = to / 8 * 8;
    while (from < lastTab) {
        pad += '\t';
        from = (from / 8 + 1) * 8;
    }
    while (from < to) {
        pad += ' ';
        ++from;
    }
    return pad;
}

// The saver's line of the list, ending the entry with "\n" and, when more lines of the list
// follow, continuing with a backslash.
std::string HackLineText(std::string_view command, bool moreFollow) {
    constexpr std::size_t kCommandColumn = 32;
    constexpr std::size_t kEndColumn = 75;
    std::string text = PadToColumn(0, kCommandColumn);
    text += command;
    const std::size_t column = kCommandColumn + command.size();
    if (column < kEndColumn) {
        text += PadToColumn(column, kEndColumn);
    }
    text += moreFollow ? " \\n\\" : " \\n";
    return text;
}

// A whole `programs:` entry listing only the command, in the layout xscreensaver writes.
std::string ProgramsBlock(std::string_view command) {
    std::string block = "programs:";
    block += PadToColumn(block.size(), 77);
    block += " \\\n";
    block += HackLineText(command, true);
    block += "\n\n";
    return block;
}

bool EndsWithEscapedNewline(std::string_view bytes) {
    bytes = Strip(bytes);
    if (bytes.size() < 2 || bytes.back() != 'n') {
        return false;
    }
    // "\n" ends the entry only when its backslash is not itself escaped.
    std::size_t backslashes = 0;
    for (std::size_t i = bytes.size() - 1; i > 0 && bytes[i - 1] == '\\'; --i) {
        ++backslashes;
    }
    return backslashes % 2 == 1;
}

std::string Join(const std::vector<std::string>& lines, bool endsWithLineEnd) {
    std::string text;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        text += lines[i];
        if (i + 1 < lines.size() || endsWithLineEnd) {
            text += '\n';
        }
    }
    return text;
}

// The lines of one entry joined as xscreensaver joins them (the backslash before each line end
// dropped), with where each line's bytes start in the joined text.
struct JoinedEntry {
    std::string raw;
    std::vector<std::size_t> lineStart;  // by line, counted from the entry's first
    std::vector<std::size_t> lineOf;     // by byte of `raw`: the line in the file
};

JoinedEntry JoinEntry(const std::vector<FileLine>& lines, std::size_t first, std::size_t last) {
    JoinedEntry entry;
    for (std::size_t i = first; i <= last; ++i) {
        std::string_view part = lines[i].bytes;
        if (ContinuesOnNextLine(lines[i], i == first)) {
            part.remove_suffix(1);
        }
        entry.lineStart.push_back(entry.raw.size());
        entry.raw += part;
        entry.lineOf.insert(entry.lineOf.end(), part.size(), i);
    }
    return entry;
}

// Where one entry of the saver lies in the joined text: from its first visible byte to the end
// of the "\n" that ends it (or of its last visible byte when none does).
struct HackSpan {
    std::size_t begin;
    std::size_t end;
};

std::optional<HackSpan> FindSaverEntry(const JoinedEntry& entry, std::string_view name) {
    const std::size_t colon = entry.raw.find(':');
    if (colon == std::string::npos) {
        return std::nullopt;
    }
    const std::string& raw = entry.raw;
    auto check = [&](std::size_t begin, std::size_t textEnd,
                     std::size_t end) -> std::optional<HackSpan> {
        const std::string text = Unescape(raw.substr(begin, textEnd - begin));
        const HackLine hack = ParseHackLine(text);
        if (hack.command.empty() || ProgramName(hack.command) != name) {
            return std::nullopt;
        }
        while (begin < textEnd && IsBlank(raw[begin])) {
            ++begin;
        }
        if (end == textEnd) {
            while (end > begin && IsBlank(raw[end - 1])) {
                --end;
            }
        }
        return HackSpan{begin, end};
    };
    std::size_t begin = colon + 1;
    std::size_t i = begin;
    while (i < raw.size()) {
        if (raw[i] != '\\' || i + 1 >= raw.size()) {
            ++i;
            continue;
        }
        if (raw[i + 1] == 'n') {
            if (const auto span = check(begin, i, i + 2)) {
                return span;
            }
            begin = i + 2;
        }
        i += 2;
    }
    return check(begin, raw.size(), raw.size());
}

struct OutLine {
    std::string bytes;
    bool ended;
};

std::string JoinOutLines(const std::vector<OutLine>& lines) {
    std::string text;
    for (const OutLine& line : lines) {
        text += line.bytes;
        if (line.ended) {
            text += '\n';
        }
    }
    return text;
}

enum class CutResult { kCut, kNone, kTangled };

// Takes the first entry of the saver out of `text`'s list. An entry on lines of its own loses
// those lines; one that shares its line with others is cut out of that line.
CutResult CutOneSaverEntry(std::string& text, std::string_view name) {
    const std::vector<FileLine> lines = SplitLines(text);
    const std::optional<ProgramsEntry> programs = FindProgramsEntry(lines);
    if (!programs) {
        return CutResult::kNone;
    }
    const JoinedEntry entry = JoinEntry(lines, programs->first, programs->last);
    const std::optional<HackSpan> span = FindSaverEntry(entry, name);
    if (!span || span->begin >= span->end) {
        return CutResult::kNone;
    }
    const std::size_t firstLine = entry.lineOf[span->begin];
    const std::size_t lastLine = entry.lineOf[span->end - 1];
    auto blank = [&entry](std::size_t from, std::size_t to) {
        for (std::size_t i = from; i < to; ++i) {
            if (!IsBlank(entry.raw[i])) {
                return false;
            }
        }
        return true;
    };
    const std::size_t lineBegin = entry.lineStart[firstLine - programs->first];
    const std::size_t lineEnd = lastLine == programs->last
                                    ? entry.raw.size()
                                    : entry.lineStart[lastLine + 1 - programs->first];

    std::vector<OutLine> out;
    for (const FileLine& line : lines) {
        out.push_back({std::string(line.bytes), line.ended});
    }
    if (blank(lineBegin, span->begin) && blank(span->end, lineEnd)) {
        out.erase(out.begin() + static_cast<std::ptrdiff_t>(firstLine),
                  out.begin() + static_cast<std::ptrdiff_t>(lastLine) + 1);
        // The list ended with the saver: the line before it now ends the list, and must not
        // carry it on into whatever follows.
        const bool endedTheList =
            lastLine == programs->last && !ContinuesOnNextLine(lines[lastLine], false);
        if (endedTheList && firstLine > programs->first &&
            ContinuesOnNextLine(lines[firstLine - 1], firstLine - 1 == programs->first)) {
            out[firstLine - 1].bytes.pop_back();
            out[firstLine - 1].ended = true;
        }
    } else if (firstLine == lastLine) {
        std::string& line = out[firstLine].bytes;
        line.erase(span->begin - lineBegin, span->end - span->begin);
    } else {
        return CutResult::kTangled;
    }
    text = JoinOutLines(out);
    return CutResult::kCut;
}

constexpr std::string_view kNoteHeader =
    "kugidama-register-xscreensaver: the file before kugidama was added\n";
constexpr std::string_view kNoteAbsent = "file: absent\n";
constexpr std::string_view kNotePresent = "file: present\n";

}  // namespace

XscreensaverRegistration RegisterInXscreensaverConfig(std::string_view config,
                                                      std::string_view command) {
    const std::vector<FileLine> lines = SplitLines(config);
    const std::optional<ProgramsEntry> programs = FindProgramsEntry(lines);
    const std::string_view name = ProgramName(command);

    if (!programs) {
        std::string text(config);
        if (!text.empty() && text.back() != '\n') {
            text += '\n';
        }
        if (!text.empty()) {
            text += '\n';
        }
        text += ProgramsBlock(command);
        return {XscreensaverListing::kAdded, text};
    }

    std::string_view rest = programs->value;
    while (!rest.empty()) {
        const std::size_t end = rest.find('\n');
        const HackLine hack = ParseHackLine(rest.substr(0, end));
        if (!hack.command.empty() && ProgramName(hack.command) == name) {
            return {
                hack.enabled ? XscreensaverListing::kListed : XscreensaverListing::kListedDisabled,
                std::string(config)};
        }
        rest.remove_prefix(end == std::string_view::npos ? rest.size() : end + 1);
    }

    std::vector<std::string> out;
    for (const FileLine& line : lines) {
        out.emplace_back(line.bytes);
    }
    bool endsWithLineEnd = lines.empty() || lines.back().ended;
    const std::size_t last = programs->last;
    const std::string_view lastBytes = lines[last].bytes;
    const auto at = out.begin() + static_cast<std::ptrdiff_t>(last);

    if (last > programs->first && Strip(lastBytes).empty()) {
        // The list ends with a blank line after "\n\", as xscreensaver writes it: the saver's
        // line goes in before that blank line and nothing else changes.
        out.insert(at, HackLineText(command, true));
    } else if (!lastBytes.empty() && lastBytes.back() == '\\') {
        // A backslash on the file's last line: the list goes on into the line we add.
        out.insert(at + 1, HackLineText(command, false));
        endsWithLineEnd = true;
    } else {
        // The last entry ends the list: it gets the backslash that carries the list on to the
        // saver's line, and the end of entry "\n" first when it has none.
        std::string& lastLine = out[last];
        const bool headerOnly = last == programs->first && Strip(programs->value).empty();
        if (!headerOnly && !EndsWithEscapedNewline(lastBytes)) {
            lastLine += " \\n";
        }
        lastLine += '\\';
        out.insert(out.begin() + static_cast<std::ptrdiff_t>(last) + 1,
                   HackLineText(command, false));
        // Our line is the file's last one when the list was: it gets a line end.
        endsWithLineEnd = endsWithLineEnd || last + 1 == lines.size();
    }
    return {XscreensaverListing::kAdded, Join(out, endsWithLineEnd)};
}

std::string NewXscreensaverConfig(std::string_view command) {
    std::string text =
        "# XScreenSaver Preferences File\n"
        "# Started by kugidama-register-xscreensaver; xscreensaver lists its own hacks after this "
        "one.\n\n";
    text += ProgramsBlock(command);
    return text;
}

}  // namespace kugidama

namespace kugidama {

std::string XscreensaverBeforeNote(const XscreensaverBefore& before) {
    std::string note(kNoteHeader);
    if (!before.existed) {
        note += kNoteAbsent;
        return note;
    }
    note += kNotePresent;
    note += before.text;
    return note;
}

std::optional<XscreensaverBefore> ParseXscreensaverBeforeNote(std::string_view note) {
    if (!note.starts_with(kNoteHeader)) {
        return std::nullopt;
    }
    note.remove_prefix(kNoteHeader.size());
    if (note == kNoteAbsent) {
        return XscreensaverBefore{false, {}};
    }
    if (note.starts_with(kNotePresent)) {
        note.remove_prefix(kNotePresent.size());
        return XscreensaverBefore{true, std::string(note)};
    }
    return std::nullopt;
}

XscreensaverUnregistration UnregisterFromXscreensaverConfig(
    std::string_view config, const std::optional<XscreensaverBefore>& before,
    std::string_view command) {
    if (before) {
        // Adding is a function of the file before it, so the file is untouched since then
        // exactly when adding to `before` makes it again.
        bool untouched = false;
        if (!before->existed) {
            untouched = config == NewXscreensaverConfig(command);
        } else {
            const XscreensaverRegistration made =
                RegisterInXscreensaverConfig(before->text, command);
            untouched = made.listing == XscreensaverListing::kAdded && made.text == config;
        }
        if (untouched) {
            return {XscreensaverRemoval::kRestored, before->existed, before->text};
        }
    }

    const std::string_view name = ProgramName(command);
    std::string text(config);
    bool cut = false;
    // Each round takes one entry and so at least one byte: the loop ends.
    while (true) {
        const CutResult result = CutOneSaverEntry(text, name);
        if (result == CutResult::kTangled) {
            return {XscreensaverRemoval::kTangled, true, std::string(config)};
        }
        if (result == CutResult::kNone) {
            break;
        }
        cut = true;
    }
    if (!cut) {
        return {XscreensaverRemoval::kNotListed, true, std::string(config)};
    }
    return {XscreensaverRemoval::kLinesRemoved, true, text};
}

}  // namespace kugidama
