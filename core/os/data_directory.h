// The folder that holds the settings, history and sound files. $KUGIDAMA_DIR when it is set, on
// every system. Else on Linux $XDG_CONFIG_HOME/kugidama, else $HOME/.config/kugidama; on Windows
// %APPDATA%\kugidama (the roaming application data folder). It is not created here; whoever first
// writes a file there creates it.
// On Linux KUGIDAMA_DIR is taken byte for byte: a name that is not UTF-8 text still means that
// folder (it is then made, when missing, as soon as it is asked for, and reached through its
// descriptor, whose name in /proc is plain text that every message can show).
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace kugidama::platform {

// Called whenever one of the data files is named (core/storage/data_files.h).
std::filesystem::path DataDirectory();

// Called once at the start, before anything is read: why the data folder cannot be used at all, in
// one line of UTF-8 text; empty when it can. On POSIX the folder is made here when it is missing,
// so that one that cannot be made stops the start. On Windows this is also where the settings file of
// an earlier version, kept in the Windows directory, is copied into the data folder (once, when
// the data folder has none); a copy that fails is reported here, so that the program does not
// start on the defaults and later save them over what the viewer had set.
std::string DataDirectoryProblem();

// The folders a sound file is looked for in, the first that holds it wins: the data folder; on
// Windows, unless KUGIDAMA_DIR names the folder, then the Windows directory, where earlier versions
// had the viewer put the sound files.
std::vector<std::filesystem::path> SoundFileFolders();

}  // namespace kugidama::platform
