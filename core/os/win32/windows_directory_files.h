// The program's files in the Windows directory, where earlier versions kept them: the settings
// file is carried over into the data folder once, and the sound files are still looked for there.
// The folders come in as arguments, so that the rules can be tried on folders of a test's own.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace kugidama::platform {

// The Windows directory as GetWindowsDirectoryW reports it; empty when it reports none.
std::filesystem::path WindowsDirectory();

struct DataFolderPlaces {
    std::filesystem::path dataFolder;     // DataDirectory()
    std::filesystem::path windowsFolder;  // WindowsDirectory()
    // KUGIDAMA_DIR names the data folder: the viewer (or a test) has said where the files are,
    // and nothing is taken from anywhere else.
    bool folderChosen = false;
};

// The places as this process sees them.
DataFolderPlaces CurrentDataFolderPlaces();

// When the data folder has no KUGIDAMA.INI and the Windows directory has one (and the folder was
// not chosen), copies it into the data folder, making the folder when needed; the original stays
// where it is. Returns why the copy failed, in UTF-8 for the viewer; empty when it was done or
// there was nothing to do. A failed copy leaves no partial file behind.
std::string CarryOverSettingsFile(const DataFolderPlaces& places);

// Where a sound file is looked for, first the data folder.
std::vector<std::filesystem::path> SoundFileFolders(const DataFolderPlaces& places);

}  // namespace kugidama::platform
