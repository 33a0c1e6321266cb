#include "core/storage/save_journal.h"

#include <algorithm>
#include <cstring>
#include <optional>
#include <string_view>
#include <system_error>

#include "core/os/file_size_limit.h"
#include "core/os/file_system.h"
#include "core/records/program_error.h"
#include "core/storage/data_file_reading.h"
#include "core/storage/data_files.h"

namespace kugidama {

namespace {

// The journal: for each new file, the day file's name and the new file's name beside the file it
// replaces, each ended by a NUL (no file name holds one).
constexpr char kEnd = '\0';

// Journals far larger than this were written by nobody of ours.
constexpr std::int64_t kJournalSizeLimit = 64 * 1024;

std::string NameText(const std::filesystem::path& name) {
    const std::u8string text = name.u8string();
    return std::string(text.begin(), text.end());
}

std::filesystem::path NameOf(std::string_view text) {
    return std::filesystem::path(std::u8string(text.begin(), text.end()));
}

bool IsDayFileName(const std::filesystem::path& name) {
    return std::any_of(kDayFileNames.begin(), kDayFileNames.end(),
                       [&name](const char* day) { return name == day; });
}

// "<name>.XXXXXX": a new file of the safe write for `name`, six letters or digits after the dot.
bool IsNewFileFor(const std::string& candidate, const std::string& name) {
    if (candidate.size() != name.size() + 7 || !candidate.starts_with(name) ||
        candidate[name.size()] != '.') {
        return false;
    }
    return std::all_of(candidate.begin() + static_cast<std::ptrdiff_t>(name.size()) + 1,
                       candidate.end(), [](char c) {
                           return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                                  (c >= '0' && c <= '9');
                       });
}

struct JournalEntry {
    std::filesystem::path dayFile;    // in the data folder
    std::filesystem::path temporary;  // beside the file the day file's name leads to
};

// The entries a journal's bytes name, those that speak of one of the day files and of a new file
// of the safe write for it; anything else is no concern of a save's.
std::vector<JournalEntry> EntriesIn(const std::string& bytes, const std::filesystem::path& folder) {
    std::vector<std::string_view> fields;
    std::string_view rest(bytes);
    while (!rest.empty()) {
        const std::size_t end = rest.find(kEnd);
        if (end == std::string_view::npos) {
            break;  // a cut-off field: the journal was never put in place like that
        }
        fields.push_back(rest.substr(0, end));
        rest.remove_prefix(end + 1);
    }
    std::vector<JournalEntry> entries;
    for (std::size_t i = 0; i + 1 < fields.size(); i += 2) {
        const std::filesystem::path name = NameOf(fields[i]);
        const std::filesystem::path temporaryName = NameOf(fields[i + 1]);
        if (!IsDayFileName(name) || temporaryName.has_parent_path()) {
            continue;
        }
        const std::filesystem::path target = platform::ReplacementTarget(folder / name);
        if (!IsNewFileFor(NameText(temporaryName), NameText(target.filename()))) {
            continue;
        }
        entries.push_back({folder / name, target.parent_path() / temporaryName});
    }
    return entries;
}

bool Exists(const std::filesystem::path& path) {
    std::error_code error;
    return std::filesystem::symlink_status(path, error).type() !=
           std::filesystem::file_type::not_found;
}

void Remove(const std::filesystem::path& path) {
    std::error_code ignored;
    std::filesystem::remove(path, ignored);
}

// The new files of the safe write beside `name`'s file (and beside the journal): what a process
// killed half-way through writing them left.
void RemoveLeftNewFiles(const std::filesystem::path& folder) {
    std::vector<std::filesystem::path> targets;
    for (const char* name : kDayFileNames) {
        targets.push_back(platform::ReplacementTarget(folder / name));
    }
    targets.push_back(folder / kSaveJournalFileName);
    std::vector<std::filesystem::path> folders;
    for (const std::filesystem::path& target : targets) {
        if (std::find(folders.begin(), folders.end(), target.parent_path()) == folders.end()) {
            folders.push_back(target.parent_path());
        }
    }
    for (const std::filesystem::path& where : folders) {
        std::error_code error;
        std::vector<std::filesystem::path> left;
        for (std::filesystem::directory_iterator entry(where, error), end; !error && entry != end;
             entry.increment(error)) {
            const std::string candidate = NameText(entry->path().filename());
            for (const std::filesystem::path& target : targets) {
                if (target.parent_path() == where &&
                    IsNewFileFor(candidate, NameText(target.filename()))) {
                    left.push_back(entry->path());
                }
            }
        }
        for (const std::filesystem::path& path : left) {
            Remove(path);
        }
    }
}

}  // namespace

bool InterruptedSaveIn(const std::filesystem::path& folder) {
    return Exists(folder / kSaveJournalFileName);
}

void FinishInterruptedSave(const std::filesystem::path& folder) {
    const std::filesystem::path journal = folder / kSaveJournalFileName;
    if (Exists(journal)) {
        const platform::WholeFileRead read = platform::ReadWholeFile(journal, kJournalSizeLimit);
        // A journal is put in place whole, after every file it names was written out whole: what
        // it names and is still waiting takes its name, in the journal's order.
        if (read.outcome == platform::WholeFileRead::Outcome::kRead) {
            for (const JournalEntry& entry : EntriesIn(read.bytes, folder)) {
                if (!Exists(entry.temporary)) {
                    continue;  // in place before the save was cut off
                }
                const platform::FileReplacement moved = platform::MoveIntoPlace(
                    entry.temporary, platform::ReplacementTarget(entry.dayFile));
                if (moved.outcome != platform::FileReplacement::Outcome::kReplaced) {
                    throw ProgramError(PathText(entry.dayFile) + ": " + moved.reason);
                }
            }
        } else if (read.outcome == platform::WholeFileRead::Outcome::kFailed) {
            throw ProgramError(PathText(journal) + ": " + read.reason);
        }
        Remove(journal);
        platform::SyncFolderOf(journal);
    }
    RemoveLeftNewFiles(folder);
}

std::vector<DataFileWrite> WriteDataFilesTogether(const std::filesystem::path& folder,
                                                  const std::vector<DataFileToWrite>& files) {
    // See WriteDataFile.
    platform::LetFileSizeLimitFailWrites();

    std::vector<DataFileWrite> results(files.size());
    std::vector<std::optional<platform::PreparedFile>> prepared(files.size());
    std::size_t preparedCount = 0;
    for (std::size_t i = 0; i < files.size(); ++i) {
        platform::PreparedFile file = platform::WriteBeside(files[i].path, files[i].bytes);
        switch (file.outcome) {
            case platform::FileReplacement::Outcome::kReplaced:
                prepared[i] = std::move(file);
                ++preparedCount;
                break;
            case platform::FileReplacement::Outcome::kNotRegular:
                results[i] = {false, NotARegularFileReason()};
                break;
            case platform::FileReplacement::Outcome::kOthersLink:
                results[i] = {false, OthersLinkReason(file.reason)};
                break;
            case platform::FileReplacement::Outcome::kFailed:
                results[i] = {false, file.reason};
                break;
        }
    }
    const auto undo = [&prepared, &results](std::size_t from, const std::string& reason) {
        for (std::size_t i = from; i < prepared.size(); ++i) {
            if (prepared[i]) {
                Remove(prepared[i]->temporary);
                prepared[i].reset();
                results[i] = {false, reason};
            }
        }
    };

    // One file lands in one rename by itself; several need the journal, which names day files in
    // the data folder only.
    const std::filesystem::path journal = folder / kSaveJournalFileName;
    const bool journalled =
        preparedCount > 1 && std::all_of(files.begin(), files.end(), [&folder](const auto& file) {
            return file.path.parent_path() == folder && IsDayFileName(file.path.filename());
        });
    if (journalled) {
        std::string bytes;
        for (std::size_t i = 0; i < files.size(); ++i) {
            if (prepared[i]) {
                bytes += NameText(files[i].path.filename()) + kEnd;
                bytes += NameText(prepared[i]->temporary.filename()) + kEnd;
            }
        }
        const platform::FileReplacement written = platform::ReplaceWholeFile(journal, bytes);
        if (written.outcome != platform::FileReplacement::Outcome::kReplaced) {
            undo(0, written.reason.empty() ? NotARegularFileReason() : written.reason);
            return results;
        }
    }
    bool anyInPlace = false;
    for (std::size_t i = 0; i < files.size(); ++i) {
        if (!prepared[i]) {
            continue;
        }
        const platform::FileReplacement moved =
            platform::MoveIntoPlace(prepared[i]->temporary, prepared[i]->target);
        if (moved.outcome == platform::FileReplacement::Outcome::kReplaced) {
            results[i] = {true, {}};
            anyInPlace = true;
            continue;
        }
        if (!anyInPlace) {
            // Nothing has changed yet: the save is undone whole, and the files stay as they were.
            undo(i, moved.reason);
            if (journalled) {
                Remove(journal);
            }
            return results;
        }
        // Half the save is in place: the journal and the new files that wait stay for the next
        // writer, who puts them in place before anything else.
        for (std::size_t rest = i; rest < files.size(); ++rest) {
            if (prepared[rest]) {
                results[rest] = {false, moved.reason};
            }
        }
        return results;
    }
    if (journalled) {
        Remove(journal);
        platform::SyncFolderOf(journal);
    }
    return results;
}

}  // namespace kugidama
