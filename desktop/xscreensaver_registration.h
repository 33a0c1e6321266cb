// Adding the saver to the list of hacks in a user's ~/.xscreensaver (standard library only).
//
// xscreensaver shows a hack only when its `programs:` list names it; the description file in
// share/xscreensaver/config alone gives it a label, not a place in the list. The file is the
// user's: everything but the list's end stays byte for byte, and the new line goes last, so the
// `selected:` index of a chosen hack keeps pointing at it.
#pragma once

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

}  // namespace kugidama
