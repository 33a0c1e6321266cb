// kugidama-register-xscreensaver: puts the saver into the list of the user's ~/.xscreensaver, once.
//
// The file is replaced in one step (a new file beside it, renamed over it), so xscreensaver, which
// rereads the file whenever it changes, never sees half of it and a failed write leaves the old
// file as it was.
#include <fcntl.h>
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
    "usage: kugidama-register-xscreensaver [--file FILE]\n"
    "\n"
    "Adds the line \"kugidama --root\" to the programs: list of ~/.xscreensaver (or FILE), so\n"
    "that xscreensaver and xscreensaver-settings offer the kugidama screen saver. Every other\n"
    "line of the file stays as it is; a file that lists kugidama already is left alone; a\n"
    "missing file is created.\n";

class Failure {
  public:
    explicit Failure(std::string message) : message_(std::move(message)) {}
    const std::string& message() const { return message_; }

  private:
    std::string message_;
};

std::string SystemError(std::string_view what, const std::string& path) {
    return std::string(what) + " " + path + ": " + std::strerror(errno);
}

// The whole file, or nothing when there is none.
std::optional<std::string> ReadFile(const std::string& path) {
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        if (errno == ENOENT) {
            return std::nullopt;
        }
        throw Failure(SystemError("cannot read", path));
    }
    std::string contents;
    char buffer[8192];
    while (true) {
        const ssize_t n = read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n < 0) {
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
    if (realpath(path.c_str(), resolved) != nullptr) {
        return resolved;
    }
    return path;
}

void ReplaceFile(const std::string& path, const std::string& text) {
    const std::string target = FileToWrite(path);
    std::string temporary = target + ".kugidama-XXXXXX";
    const int fd = mkstemp(temporary.data());
    if (fd < 0) {
        throw Failure(SystemError("cannot write beside", target));
    }
    // The new file takes the old one's permissions; a first file those a new file gets here.
    struct stat old {};
    mode_t mode = 0;
    if (stat(target.c_str(), &old) == 0) {
        mode = old.st_mode & 07777;
    } else {
        const mode_t mask = umask(0);
        umask(mask);
        mode = 0666 & ~mask;
    }
    bool written = fchmod(fd, mode) == 0;
    std::size_t done = 0;
    while (written && done < text.size()) {
        const ssize_t n = write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        written = n > 0;
        if (written) {
            done += static_cast<std::size_t>(n);
        }
    }
    written = written && fsync(fd) == 0;
    const std::string error = written ? std::string() : SystemError("cannot write", temporary);
    written = close(fd) == 0 && written;
    if (!written || rename(temporary.c_str(), target.c_str()) != 0) {
        const std::string message = !error.empty() ? error : SystemError("cannot replace", target);
        unlink(temporary.c_str());
        throw Failure(message);
    }
}

std::string DefaultFile() {
    const char* home = std::getenv("HOME");
    if (home == nullptr || *home == '\0') {
        throw Failure("HOME is not set; name the file with --file");
    }
    std::string path = home;
    if (path.back() != '/') {
        path += '/';
    }
    return path + ".xscreensaver";
}

int Run(int argc, char** argv) {
    std::optional<std::string> file;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "--help" || arg == "-h") {
            std::cout << kUsage;
            return 0;
        }
        if (arg == "--file" && i + 1 < argc) {
            file = argv[++i];
            continue;
        }
        std::cerr << kProgram << ": unknown argument \"" << arg << "\"\n\n" << kUsage;
        return 2;
    }
    const std::string path = file ? *file : DefaultFile();

    const std::optional<std::string> old = ReadFile(path);
    if (!old) {
        ReplaceFile(path, kugidama::NewXscreensaverConfig(kHackCommand));
        std::cout << "Created " << path << " listing \"" << kHackCommand
                  << "\".\nxscreensaver adds its own screen savers after it when it starts.\n";
        return 0;
    }
    const kugidama::XscreensaverRegistration result =
        kugidama::RegisterInXscreensaverConfig(*old, kHackCommand);
    switch (result.listing) {
        case kugidama::XscreensaverListing::kAdded:
            ReplaceFile(path, result.text);
            std::cout << "Added \"" << kHackCommand << "\" to the list in " << path
                      << ".\nxscreensaver-settings now offers it; choose it there.\n";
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

}  // namespace

int main(int argc, char** argv) {
    try {
        return Run(argc, argv);
    } catch (const Failure& failure) {
        std::cerr << kProgram << ": " << failure.message() << '\n';
        return 1;
    }
}
