// Adding the saver to the list of hacks in a user's ~/.xscreensaver (standard library only).
//
// xscreensaver shows a hack only when its `programs:` list names it; the description file in
// share/xscreensaver/config alone gives it a label, not a place in the list. The file is the
// user's: everything but the list's end stays byte for byte, and the new line goes last, so the
// `selected:` index of a chosen hack keeps pointing at it.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace kugidama {

// How the saver stands in the list once the text has been looked at.
enum class XscreensaverListing {
    kAdded,          // the line was added; `text` is the new file
    kListed,         // already there; the text is unchanged
    kListedDisabled  // there but switched off by the user ("-" in front); the text is unchanged
};

struct XscreensaverRegistration {
    XscreensaverListing listing;
    std::string text;
};

// `config` is the whole ~/.xscreensaver file; `command` the hack's command line ("kugidama
// --root"). An entry counts as the saver when its command's program (path or not) has the same
// name as `command`'s. Without a `programs:` list one is appended holding only the saver: the
// daemon adds the system's hacks after it when it reads the file.
XscreensaverRegistration RegisterInXscreensaverConfig(std::string_view config,
                                                      std::string_view command);

// The contents of a new ~/.xscreensaver that lists the saver.
std::string NewXscreensaverConfig(std::string_view command);

// Taking the saver out of the list again, so that a machine without the saver does not show
// "not installed" in its place.
enum class XscreensaverRemoval {
    kRestored,      // the file is what it was before the saver was added: `text`, or no file
    kLinesRemoved,  // the saver's entries are gone from the list; every other byte stays
    kNotListed,     // the list names no saver; the text is unchanged
    kTangled        // an entry of the saver shares its lines with others in a way that cannot be
                    // cut without touching them; the text is unchanged
};

// The file as it was before the saver was added: kept when the line is added, so that taking it
// out again gives back the very same bytes when nothing else changed the file meanwhile.
struct XscreensaverBefore {
    bool existed;      // false: there was no file, the command made it
    std::string text;  // the whole file when it existed
};

// The note kept beside the file, and the note read back (nothing when it is no such note).
std::string XscreensaverBeforeNote(const XscreensaverBefore& before);
std::optional<XscreensaverBefore> ParseXscreensaverBeforeNote(std::string_view note);

struct XscreensaverUnregistration {
    XscreensaverRemoval removal;
    bool fileExists;   // false only for kRestored to a state without a file
    std::string text;  // the file's new contents when it exists
};

// Takes every entry of the saver (switched on or off) out of the list in `config`. With `before`
// and a file that is exactly what adding the saver to `before` made, `before` comes back whole;
// otherwise only the saver's lines go and the user's later edits stay.
XscreensaverUnregistration UnregisterFromXscreensaverConfig(
    std::string_view config, const std::optional<XscreensaverBefore>& before,
    std::string_view command);

}  // namespace kugidama
