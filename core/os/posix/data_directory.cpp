#include "core/os/data_directory.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <system_error>

#include "core/os/file_system.h"

namespace kugidama::platform {

namespace {

// A folder whose name is not UTF-8 text could not be shown in any message, nor handed to the
// front end's text-based file calls. Such a folder is opened by its bytes once, and its files are
// reached through the open descriptor's name in /proc, which is plain text and leads to exactly
// that folder.
struct BytesNamedDirectory {
    std::string bytes;
    int descriptor = -1;
    int error = 0;
};
BytesNamedDirectory& HeldDirectory() {
    static BytesNamedDirectory held;
    return held;
}

std::string Environment(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr ? value : "";
}

// Whether the bytes are UTF-8 text: no stray or missing continuation bytes, no overlong forms, no
// surrogates, nothing beyond U+10FFFF.
bool IsUtf8Text(const std::string& bytes) {
    std::size_t i = 0;
    while (i < bytes.size()) {
        const auto lead = static_cast<unsigned char>(bytes[i]);
        std::size_t length = 0;
        char32_t code = 0;
        char32_t lowest = 0;
        if (lead < 0x80) {
            ++i;
            continue;
        } else if ((lead & 0xE0) == 0xC0) {
            length = 2, code = lead & 0x1F, lowest = 0x80;
        } else if ((lead & 0xF0) == 0xE0) {
            length = 3, code = lead & 0x0F, lowest = 0x800;
        } else if ((lead & 0xF8) == 0xF0) {
            length = 4, code = lead & 0x07, lowest = 0x10000;
        } else {
            return false;
        }
        if (i + length > bytes.size()) {
            return false;
        }
        for (std::size_t k = 1; k < length; ++k) {
            const auto next = static_cast<unsigned char>(bytes[i + k]);
            if ((next & 0xC0) != 0x80) {
                return false;
            }
            code = (code << 6) | (next & 0x3F);
        }
        if (code < lowest || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) {
            return false;
        }
        i += length;
    }
    return true;
}

// Makes the folder and those above it, as mkdir -p does; the error of the last step that failed.
int MakeDirectories(const std::string& path) {
    for (std::size_t slash = path.find('/', 1); slash != std::string::npos;
         slash = path.find('/', slash + 1)) {
        ::mkdir(path.substr(0, slash).c_str(), 0777);
    }
    if (::mkdir(path.c_str(), 0777) != 0 && errno != EEXIST) {
        return errno;
    }
    return 0;
}

const BytesNamedDirectory& OpenByBytes(const std::string& bytes) {
    BytesNamedDirectory& held = HeldDirectory();
    if (held.bytes == bytes && held.descriptor >= 0) {
        return held;
    }
    if (held.descriptor >= 0) {
        ::close(held.descriptor);
    }
    held = {bytes, -1, 0};
    // Made here rather than at the first save: only an open folder has a name to give.
    held.error = MakeDirectories(bytes);
    held.descriptor = ::open(bytes.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    if (held.descriptor < 0) {
        held.error = errno;
    }
    return held;
}

// The bytes as a URL writes them: letters, digits, "-._~" and "/" as they are, every other byte
// as %XX.
std::string PercentEncoded(const std::string& bytes) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string text;
    for (const char c : bytes) {
        const auto byte = static_cast<unsigned char>(c);
        if ((byte >= 'a' && byte <= 'z') || (byte >= 'A' && byte <= 'Z') ||
            (byte >= '0' && byte <= '9') || std::strchr("-._~/", byte) != nullptr) {
            text += c;
        } else {
            text += '%';
            text += kHex[byte >> 4];
            text += kHex[byte & 0x0F];
        }
    }
    return text;
}

// The home folder as the program has always named it: $HOME cleaned of doubled and trailing
// slashes, "/" when it is not set.
std::filesystem::path HomeFolder() {
    std::string home = Environment("HOME");
    if (home.empty()) {
        home = "/";
    }
    std::string clean = std::filesystem::path(home).lexically_normal().native();
    if (clean.size() > 1 && clean.back() == '/') {
        clean.pop_back();
    }
    return clean;
}

}  // namespace

std::filesystem::path DataDirectory() {
    const std::string chosen = Environment("KUGIDAMA_DIR");
    if (!chosen.empty()) {
        if (IsUtf8Text(chosen)) {
            return chosen;
        }
        const BytesNamedDirectory& held = OpenByBytes(chosen);
        // With no descriptor DataDirectoryProblem has told the viewer; nothing here names another
        // folder instead.
        return "/proc/self/fd/" + std::to_string(held.descriptor);
    }
    const std::string xdg = Environment("XDG_CONFIG_HOME");
    if (!xdg.empty()) {
        return std::filesystem::path(xdg) / "kugidama";
    }
    return HomeFolder() / ".config/kugidama";
}

std::string DataDirectoryProblem() {
    const std::string chosen = Environment("KUGIDAMA_DIR");
    if (chosen.empty() || IsUtf8Text(chosen)) {
        // Made now, where a save would make it: a folder that cannot be made (a file on its way, a
        // place the user may not write) would let a saver play a whole session only to lose it.
        const std::filesystem::path folder = DataDirectory();
        std::error_code error;
        std::filesystem::create_directories(folder, error);
        std::error_code ignored;
        if (std::filesystem::is_directory(folder, ignored)) {
            return {};
        }
        return "the data folder " + folder.native() + " cannot be made: " +
               (error ? SystemErrorText(static_cast<std::uint32_t>(error.value()))
                      : std::string("something else stands in its place"));
    }
    const BytesNamedDirectory& held = OpenByBytes(chosen);
    if (held.descriptor < 0) {
        return "the data folder in KUGIDAMA_DIR (" + PercentEncoded(chosen) +
               ") cannot be opened: " + SystemErrorText(static_cast<std::uint32_t>(held.error));
    }
    return {};
}

std::vector<std::filesystem::path> SoundFileFolders() {
    return {DataDirectory()};
}

}  // namespace kugidama::platform
