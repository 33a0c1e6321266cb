// When the saver's pictures reached the window, for measuring a run from outside: how long the
// start took to its first picture and how evenly the 20 ms ticks come. The times are kept in memory
// while the saver runs, so measuring adds no file work to a tick, and each front end writes the
// text at the close into the file KUGIDAMA_FRAME_LOG names.
//
// The text holds one line per picture: its kind ("first" for the start-up picture, "tick" for each
// tick after it) and the wall-clock time in microseconds since 1970, so a script can set it
// against the moment it started the program. A line "screen" marks where the run took a new
// screen (a display change), between the ticks before and after it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace kugidama {

class FrameTimes {
  public:
    enum class Kind { kFirst, kTick, kScreen };

    // Makes room for a minute of ticks, so that a measured run does not grow its list while it is
    // measured.
    FrameTimes();

    // Notes a picture at the current time.
    void Record(Kind kind);
    // Notes a picture at a given time (microseconds since 1970).
    void Record(Kind kind, std::int64_t microseconds);
    // Every picture noted so far, a line each.
    std::string Text() const;

  private:
    struct Entry {
        Kind kind;
        std::int64_t microseconds;
    };

    std::vector<Entry> entries_;
};

}  // namespace kugidama
