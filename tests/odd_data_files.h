// Things a test puts where one of the program's data files belongs, none of which the program could
// have written: a directory, a pipe, links to a pipe or to /dev/zero, a file of a gigabyte (sparse,
// so it costs no disk), a file the user may not read. And a fingerprint of whatever stands at a
// path, so a test can tell that it was left exactly as it was, not replaced by something of the
// same name.
#pragma once

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <string>
#include <vector>

namespace kugidama::testing {

enum class OddFile {
    kDirectory,
    kPipe,
    kLinkToPipe,
    kLinkToDevZero,
    kHugeFile,
    kNoPermission,  // a regular file with mode 000; root reads it all the same
};

struct OddFileCase {
    OddFile kind;
    const char* name;
    // False for the link to a real device: a test never lets a save go through it, since a fault
    // there, run as root, would replace the system's own /dev/zero.
    bool writableByTests = true;
};

inline constexpr qint64 kHugeFileSize = qint64{1} << 30;

inline const std::vector<OddFileCase>& AllOddFiles() {
    static const std::vector<OddFileCase> cases = {
        {OddFile::kDirectory, "a directory"},
        {OddFile::kPipe, "a named pipe"},
        {OddFile::kLinkToPipe, "a link to a named pipe"},
        {OddFile::kLinkToDevZero, "a link to /dev/zero", false},
        {OddFile::kHugeFile, "a file of 1 GB"},
        {OddFile::kNoPermission, "a file the user may not read"},
    };
    return cases;
}

// Whether the case can be shown in this process: permissions do not refuse root.
inline bool OddFileShowsHere(OddFile kind) {
    return kind != OddFile::kNoPermission || ::geteuid() != 0;
}

// Puts `kind` at `path`, with `content` in it where it is a file; false when that failed.
inline bool PutOddFile(OddFile kind, const QString& path, const QByteArray& content = "x=1\r\n") {
    const QByteArray native = QFile::encodeName(path);
    const QByteArray pipe = native + ".pipe";
    switch (kind) {
        case OddFile::kDirectory:
            return QDir().mkdir(path);
        case OddFile::kPipe:
            return ::mkfifo(native.constData(), 0600) == 0;
        case OddFile::kLinkToPipe:
            return ::mkfifo(pipe.constData(), 0600) == 0 &&
                   ::symlink(pipe.constData(), native.constData()) == 0;
        case OddFile::kLinkToDevZero:
            return ::symlink("/dev/zero", native.constData()) == 0;
        case OddFile::kHugeFile:
        case OddFile::kNoPermission: {
            QFile file(path);
            if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size()) {
                return false;
            }
            file.close();
            if (kind == OddFile::kHugeFile) {
                return QFile::resize(path, kHugeFileSize);
            }
            return QFile::setPermissions(path, QFileDevice::Permissions());
        }
    }
    return false;
}

// What stands at `path` and, for a link, where it leads: type, inode, size, modification time and
// mode, so that replacing it by anything, even a file of the same bytes, shows.
inline std::string Fingerprint(const QString& path) {
    const QByteArray native = QFile::encodeName(path);
    std::string print;
    struct stat info {};
    if (::lstat(native.constData(), &info) != 0) {
        return "nothing";
    }
    const auto describe = [&print](const struct stat& s) {
        print += "mode " + std::to_string(s.st_mode) + " inode " + std::to_string(s.st_ino) +
                 " size " + std::to_string(s.st_size) + " mtime " +
                 std::to_string(s.st_mtim.tv_sec) + "." + std::to_string(s.st_mtim.tv_nsec) + "; ";
    };
    describe(info);
    if (S_ISLNK(info.st_mode)) {
        char target[4096];
        const ssize_t length = ::readlink(native.constData(), target, sizeof target);
        print +=
            "-> " + std::string(target, length > 0 ? static_cast<std::size_t>(length) : 0) + "; ";
        if (::stat(native.constData(), &info) == 0) {
            describe(info);
        }
    }
    return print;
}

// Gives the user back the rights to a file a case took them from, so the temporary folder can go.
// Only a regular file itself is touched, never what a link leads to: that may be a system device.
inline void AllowRemoval(const QString& path) {
    const QByteArray native = QFile::encodeName(path);
    struct stat info {};
    if (::lstat(native.constData(), &info) == 0 && S_ISREG(info.st_mode)) {
        ::chmod(native.constData(), 0600);
    }
}

}  // namespace kugidama::testing
