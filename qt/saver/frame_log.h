// When the saver's pictures reached the window, for measuring a run from outside (the times and
// their text are the core's FrameTimes). Asked for by naming a file in KUGIDAMA_FRAME_LOG; written
// at the close.
#pragma once

#include <QString>
#include <cstdint>
#include <optional>

#include "core/saver/frame_times.h"

namespace kugidama {

class FrameLog {
  public:
    using Kind = FrameTimes::Kind;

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
    QString path_;
    // Only while a file is named.
    std::optional<FrameTimes> times_;
};

}  // namespace kugidama
