/*
 * Turns the day's big-hit list into file bytes and back, passing each line through undecoded, and
 * reports a refused read or write as a ProgramError that names the path.
 */
#include "core/storage/hit_history.h"

#include <algorithm>

#include "core/records/program_error.h"
#include "core/storage/data_file_reading.h"
#include "core/storage/data_file_writing.h"
#include "core/storage/data_files.h"

namespace kugidama {

namespace {

[[noreturn]] void Fail(const char* what, const std::filesystem::path& path,
                       const std::string& reason) {
    throw ProgramError(PathText(path) + " " + what + ": " + reason);
}

}  // namespace

// Appends to what the list already holds, so LoadHitHistory sets the count to 0 first.
void ParseHitHistory(std::string_view bytes, HitHistory& history) {
    // Without a 0x1A byte, find gives npos and the minimum falls back to the size.
    const std::size_t end = std::min(bytes.find('\x1A'), bytes.size());
    std::size_t pos = 0;
    while (pos < end && history.count < HitHistory::kCapacity) {
        const std::size_t cr = std::min(bytes.find('\r', pos), end);
        AddHitLine(history, std::string(bytes.substr(pos, cr - pos)));
        // For "A\r\nB" the last line finds no CR, so cr is 4 and pos becomes 5; the bounds check
        // below then keeps bytes[pos] from being read past the end.
        pos = cr + 1;
        if (pos < end && bytes[pos] == '\n') {
            ++pos;
        }
    }
}

void LoadHitHistory(HitHistory& history, const std::filesystem::path& path, int allcount) {
    // Cleared before the early return, so a day without spins starts with an empty list.
    history.count = 0;
    if (allcount <= 0) {
        return;
    }
    const DataFileRead read = ReadDataFile(path, kHistoryFileSizeLimit);
    if (read.outcome == DataFileRead::Outcome::kRefused) {
        Fail("を読み込めません", path, read.reason);
    }
    ParseHitHistory(read.bytes, history);
}

std::string HitHistoryBytes(const HitHistory& history) {
    std::string bytes;
    // Only the first count entries are in use; an empty list gives no bytes.
    for (int i = 0; i < history.count; ++i) {
        bytes += history.lines[static_cast<std::size_t>(i)];
        bytes += "\r\n";
    }
    return bytes;
}

std::string HitHistoryWriteError(const std::filesystem::path& path, const std::string& reason) {
    return PathText(path) + " に書き込めません: " + reason;
}

void SaveHitHistory(const HitHistory& history, const std::filesystem::path& path) {
    const DataFileWrite write = WriteDataFile(path, HitHistoryBytes(history));
    if (!write.written) {
        throw ProgramError(HitHistoryWriteError(path, write.reason));
    }
}

}  // namespace kugidama
