// When the saver's pictures reached the window, for measuring a run from outside: how long the
// start took to its first picture and how evenly the 20 ms ticks come. Asked for by naming a file
// in KUGIDAMA_FRAME_LOG; the times are kept in memory while the saver runs, so measuring adds no
// file work to a tick, and written at the close.
//
// The file holds one line per picture: its kind ("first" for the start-up picture, "tick" for
// each tick after it) and the wall-clock time in microseconds since 1970, so a script can set it
// against the moment it started the program.
#pragma once

#include <QString>
#include <cstdint>
#include <vector>

namespace kugidama {

class FrameLog {
  public:
    enum class Kind { kFirst, kTick };

    // Records into the file at `path`; an empty path records nothing.
    explicit FrameLog(QString path = {});

    bool Enabled() const { return !path_.isEmpty(); }
    // Notes a picture at the current time.
    void Record(Kind kind);
    // Notes a picture at a given time (microseconds since 1970).
    void Record(Kind kind, std::int64_t microseconds);
    // Writes the file anew with every picture noted so far. Throws ProgramError naming the file
    // when it cannot be written; the file is then left as it was.
    void Write() const;

  private:
    struct Entry {
        Kind kind;
        std::int64_t microseconds;
    };

    QString path_;
    std::vector<Entry> entries_;
};

}  // namespace kugidama
