// A save of several day files that lands whole or not at all. A saver's close changes the
// settings file's counters and the history file's lines together; a process killed between the
// two renames (a logout that does not wait, an OOM kill, a power cut) would leave a big hit counted
// with no line for it, or a line with no count. So every new file is first written out beside its
// old one, then a journal naming them all is put in place, then the new files take their names in
// order, and last the journal goes. Whoever takes the settings file's lock next finds a journal
// only after a save was cut off half-way: the new files it names are all complete, and putting the
// rest of them in place finishes that save. Without a journal, the new files that are lying about
// were never meant to land and are removed.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "core/storage/data_file_writing.h"

namespace kugidama {

struct DataFileToWrite {
    std::filesystem::path path;
    std::string bytes;
};

// Under the settings file's lock (IniFileLock), for files in `folder`, the data folder: writes each
// of `files` as WriteDataFile does, all of them together. Gives one result per file, in order: a
// file that could not be written out is left as it was and the others are written all the same;
// when none can be put in place, none is.
std::vector<DataFileWrite> WriteDataFilesTogether(const std::filesystem::path& folder,
                                                  const std::vector<DataFileToWrite>& files);

// Under the lock, before a save reads anything: finishes a save that was cut off in `folder`, then
// removes the new files that processes killed while writing them left beside the day's files.
// Throws ProgramError (the reason in the system's words) when a save was cut off and cannot be
// finished; the files then stay as they are, for the next try.
void FinishInterruptedSave(const std::filesystem::path& folder);

// Whether a save was cut off in `folder` (a quick look, without the lock): a saver's start then
// takes the lock to finish it before it reads the day.
bool InterruptedSaveIn(const std::filesystem::path& folder);

}  // namespace kugidama
