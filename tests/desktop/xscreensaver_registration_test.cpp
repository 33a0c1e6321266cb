#include "desktop/xscreensaver_registration.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kugidama {
namespace {

constexpr std::string_view kCommand = "kugidama --root";
// The saver's line as it is added: lined up as xscreensaver lines up its own.
const std::string kLast = "\t\t\t\tkugidama --root\t\t\t\t    \\n";
const std::string kMore = kLast + "\\";
const std::string kHeader = "programs:\t\t\t\t\t\t\t\t      \\";

struct AddCase {
    const char* name;
    std::string before;
    std::string after;
};

// Every other line stays byte for byte; only the list's last line may gain what carries the list
// on to the new line.
TEST(XscreensaverRegistration, AddsTheLineAtTheEndOfTheList) {
    const std::vector<AddCase> cases = {
        {"as xscreensaver writes it: ends with a blank line",
         "# XScreenSaver Preferences File\n"
         "mode:\t\tone\n"
         "selected:\t1\n"
         "\n" +
             kHeader +
             "\n\t\t\t\tmaze --root\t\t\t\t    \\n\\\n"
             "-\t\t\t\tnoseguy --root\t\t\t\t    \\n\\\n"
             "\n"
             "\n"
             "pointerHysteresis:\t10\n",
         "# XScreenSaver Preferences File\n"
         "mode:\t\tone\n"
         "selected:\t1\n"
         "\n" +
             kHeader +
             "\n\t\t\t\tmaze --root\t\t\t\t    \\n\\\n"
             "-\t\t\t\tnoseguy --root\t\t\t\t    \\n\\\n" +
             kMore + "\n\n\npointerHysteresis:\t10\n"},
        {"last entry ends with \\n and no backslash",
         kHeader + "\n  GL: superquadrics --root \\n\\\n  qix --root \\n\ntimeout: 0:10:00\n",
         kHeader + "\n  GL: superquadrics --root \\n\\\n  qix --root \\n\\\n" + kLast +
             "\ntimeout: 0:10:00\n"},
        {"last entry without \\n", "programs: \\\n  maze --root \\n\\\n  qix --root\nlock: False\n",
         "programs: \\\n  maze --root \\n\\\n  qix --root \\n\\\n" + kLast + "\nlock: False\n"},
        {"the whole list on the key's line", "programs: qix --root\n",
         "programs: qix --root \\n\\\n" + kLast + "\n"},
        {"an empty list", "mode: one\nprograms:\nlock: False\n",
         "mode: one\nprograms:\\\n" + kLast + "\nlock: False\n"},
        {"list at the end of a file without a last line end", "programs: \\\n  qix --root \\n",
         "programs: \\\n  qix --root \\n\\\n" + kLast + "\n"},
        {"file ends inside the list", "programs: \\\n  qix --root \\n\\",
         "programs: \\\n  qix --root \\n\\\n" + kLast + "\n"},
        {"blank line with spaces ends the list", "programs: \\\n  qix --root \\n\\\n  \t\n",
         "programs: \\\n  qix --root \\n\\\n" + kMore + "\n  \t\n"},
        {"an entry spread over lines",
         "programs: \\\n  attraction --root \\\n    --mode balls \\n\\\n  xmessage kugidama \\n\n",
         "programs: \\\n  attraction --root \\\n    --mode balls \\n\\\n  xmessage kugidama "
         "\\n\\\n" +
             kLast + "\n"},
        {"commented-out lines are no list",
         "# programs: kugidama --root\n! programs: kugidama --root\nprograms: qix --root \\n\n",
         "# programs: kugidama --root\n! programs: kugidama --root\nprograms: qix --root "
         "\\n\\\n" +
             kLast + "\n"},
        {"the last list counts; the key in any case",
         "programs: maze --root \\n\nPrograms: qix --root \\n\n",
         "programs: maze --root \\n\nPrograms: qix --root \\n\\\n" + kLast + "\n"},
        {"other keys that contain the word", "myprograms: qix\nprograms2: x\n",
         "myprograms: qix\nprograms2: x\n\n" + kHeader + "\n" + kMore + "\n\n"},
        {"no list at all", "mode: random\ntimeout: 0:10:00",
         "mode: random\ntimeout: 0:10:00\n\n" + kHeader + "\n" + kMore + "\n\n"},
        {"an empty file", "", kHeader + "\n" + kMore + "\n\n"},
    };
    for (const AddCase& c : cases) {
        SCOPED_TRACE(c.name);
        const XscreensaverRegistration added = RegisterInXscreensaverConfig(c.before, kCommand);
        EXPECT_EQ(added.listing, XscreensaverListing::kAdded);
        EXPECT_EQ(added.text, c.after);
        // Once is enough: the file it made lists the saver, and a second run changes nothing.
        const XscreensaverRegistration again = RegisterInXscreensaverConfig(added.text, kCommand);
        EXPECT_EQ(again.listing, XscreensaverListing::kListed);
        EXPECT_EQ(again.text, added.text);
    }
}

TEST(XscreensaverRegistration, FindsTheSaverInEveryFormOfEntry) {
    const std::vector<std::pair<std::string, XscreensaverListing>> cases = {
        {"programs: kugidama --root\n", XscreensaverListing::kListed},
        {"programs: \\\n  maze \\n\\\n  kugidama -root -fps \\n\\\n\n",
         XscreensaverListing::kListed},
        {"programs: /usr/libexec/xscreensaver/kugidama --root\n", XscreensaverListing::kListed},
        {"programs: \"Kugidama Hall\"  kugidama --root\n", XscreensaverListing::kListed},
        {"programs: GL: kugidama --root\n", XscreensaverListing::kListed},
        {"programs: \\\n  maze \\n\\\n- \t kugidama --root \\n\\\n\n",
         XscreensaverListing::kListedDisabled},
        {"programs: - default: \"Pachinko\" /opt/bin/kugidama\n",
         XscreensaverListing::kListedDisabled},
    };
    for (const auto& [config, listing] : cases) {
        SCOPED_TRACE(config);
        const XscreensaverRegistration result = RegisterInXscreensaverConfig(config, kCommand);
        EXPECT_EQ(result.listing, listing);
        EXPECT_EQ(result.text, config);
    }
}

TEST(XscreensaverRegistration, NewFileListsOnlyTheSaver) {
    const std::string text = NewXscreensaverConfig(kCommand);
    const std::string list = kHeader + "\n" + kMore + "\n\n";
    ASSERT_TRUE(text.ends_with(list));
    for (std::size_t at = 0; at < text.size() - list.size(); at = text.find('\n', at) + 1) {
        EXPECT_TRUE(text[at] == '#' || text[at] == '\n') << "not a comment: " << text.substr(at);
    }
    EXPECT_EQ(RegisterInXscreensaverConfig(text, kCommand).listing, XscreensaverListing::kListed);
}

}  // namespace
}  // namespace kugidama
