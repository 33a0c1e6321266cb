/*
 * Holds the rules for putting the saver's entry into the programs list of an xscreensaver
 * preferences file and for taking it out again. All of it works on strings: adding returns the new
 * text and whether the saver was added, already listed or listed but switched off. Removing takes
 * the current text and, if there is one, a note of the file as it was before. When the file is
 * still what adding made, the note gives back the old bytes; after edits, or without a note, only
 * the saver's entries are cut. With nothing to do, the text must come back unchanged.
 */
#include "desktop/xscreensaver_registration.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace kugidama {
namespace {

constexpr std::string_view kCommand = "kugidama --root";
// The saver's line as it is added: lined up as xscreensaver lines up its own.
const std::string kLast = "\t\t\t\tkugidama --root\t\t\t\t    \\n";
// In these literals \\n is the two characters that end an entry inside the list, while \n is a
// real line end. The backslash added here carries the list on to the next line, so this form is
// for a list that a blank line closes; kLast closes the list itself.
const std::string kMore = kLast + "\\";
const std::string kHeader = "programs:\t\t\t\t\t\t\t\t      \\";

// A file as xscreensaver writes it: the list ends with a blank line, the chosen hack by index.
const std::string kWrittenByXscreensaver =
    "# XScreenSaver Preferences File\n"
    "mode:\t\tone\n"
    "selected:\t1\n"
    "\n" +
    kHeader +
    "\n\t\t\t\tmaze --root\t\t\t\t    \\n\\\n"
    "-\t\t\t\tnoseguy --root\t\t\t\t    \\n\\\n"
    "\n"
    "\n"
    "pointerHysteresis:\t10\n";

struct AddCase {
    const char* name;
    std::string before;
    std::string after;
};

// Every other line stays byte for byte; only the list's last line may gain what carries the list
// on to the new line.
TEST(XscreensaverRegistration, AddsTheLineAtTheEndOfTheList) {
    // What the old last line gains depends on how it ended: a bare qix --root gets an entry end
    // and a backslash, an entry already ended gets the backslash alone, and so does an empty list,
    // which has no entry to close. If a blank line closes the list, the new line goes before it
    // and no old line changes. Where there is no list, one is put at the end of the file, after a
    // blank line unless the file is empty.
    const std::vector<AddCase> cases = {
        {"as xscreensaver writes it: ends with a blank line", kWrittenByXscreensaver,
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
    // The program's name decides, not the command as a whole: a path before it, other arguments, a
    // quoted label or a visual such as GL: make no difference. A leading - marks an entry that is
    // switched off, and that is reported apart.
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
    // Steps from one line start to the next through everything above the list. The list itself
    // contains line ends, so find always has one to return and the walk gets past the end
    // condition.
    for (std::size_t at = 0; at < text.size() - list.size(); at = text.find('\n', at) + 1) {
        EXPECT_TRUE(text[at] == '#' || text[at] == '\n') << "not a comment: " << text.substr(at);
    }
    EXPECT_EQ(RegisterInXscreensaverConfig(text, kCommand).listing, XscreensaverListing::kListed);
}

// What the command keeps beside the file, read back as the command reads it.
std::optional<XscreensaverBefore> KeptNote(const XscreensaverBefore& before) {
    // Goes through the written form, so the removal tests also fail when a note does not survive
    // being written and parsed; a note that cannot be parsed arrives as no note.
    return ParseXscreensaverBeforeNote(XscreensaverBeforeNote(before));
}

// Adding and taking out again, with nothing in between, gives back the very bytes, whatever form
// the file had; without the kept copy only the saver's lines go, and the list no longer names it.
TEST(XscreensaverRemoval, RegisterThenRemoveGivesBackTheSameBytes) {
    const std::vector<std::pair<const char*, std::string>> cases = {
        {"as xscreensaver writes it", kWrittenByXscreensaver},
        {"last entry ends with \\n", "programs: \\\n  qix --root \\n\ntimeout: 0:10:00\n"},
        {"last entry without \\n",
         "programs: \\\n  maze --root \\n\\\n  qix --root\nlock: False\n"},
        {"the whole list on the key's line", "programs: qix --root\n"},
        {"an empty list", "mode: one\nprograms:\nlock: False\n"},
        {"file ends inside the list", "programs: \\\n  qix --root \\n\\"},
        {"no list at all", "mode: random\ntimeout: 0:10:00"},
        {"an empty file", ""},
        {"bytes that are no UTF-8", "# \x8a\xbf\nprograms: \\\n  qix --root \\n\\\n\n"},
    };
    for (const auto& [name, before] : cases) {
        SCOPED_TRACE(name);
        const XscreensaverRegistration added = RegisterInXscreensaverConfig(before, kCommand);
        ASSERT_EQ(added.listing, XscreensaverListing::kAdded);

        const XscreensaverUnregistration restored =
            UnregisterFromXscreensaverConfig(added.text, KeptNote({true, before}), kCommand);
        EXPECT_EQ(restored.removal, XscreensaverRemoval::kRestored);
        EXPECT_TRUE(restored.fileExists);
        EXPECT_EQ(restored.text, before);

        const XscreensaverUnregistration cut =
            UnregisterFromXscreensaverConfig(added.text, std::nullopt, kCommand);
        EXPECT_EQ(cut.removal, XscreensaverRemoval::kLinesRemoved);
        // The cut text is not compared with the old one, since adding may have put an entry end
        // and a backslash on the line before. A further add that reports kAdded proves instead
        // that no entry of the saver is left, not even a switched-off one.
        EXPECT_EQ(RegisterInXscreensaverConfig(cut.text, kCommand).listing,
                  XscreensaverListing::kAdded)
            << cut.text;
    }
    // The form xscreensaver writes loses exactly the added line even without the copy.
    const std::string added = RegisterInXscreensaverConfig(kWrittenByXscreensaver, kCommand).text;
    // A blank line closes this list, so adding changed none of the old lines and the cut has only
    // the new line to take out.
    EXPECT_EQ(UnregisterFromXscreensaverConfig(added, std::nullopt, kCommand).text,
              kWrittenByXscreensaver);

    // A file the command made is no file again.
    const XscreensaverUnregistration made = UnregisterFromXscreensaverConfig(
        NewXscreensaverConfig(kCommand), KeptNote({false, {}}), kCommand);
    EXPECT_EQ(made.removal, XscreensaverRemoval::kRestored);
    // The note says that there was no file, so kRestored here means that the file is to go, not
    // that an empty one is left.
    EXPECT_FALSE(made.fileExists);
}

struct EditCase {
    const char* name;
    std::string before;  // the file the saver was added to
    std::string edited;  // what the file became afterwards, the saver's line still in it
    std::string after;   // what taking the saver out leaves
};

std::string Replaced(std::string text, std::string_view from, std::string_view to) {
    const std::size_t at = text.find(from);
    // Keeps a case from passing by mistake when the text to replace is not there: the test is
    // marked as failed and goes on, whereas replace with npos would throw. Only the first match is
    // changed.
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos) {
        text.replace(at, from.size(), to);
    }
    return text;
}

// Edits made after the saver was added stay; only the saver's entries go.
TEST(XscreensaverRemoval, LaterEditsStayAndOnlyTheSaverGoes) {
    const std::string& xs = kWrittenByXscreensaver;
    const std::string added = RegisterInXscreensaverConfig(xs, kCommand).text;
    const std::string qixLine = "\t\t\t\tqix --root\t\t\t\t    \\n\\\n";
    // The last entry here closes the list without a backslash. Adding the saver puts one behind
    // it, and the cut has to take it away again, or the timeout line would be drawn into the list.
    const std::string endsList = "programs: qix --root \\n\ntimeout: 0:10:00\n";
    // In the switched-off case the result equals the old file, yet it still counts as lines
    // removed, since the edited text is not what adding had made.
    const std::vector<EditCase> cases = {
        {"a setting changed above the list", xs, Replaced(added, "selected:\t1", "selected:\t4"),
         Replaced(xs, "selected:\t1", "selected:\t4")},
        {"a key added at the end", xs, added + "lock:\t\tTrue\n", xs + "lock:\t\tTrue\n"},
        {"a hack added after the saver", xs, Replaced(added, kMore + "\n", kMore + "\n" + qixLine),
         Replaced(xs, "\n\n\npointer", "\n" + qixLine + "\n\npointer")},
        {"the saver switched off", xs, Replaced(added, kMore, "-" + kMore), xs},
        {"the saver's list ended the entry, a later key changed", endsList,
         Replaced(RegisterInXscreensaverConfig(endsList, kCommand).text, "0:10", "0:20"),
         "programs: qix --root \\n\ntimeout: 0:20:00\n"},
        {"a list holding only the saver, then filled by xscreensaver", "",
         Replaced(NewXscreensaverConfig(kCommand), kMore + "\n", kMore + "\n" + qixLine),
         Replaced(NewXscreensaverConfig(kCommand), kMore + "\n", qixLine)},
    };
    for (const EditCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The note is passed although the file has changed since: putting its text back whole
        // would throw away the later edits.
        const XscreensaverUnregistration result =
            UnregisterFromXscreensaverConfig(c.edited, KeptNote({true, c.before}), kCommand);
        EXPECT_EQ(result.removal, XscreensaverRemoval::kLinesRemoved);
        EXPECT_TRUE(result.fileExists);
        EXPECT_EQ(result.text, c.after);
    }
}

// Entries written by hand, in every place the list allows them.
TEST(XscreensaverRemoval, EntriesWrittenByHandGoWithoutTheirNeighbours) {
    // The cut runs from the start of the saver's entry through its end mark and leaves the rest of
    // a shared line alone: with two hacks on one line the spaces on both sides of the entry stay,
    // hence the two before maze. An entry with lines to itself takes those lines along. When the
    // saver was last, the entry before it loses its backslash, as nothing follows any more.
    const std::vector<EditCase> cases = {
        {"on the key's line, more following", "", "programs: kugidama --root \\n\\\n  qix \\n\n",
         "programs: \\\n  qix \\n\n"},
        {"alone on the key's line", "", "programs: kugidama --root\nlock: True\n",
         "programs: \nlock: True\n"},
        {"two hacks on one line", "", "programs: \\\n  qix \\n kugidama -root \\n maze \\n\n",
         "programs: \\\n  qix \\n  maze \\n\n"},
        {"by path, with a label and a visual, twice", "",
         "programs: \\\n  GL: \"Kugidama\" /usr/bin/kugidama --root \\n\\\n  qix \\n\\\n"
         "- kugidama \\n\\\n\n",
         "programs: \\\n  qix \\n\\\n\n"},
        {"spread over lines of its own", "",
         "programs: \\\n  qix \\n\\\n  kugidama \\\n    --root \\n\\\n  maze \\n\n",
         "programs: \\\n  qix \\n\\\n  maze \\n\n"},
        {"last in the list, the file ends without a line end", "",
         "programs: \\\n  qix \\n\\\n  kugidama --root", "programs: \\\n  qix \\n\n"},
    };
    for (const EditCase& c : cases) {
        SCOPED_TRACE(c.name);
        const XscreensaverUnregistration result =
            UnregisterFromXscreensaverConfig(c.edited, std::nullopt, kCommand);
        EXPECT_EQ(result.removal, XscreensaverRemoval::kLinesRemoved);
        EXPECT_EQ(result.text, c.after);
    }
}

TEST(XscreensaverRemoval, NothingToRemoveLeavesTheFileAlone) {
    // Only the last list counts and the program's name must match in full, so kugidama-sim stays,
    // as does a saver named in a comment or in an earlier list.
    const std::vector<std::pair<const char*, std::string>> cases = {
        {"an empty file", ""},
        {"no list", "mode: one\n"},
        {"a list without the saver", "programs: \\\n  qix --root \\n\\\n\n"},
        {"the saver only in comments", "# programs: kugidama --root\n! kugidama\nprograms: qix\n"},
        {"the saver only in a list that a later one overrides",
         "programs: kugidama --root\nprograms: qix\n"},
        {"a program whose name only starts with the saver's", "programs: kugidama-sim\n"},
    };
    for (const auto& [name, config] : cases) {
        SCOPED_TRACE(name);
        // The second note holds a text other than the one at hand. It must not bring that text
        // back when the saver is not listed.
        for (const std::optional<XscreensaverBefore>& note :
             {std::optional<XscreensaverBefore>(), KeptNote({true, "programs: qix\n"})}) {
            const XscreensaverUnregistration result =
                UnregisterFromXscreensaverConfig(config, note, kCommand);
            EXPECT_EQ(result.removal, XscreensaverRemoval::kNotListed);
            EXPECT_EQ(result.text, config);
        }
    }
}

// An entry that shares lines with others across a line end cannot be cut cleanly: the file stays.
TEST(XscreensaverRemoval, AnEntryTangledWithOthersIsLeftForTheUser) {
    // The entry begins behind qix on one line and ends on the next. Cutting whole lines would take
    // qix along, so the removal reports kTangled and leaves the text as it is.
    const std::string config = "programs: \\\n  qix \\n kugidama \\\n --root \\n\n";
    const XscreensaverUnregistration result =
        UnregisterFromXscreensaverConfig(config, std::nullopt, kCommand);
    EXPECT_EQ(result.removal, XscreensaverRemoval::kTangled);
    EXPECT_EQ(result.text, config);
}

TEST(XscreensaverRemoval, OnlyItsOwnNoteIsTaken) {
    // A missing file and an empty one must stay apart, as a restore ends with no file for one and
    // an empty file for the other. The third text looks like a line of the note itself and must
    // still be read as file content.
    for (const XscreensaverBefore& before :
         {XscreensaverBefore{false, {}}, XscreensaverBefore{true, ""},
          XscreensaverBefore{true, "file: absent\n"}}) {
        const std::optional<XscreensaverBefore> back = KeptNote(before);
        ASSERT_TRUE(back.has_value());
        EXPECT_EQ(back->existed, before.existed);
        EXPECT_EQ(back->text, before.text);
    }
    // The first line of a real note, line end included, so that the last two notes below are
    // refused for what follows it and not for a wrong start.
    const std::string header = XscreensaverBeforeNote({false, {}})
                                   .substr(0, XscreensaverBeforeNote({false, {}}).find('\n') + 1);
    for (const std::string& note : {std::string(), std::string("programs: qix\n"),
                                    header + "file: maybe\n", header + "file: absent\nmore"}) {
        EXPECT_FALSE(ParseXscreensaverBeforeNote(note).has_value()) << note;
    }
}

}  // namespace
}  // namespace kugidama
