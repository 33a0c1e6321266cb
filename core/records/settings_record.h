// The process-wide settings record: what the INI file holds, what the saver counts during the day,
// and what the settings dialog edits. Plain data with no Qt in it, so the engine can read and count
// in it without knowing anything about files or windows.
#pragma once

#include <cstdint>
#include <string>

namespace kugidama {

struct Settings {
    std::uint8_t digital = 0;  // reel theme: a number of kReelThemes
    std::uint8_t speck = 0;    // machine spec: 1..5 types A..E, 9 type X
    bool mousemove = false;
    bool mouseclick = false;
    bool mousedouble = false;
    bool keydown = false;
    bool checklist = false;
    bool dispinf = false;
    bool kakukeep = false;
    bool keep = false;
    bool sound = false;
    bool soundfever = false;
    bool soundreach = false;
    bool typex = false;      // written to the file, never read back
    std::int32_t color = 0;  // probability-change frame colour 1..10
    bool kakustatus = false;
    std::int32_t fevercount = 0;
    std::int32_t hamaricount = 0;
    std::int32_t allcount = 0;
    std::string date;  // the day the counters belong to, in the short date format

    friend bool operator==(const Settings&, const Settings&) = default;
};

}  // namespace kugidama
