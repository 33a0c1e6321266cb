// kugidama-register-xscreensaver: puts the saver into the list of the user's ~/.xscreensaver, once,
// and with --remove takes it out again.
//
// The file is replaced in one step (a new file beside it, renamed over it), so xscreensaver, which
// rereads the file whenever it changes, never sees half of it and a failed write leaves the old
// file as it was.
#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <optional>
#include <string>
#include <string_view>

#include "desktop/xscreensaver_registration.h"

namespace {

constexpr std::string_view kProgram = "kugidama-register-xscreensaver";
constexpr std::string_view kHackCommand = "kugidama --root";
constexpr std::string_view kUsage =
    "usage: kugidama-register-xscreensaver [--remove] [--file FILE]\n"
    "\n"
    "Adds the line \"kugidama --root\" to the programs: list of ~/.xscreensaver (or FILE), so\n"
    "that xscreensaver and xscreensaver-settings offer the kugidama screen saver. Every other\n"
    "line of the file stays as it is; a file that lists kugidama already is left alone; a\n"
    "missing file is created. A copy of the file as it was is kept beside it, in\n"
    "FILE.kugidama-before. Run it as the user whose file it is: as root it changes only\n"
    "root's own files. A read-only file is left as it is.\n"
    "\n"
    "  --remove   take kugidama out of the list again (run it before uninstalling kugidama):\n"
    "             the file comes back byte for byte when nothing else changed it since it was\n"
    "             added; otherwise only kugidama's lines go.\n";
// Beside the file: the file as it was before the line was added.
constexpr std::string_view kBeforeNoteSuffix = ".kugidama-before";

// Carries a finished message from wherever the work stops up to main, which prints it and exits
// with 1. It does not derive from std::exception, so a handler must name this type.
class Failure {
  public:
    explicit Failure(std::string message) : message_(std::move(message)) {}
    const std::string& message() const { return message_; }

  private:
    std::string message_;
};

// Reads errno, so it must run before any other call that could change it, such as close or unlink.
std::string SystemError(std::string_view what, const std::string& path) {
    return std::string(what) + " " + path + ": " + std::strerror(errno);
}

// The whole file, or nothing when there is none.
std::optional<std::string> ReadFile(const std::string& path) {
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        // Only a missing file gives nullopt. Any other error throws, so that an unreadable file is
        // not mistaken for an absent one and replaced by a new list.
        if (errno == ENOENT) {
            return std::nullopt;
        }
        throw Failure(SystemError("cannot read", path));
    }
    std::string contents;
    char buffer[8192];
    while (true) {
        const ssize_t n = read(fd, buffer, sizeof buffer);
        // A signal interrupted the read before any byte arrived; the same read is tried again.
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n < 0) {
            // The message is built before close, which may overwrite errno.
            const std::string message = SystemError("cannot read", path);
            close(fd);
            throw Failure(message);
        }
        if (n == 0) {
            break;
        }
        contents.append(buffer, static_cast<std::size_t>(n));
    }
    close(fd);
    return contents;
}

// A link (dotfiles kept elsewhere) is followed, so the link stays and its target gets the list.
std::string FileToWrite(const std::string& path) {
    char resolved[PATH_MAX];
    // realpath fails for a file that does not exist yet; the path is then used as given.
    if (realpath(path.c_str(), resolved) != nullptr) {
        return resolved;
    }
    return path;
}

std::string FolderOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) {
        return ".";
    }
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string UserName(uid_t user) {
    if (const passwd* entry = getpwuid(user); entry != nullptr && entry->pw_name != nullptr) {
        return entry->pw_name;
    }
    return "uid " + std::to_string(user);
}

// Called before the file (and the copy kept beside it) is written or removed.
//
// As root, with someone else's HOME (sudo -E) or --file in someone else's folder: refused. A file
// root wrote there would be root's and private, so the user's xscreensaver could no longer read it
// nor this command, run by the user, take the line out again; and root following a user's links
// could be led to replace any file on the machine. So every name on the way, the link and the file
// it leads to and their folders, must be root's own; otherwise the user runs the command.
//
// A file its owner made read-only is not replaced behind their back: the user has said that it
// stays as it is (xscreensaver-settings cannot save it either).
void RefuseUnlessOursToChange(const std::string& path) {
    if (geteuid() == 0) {
        const std::string target = FileToWrite(path);
        for (const std::string& name : {path, FolderOf(path), target, FolderOf(target)}) {
            struct stat info {};
            if (lstat(name.c_str(), &info) == 0 && info.st_uid != 0) {
                throw Failure(name + " belongs to " + UserName(info.st_uid) +
                              ", and this command runs as root: nothing changed. Run it as " +
                              UserName(info.st_uid) +
                              " (without sudo), so that the file stays theirs");
            }
        }
    }
    const std::string target = FileToWrite(path);
    struct stat info {};
    if (stat(target.c_str(), &info) == 0 && S_ISREG(info.st_mode) &&
        ((info.st_mode & S_IWUSR) == 0 || access(target.c_str(), W_OK) != 0)) {
        throw Failure("cannot write " + path +
                      ": the file is read-only, and stays as it is; nothing changed. Make it "
                      "writable (chmod u+w) to let the command change it");
    }
}

