// Writing one of the program's data files (the settings file, the day's history) whole. The new
// bytes go to a file of their own beside the old one and take its name in one rename only once
// every byte is on disk, so a reader sees the old file or the new one, and a write that runs out of
// room (a full disk, a file size limit) leaves the old file as it was instead of a cut one.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace kugidama {

struct DataFileWrite {
    bool written = false;
    std::string reason;  // what the system said, when not written (UTF-8)
};

// Replaces the file at `path` with `bytes`, or creates it (and its folder, when that is missing).
// A name that leads to anything but a regular file (a directory, a device, a pipe) is refused and
// left alone: the rename would put a plain file in its place. A file size limit fails the write
// rather than ending the process: the limit's signal is ignored from the first write on.
DataFileWrite WriteDataFile(const std::filesystem::path& path, std::string_view bytes);

}  // namespace kugidama
