// Reading one of the program's data files (the settings file, the day's history, a sound) whole,
// with a ceiling. Each of them is small; a file far larger than the program ever writes, or a name
// that leads to a device or a pipe instead of a file, is refused with a reason, quickly, instead of
// being read until memory runs out or waiting for ever.
#pragma once

#include <QByteArray>
#include <QString>

namespace kugidama {

// Ceilings far above anything the program itself writes: the settings file holds twenty short keys
// (plus whatever lines other programs keep in it), the history at most 1000 lines of some thirty
// bytes; a sound effect lasts seconds.
inline constexpr qint64 kIniFileSizeLimit = 4 * 1024 * 1024;
inline constexpr qint64 kHistoryFileSizeLimit = 4 * 1024 * 1024;
inline constexpr qint64 kSoundFileSizeLimit = 64 * 1024 * 1024;

struct DataFileRead {
    enum class Outcome {
        kMissing,  // nothing of that name (a link that leads nowhere included)
        kRead,     // `bytes` holds the whole file
        kRefused,  // there is something, but it cannot be read: `reason` says why
    };
    Outcome outcome = Outcome::kMissing;
    QByteArray bytes;
    QString reason;
};

// Reads the regular file at `path` (links are followed) when it holds at most `limit` bytes.
DataFileRead ReadDataFile(const QString& path, qint64 limit);

// The reason given for a name that is there but is no regular file.
QString NotARegularFileReason();

// One version of a file, told apart without reading it. Every save of the program replaces the
// file by renaming a new one over it, so a save by anyone gives the name a new stamp, even with
// the same bytes.
struct FileStamp {
    bool exists = false;
    qint64 size = 0;
    qint64 modifiedNanoseconds = 0;
    quint64 device = 0;
    quint64 inode = 0;

    friend bool operator==(const FileStamp&, const FileStamp&) = default;
};

// The stamp of what `path` names now (links are followed).
FileStamp StampOf(const QString& path);

}  // namespace kugidama