// `modeFrom`: the file whose permissions the new file takes; without one (or when it is not
// there) the file keeps its own, and a first file gets those a new file gets here.
void ReplaceFile(const std::string& path, const std::string& text,
                 const std::string& modeFrom = {}) {
    const std::string target = FileToWrite(path);
    std::string temporary = target + ".kugidama-XXXXXX";
    // The temporary file lies in the target's own folder, because rename replaces a file in one
    // step only within one file system. mkstemp fills in the X's and creates the file open to its
    // owner alone.
    const int fd = mkstemp(temporary.data());
    if (fd < 0) {
        throw Failure(SystemError("cannot write beside", target));
    }
    struct stat old {};
    mode_t mode = 0;
    // The first stat that succeeds fills `old`: modeFrom comes first, then the file being
    // replaced.
    if ((!modeFrom.empty() && stat(modeFrom.c_str(), &old) == 0) ||
        stat(target.c_str(), &old) == 0) {
        mode = old.st_mode & 07777;
    } else {
        // The umask can only be read by setting it, so it is set to 0 and put back at once. A mask
        // of 022 gives 0666 & ~022 = 0644.
        const mode_t mask = umask(0);
        umask(mask);
        mode = 0666 & ~mask;
    }
    // The mode is set before the first byte is written. From here `written` stays true only while
    // every step has succeeded.
    bool written = fchmod(fd, mode) == 0;
    std::size_t done = 0;
    while (written && done < text.size()) {
        const ssize_t n = write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        // A write may take fewer bytes than asked. If 4096 of 10000 are taken, `done` becomes 4096
        // and the next round offers the other 5904.
        written = n > 0;
        if (written) {
            done += static_cast<std::size_t>(n);
        }
    }
    // The bytes must reach the disk before the rename; otherwise a crash could leave the new name
    // on an incomplete file.
    written = written && fsync(fd) == 0;
    const std::string error = written ? std::string() : SystemError("cannot write", temporary);
    // close stands first in the condition so that the descriptor is closed even after a failed
    // write.
    written = close(fd) == 0 && written;
    if (!written || rename(temporary.c_str(), target.c_str()) != 0) {
        // An empty `error` means that close or rename failed, and errno still tells why. The
        // message is built before unlink can change errno.
        const std::string message = !error.empty() ? error : SystemError("cannot replace", target);
        unlink(temporary.c_str());
        throw Failure(message);
    }
}

void RemoveFile(const std::string& path) {
    if (unlink(path.c_str()) != 0 && errno != ENOENT) {
        throw Failure(SystemError("cannot remove", path));
    }
}

// The note of the file before the line was added lies beside the file it is about (the link's
// target, for a link), and is as private as that file.
std::string BeforeNotePath(const std::string& path) {
    // Resolving the link first gives the same note path whether the user names the link or its
    // target.
    return FileToWrite(path) + std::string(kBeforeNoteSuffix);
}

// Writes the note first and then the file; when the file cannot be written, the note goes again.
void ReplaceKeepingBefore(const std::string& path, const std::string& text,
                          const kugidama::XscreensaverBefore& before) {
    RefuseUnlessOursToChange(path);
    const std::string note = BeforeNotePath(path);
    ReplaceFile(note, kugidama::XscreensaverBeforeNote(before), FileToWrite(path));
    try {
        ReplaceFile(path, text);
    } catch (const Failure&) {
        unlink(note.c_str());
        throw;
    }
}

std::string DefaultFile() {
    const char* home = std::getenv("HOME");
    // An empty HOME is refused as well, which also keeps path.back() below valid.
    if (home == nullptr || *home == '\0') {
        throw Failure("HOME is not set; name the file with --file");
    }
    std::string path = home;
    // "/root" becomes "/root/.xscreensaver", while "/" gets no second slash.
    if (path.back() != '/') {
        path += '/';
    }
    return path + ".xscreensaver";
}

