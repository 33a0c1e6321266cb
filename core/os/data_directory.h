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

namespace kugidama::platform {

// Called whenever one of the data files is named (core/storage/data_files.h).
std::filesystem::path DataDirectory();

// Called once at the start, before anything is read: why the data folder cannot be used at all, in
// one line of UTF-8 text; empty when it can.
std::string DataDirectoryProblem();

}  // namespace kugidama::platform