int Register(const std::string& path) {
    const std::optional<std::string> old = ReadFile(path);
    if (!old) {
        // The `false` records that there was no file, which later lets Remove delete the file
        // instead of leaving an empty list.
        ReplaceKeepingBefore(path, kugidama::NewXscreensaverConfig(kHackCommand), {false, {}});
        std::cout << "Created " << path << " listing \"" << kHackCommand
                  << "\".\nxscreensaver adds its own screen savers after it when it starts.\n";
        return 0;
    }
    const kugidama::XscreensaverRegistration result =
        kugidama::RegisterInXscreensaverConfig(*old, kHackCommand);
    switch (result.listing) {
        case kugidama::XscreensaverListing::kAdded:
            // The note keeps the exact bytes the new text was made from. Remove repeats the
            // addition on them and compares the result with the file to learn whether anything
            // else has changed.
            ReplaceKeepingBefore(path, result.text, {true, *old});
            std::cout << "Added \"" << kHackCommand << "\" to the list in " << path
                      << ".\nxscreensaver-settings now offers it; choose it there.\n"
                         "Before uninstalling kugidama, take it out again with "
                         "kugidama-register-xscreensaver --remove.\n";
            break;
        case kugidama::XscreensaverListing::kListed:
            std::cout << "kugidama is already in the list in " << path << "; nothing changed.\n";
            break;
        case kugidama::XscreensaverListing::kListedDisabled:
            std::cout << "kugidama is in the list in " << path
                      << " but switched off; nothing changed.\nSwitch it on in "
                         "xscreensaver-settings.\n";
            break;
    }
    return 0;
}

int Remove(const std::string& path) {
    const std::optional<std::string> current = ReadFile(path);
    if (!current) {
        std::cout << "There is no " << path << "; nothing to remove.\n";
        return 0;
    }
    const std::string notePath = BeforeNotePath(path);
    const std::optional<std::string> note = ReadFile(notePath);
    std::optional<kugidama::XscreensaverBefore> before;
    if (note) {
        before = kugidama::ParseXscreensaverBeforeNote(*note);
        if (!before) {
            std::cerr << kProgram << ": " << notePath
                      << " is not a copy this command kept; it is left alone.\n";
        }
    }
    const kugidama::XscreensaverUnregistration result =
        kugidama::UnregisterFromXscreensaverConfig(*current, before, kHackCommand);
    if (result.removal == kugidama::XscreensaverRemoval::kRestored ||
        result.removal == kugidama::XscreensaverRemoval::kLinesRemoved) {
        RefuseUnlessOursToChange(path);
    }
    switch (result.removal) {
        case kugidama::XscreensaverRemoval::kNotListed:
            std::cout << "kugidama is not in the list in " << path << "; nothing changed.\n";
            return 0;
        case kugidama::XscreensaverRemoval::kTangled:
            throw Failure("kugidama's entry in the list in " + path +
                          " shares its lines with other entries; nothing changed. Take it out "
                          "by hand in xscreensaver-settings or an editor");
        case kugidama::XscreensaverRemoval::kRestored:
            if (result.fileExists) {
                ReplaceFile(path, result.text);
                std::cout << "Took \"" << kHackCommand << "\" out of " << path
                          << ": the file is back as it was before it was added.\n";
            } else {
                RemoveFile(FileToWrite(path));
                std::cout << "Removed " << path
                          << ", which kugidama-register-xscreensaver had created.\n";
            }
            break;
        case kugidama::XscreensaverRemoval::kLinesRemoved:
            ReplaceFile(path, result.text);
            std::cout << "Took \"" << kHackCommand << "\" out of the list in " << path
                      << "; every other line stays as it is.\n";
            break;
    }
    if (before) {
        RemoveFile(notePath);
    }
    return 0;
}

int Run(int argc, char** argv) {
    std::optional<std::string> file;
    bool remove = false;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "--help" || arg == "-h") {
            std::cout << kUsage;
            return 0;
        }
        // The name is consumed here by ++i, so a file called "--remove" is not taken for the
        // option. A --file with no name after it falls through to the unknown-argument error, and
        // when it is given twice the last one counts.
        if (arg == "--file" && i + 1 < argc) {
            file = argv[++i];
            continue;
        }
        if (arg == "--remove") {
            remove = true;
            continue;
        }
        std::cerr << kProgram << ": unknown argument \"" << arg << "\"\n\n" << kUsage;
        // Wrong usage exits with 2, apart from the 1 that main returns for a Failure.
        return 2;
    }
    // HOME is looked at only when no --file was given, so the command works without it otherwise.
    const std::string path = file ? *file : DefaultFile();
    return remove ? Remove(path) : Register(path);
}

}  // namespace

int main(int argc, char** argv) {
    try {
        return Run(argc, argv);
    } catch (const Failure& failure) {
        std::cerr << kProgram << ": " << failure.message() << '\n';
        return 1;
    }
}
