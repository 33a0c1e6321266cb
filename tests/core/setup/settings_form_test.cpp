// The settings dialog's rules, driven through the model the way a dialog drives it: controls
// copied in, a handler run, controls copied out. The files are a fake held in memory.
#include "core/setup/settings_form.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/records/program_error.h"
#include "core/records/settings_record.h"

namespace kugidama {
namespace {

// What the settings file gives when there is none.
Settings Defaults() {
    // Fields not set here keep the values a fresh Settings has. The numbers 1, 1 and 1 for
    // digital, speck and color select row 0 in the three radio groups, which the unreadable-file
    // test relies on.
    Settings settings;
    settings.digital = 1;
    settings.speck = 1;
    settings.color = 1;
    settings.mousemove = true;
    settings.mouseclick = true;
    settings.mousedouble = true;
    settings.keydown = true;
    return settings;
}

// A settings file and sound files held in memory.
class FakeFiles : public SettingsFormFiles {
  public:
    // The defaults go into the caller's record before the throw, so whoever catches the error
    // still holds a complete record to show. Without an error, the stored record wins, and the
    // defaults stand in when there is none.
    void Load(Settings& settings) override {
        if (!loadError.empty()) {
            settings = Defaults();
            throw ProgramError(loadError);
        }
        settings = stored.value_or(Defaults());
    }
    // The error is thrown before anything is recorded, so a failed save leaves both `saves` and
    // `stored` as they were, and the size of `saves` counts successful writes. After a success
    // `stored` changes too, so a later Load returns what was saved.
    void Save(const Settings& settings) override {
        if (!saveError.empty()) {
            throw ProgramError(saveError);
        }
        saves.push_back(settings);
        stored = settings;
    }
    bool ReachSoundPresent() const override { return reach; }
    bool FeverSoundPresent() const override { return fever; }
    bool SoundPlayerInstalled() const override { return player; }

    std::optional<Settings> stored;  // nullopt: no settings file
    std::string loadError;           // not empty: the file cannot be read
    std::string saveError;           // not empty: the file cannot be written
    // With neither sound file present, the sound boxes open cleared and disabled. A test that
    // needs them has to set these flags before Open.
    bool reach = false;
    bool fever = false;
    bool player = true;
    // Copies of the records in the order they were saved. Later changes to the form's settings do
    // not alter them.
    std::vector<Settings> saves;
};

// A stored file unlike the defaults and unlike the form as drawn, so a missed update shows.
Settings StoredFile() {
    // Starts from the defaults so that the exit methods stay on, which lets OK and Apply succeed.
    // The three choices show as theme row 1, machine row 2 and colour row 3, and the counters are
    // non-zero so that clearing them can be noticed.
    Settings settings = Defaults();
    settings.digital = 2;
    settings.speck = 3;
    settings.color = 4;
    settings.kakustatus = true;
    settings.fevercount = 5;
    settings.hamaricount = 123;
    settings.allcount = 456;
    settings.date = "2024/05/01";
    return settings;
}

// Order of use: fill `files_`, call Open, then act on `form_`. The form works on `settings_` and
// `files_` themselves, so tests read the results there. Both are declared before `form_`, which
// means the form is destroyed first.
class SettingsFormTest : public ::testing::Test {
  protected:
    // Opens the form on what `files_` holds.
    SettingsForm& Open() {
        // emplace destroys any earlier form and builds a new one, so a loop can open the dialog
        // once per case. `settings_` is not reset here; loading in FormCreate replaces what the
        // previous case left.
        form_.emplace(settings_, files_);
        opened_ = form_->FormCreate();
        return *form_;
    }

    // The viewer clicks a box: it changes its mark, and the box's handler runs if it has one.
    void Click(FormCheck SettingsFormControls::*box) {
        // This works on a copy, so the new mark reaches the form when TakeControls hands it back.
        SettingsFormControls controls = form_->Controls();
        // A failed ASSERT leaves this helper but not the calling test, which goes on with the box
        // unchanged.
        ASSERT_TRUE((controls.*box).enabled) << "a disabled box takes no click";
        (controls.*box).checked = !(controls.*box).checked;
        // The controls must be handed over before the handler runs, because the handler decides
        // from the marks the form holds. In the other order it would act on the mark from before
        // the click.
        form_->TakeControls(controls);
        // These two boxes control whether other boxes are enabled: sound governs its two options,
        // and the big-hit list governs keep. Clicking another box just changes its mark.
        if (box == &SettingsFormControls::sound) {
            form_->SoundClick();
        } else if (box == &SettingsFormControls::checkList) {
            form_->CheckListClick();
        }
    }

    // The viewer changes the controls without any handler running (radio buttons, tabs).
    template <typename Change>
    void Edit(Change change) {
        // Unlike Click, this does not check whether a control is enabled, so a test can also set
        // up states that a viewer could not reach by clicking.
        SettingsFormControls controls = form_->Controls();
        change(controls);
        form_->TakeControls(controls);
    }

    // Needs Open first, since `form_` is empty until then.
    const SettingsFormControls& Controls() const { return form_->Controls(); }

    FakeFiles files_;
    Settings settings_;
    // Empty until Open, so that a test can prepare `files_` before the form loads from it.
    std::optional<SettingsForm> form_;
    // The answer of the latest FormCreate, kept here because Open returns the form instead.
    SettingsFormAnswer opened_;
};

// No file is stored, so the load gives the defaults. A missing file is not an error, unlike one
// that cannot be read.
TEST_F(SettingsFormTest, OpensOnTheVersionPageWithoutAnError) {
    Open();
    EXPECT_EQ(Controls().page, kVersionPage);
    EXPECT_TRUE(opened_.error.empty());
    EXPECT_FALSE(opened_.close);
    EXPECT_EQ(settings_, Defaults());
}

// Opens on a stored number, checks which row is shown, then applies without touching anything. A
// number in range survives the round trip, while one out of range is replaced by the number of the
// row that was shown.
TEST_F(SettingsFormTest, StoredChoicesShowAndSaveAsKnownValues) {
    struct Case {
        const char* name;
        // Plain ints, so that the table can hold -1 for color; digital and speck are narrowed to a
        // byte when the record is built.
        int digital, speck, color;                    // stored
        std::size_t theme, machineType, frameColour;  // shown
        int savedDigital, savedSpeck, savedColor;
    };
    // Out of the ranges, a value leaves the form's own button checked.
    const Case cases[] = {
        {"in range", 3, 4, 7, 2, 3, 6, 3, 4, 7},
        {"type X, last colour", 1, 9, 10, 0, 5, 9, 1, 9, 10},
        {"digital 7", 7, 3, 4, 0, 2, 3, 1, 3, 4},
        {"digital 0", 0, 3, 4, 0, 2, 3, 1, 3, 4},
        {"speck 6", 2, 6, 4, 1, kFormMachineType, 3, 2, 5, 4},
        {"speck 0", 2, 0, 4, 1, kFormMachineType, 3, 2, 5, 4},
        {"color 11", 2, 3, 11, 1, 2, 0, 2, 3, 1},
        {"color 0", 2, 3, 0, 1, 2, 0, 2, 3, 1},
        {"color -1", 2, 3, -1, 1, 2, 0, 2, 3, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Settings stored = StoredFile();
        stored.digital = static_cast<std::uint8_t>(c.digital);
        stored.speck = static_cast<std::uint8_t>(c.speck);
        stored.color = c.color;
        // A fresh fake empties `saves`, so the count of one below belongs to this case alone.
        // Assigning into `files_` keeps the same object, which the form of the previous case still
        // refers to.
        files_ = FakeFiles();
        files_.stored = stored;
        Open();
        EXPECT_EQ(Controls().theme, c.theme);
        EXPECT_EQ(Controls().machineType, c.machineType);
        EXPECT_EQ(Controls().frameColour, c.frameColour);

        form_->Button2Click();
        ASSERT_EQ(files_.saves.size(), 1U);
        EXPECT_EQ(files_.saves[0].digital, c.savedDigital);
        EXPECT_EQ(files_.saves[0].speck, c.savedSpeck);
        EXPECT_EQ(files_.saves[0].color, c.savedColor);
    }
}

// From the defaults, one click turns dispinf and kakuKeep on but mouseMove and keyDown off. Click
// and double click remain as exit methods, so OK is accepted. Rows 2, 5 and 7 become digital 3,
// speck 9 and color 8.
TEST_F(SettingsFormTest, ChoicesMadeByTheViewerAreSaved) {
    Open();
    Edit([](SettingsFormControls& controls) {
        controls.theme = 2;
        controls.machineType = 5;
        controls.frameColour = 7;
    });
    Click(&SettingsFormControls::dispinf);
    Click(&SettingsFormControls::kakuKeep);
    Click(&SettingsFormControls::mouseMove);
    Click(&SettingsFormControls::keyDown);
    const SettingsFormAnswer answer = form_->Button1Click();
    EXPECT_TRUE(answer.close);
    EXPECT_TRUE(answer.error.empty());

    ASSERT_EQ(files_.saves.size(), 1U);
    const Settings& saved = files_.saves[0];
    EXPECT_EQ(saved.digital, 3);
    EXPECT_EQ(saved.speck, 9);
    EXPECT_EQ(saved.color, 8);
    EXPECT_TRUE(saved.dispinf);
    EXPECT_TRUE(saved.kakukeep);
    EXPECT_FALSE(saved.mousemove);
    EXPECT_TRUE(saved.mouseclick);
    EXPECT_TRUE(saved.mousedouble);
    EXPECT_FALSE(saved.keydown);
    // The record in memory and the one written must agree in full, including fields the dialog
    // does not show.
    EXPECT_EQ(saved, settings_);
}

// A group with no button checked (which a dialog never shows) saves its last row.
TEST_F(SettingsFormTest, AGroupWithoutACheckedButtonSavesItsLastRow) {
    Open();
    // The size of a table is one past its last row, so no button matches. The last colour's number
    // equals the size because colours count from 1.
    Edit([](SettingsFormControls& controls) {
        controls.theme = kReelThemes.size();
        controls.machineType = kMachineTypes.size();
        controls.frameColour = kFrameColours.size();
    });
    form_->Button2Click();
    ASSERT_EQ(files_.saves.size(), 1U);
    EXPECT_EQ(files_.saves[0].digital, kReelThemes.back().number);
    EXPECT_EQ(files_.saves[0].speck, kMachineTypes.back().speck);
    EXPECT_EQ(files_.saves[0].color, static_cast<int>(kFrameColours.size()));
}

// Each of the three ways is enough by itself. The row with speck 1 and the flag set shows that the
// offer does not depend on type X being the current choice.
TEST_F(SettingsFormTest, TypeXIsOfferedForTheStoredSpecTheFlagOrADoubleClickOnTheIcon) {
    struct Case {
        const char* name;
        std::optional<int> speck;  // nullopt: no settings file
        bool typex;
        bool doubleClick;
        bool offered;
    };
    const Case cases[] = {
        {"no file", std::nullopt, false, false, false},
        {"type E stored", 5, false, false, false},
        {"type X stored", 9, false, false, true},
        {"type X unlocked before", 1, true, false, true},
        {"double click", std::nullopt, false, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        files_ = FakeFiles();
        // Without a speck, `stored` stays empty and the defaults load. The typex column has no
        // effect in those rows.
        if (c.speck) {
            Settings stored = StoredFile();
            stored.speck = static_cast<std::uint8_t>(*c.speck);
            stored.typex = c.typex;
            files_.stored = stored;
        }
        Open();
        if (c.doubleClick) {
            form_->Image1DblClick();
        }
        EXPECT_EQ(Controls().typeXShown, c.offered);
    }
}

// Each box shows its own setting and saves into it, with everything it depends on available.
TEST_F(SettingsFormTest, EachBoxShowsAndSavesItsOwnSetting) {
    struct Case {
        const char* name;
        // Pointers to members pair a setting with its box, so one loop can read and write any pair
        // in the table.
        bool Settings::*setting;
        FormCheck SettingsFormControls::*box;
    };
    const Case cases[] = {
        {"mousemove", &Settings::mousemove, &SettingsFormControls::mouseMove},
        {"mouseclick", &Settings::mouseclick, &SettingsFormControls::mouseClick},
        {"mousedouble", &Settings::mousedouble, &SettingsFormControls::mouseDouble},
        {"keydown", &Settings::keydown, &SettingsFormControls::keyDown},
        {"checklist", &Settings::checklist, &SettingsFormControls::checkList},
        {"keep", &Settings::keep, &SettingsFormControls::keep},
        {"kakukeep", &Settings::kakukeep, &SettingsFormControls::kakuKeep},
        {"dispinf", &Settings::dispinf, &SettingsFormControls::dispinf},
        {"sound", &Settings::sound, &SettingsFormControls::sound},
        {"soundfever", &Settings::soundfever, &SettingsFormControls::soundFever},
        {"soundreach", &Settings::soundreach, &SettingsFormControls::soundReach},
    };
    for (const Case& c : cases) {
        for (const bool value : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (value ? " on" : " off"));
            // Every box on, so that a box set from another setting shows.
            Settings stored = StoredFile();
            // Everything is switched on first and the setting under test is written afterwards; in
            // the reverse order the loop would overwrite an off value. As the other boxes are on,
            // at least three exit methods remain and Apply is not refused.
            for (const Case& other : cases) {
                stored.*other.setting = true;
            }
            stored.*c.setting = value;
            files_ = FakeFiles();
            // Both sound files are present and the fake has a player by default, so the sound
            // boxes can be enabled. The case also needs sound on for its options and the list on
            // for keep, which the loop above provides.
            files_.reach = true;
            files_.fever = true;
            files_.stored = stored;
            Open();
            EXPECT_EQ((Controls().*c.box).checked, value);
            EXPECT_TRUE((Controls().*c.box).enabled);

            form_->Button2Click();
            ASSERT_EQ(files_.saves.size(), 1U);
            EXPECT_EQ(files_.saves[0].*c.setting, value);
        }
    }
}

// Two different rules meet here. A missing file or player clears a mark and disables its box,
// while switching sound off disables the options and leaves their marks.
TEST_F(SettingsFormTest, SoundBoxesFollowThePlayerAndTheSoundFilesThatArePresent) {
    struct Case {
        const char* name;
        bool player, reach, fever;
        bool sound;  // the stored sound; soundreach and soundfever are stored on
        // A FormCheck is written as mark first, then enabled, so {true, false} is a checked box
        // that takes no click.
        FormCheck soundBox, reachBox, feverBox;
    };
    // In "only the reach file, sound off" the reach box is {true, false}, because its file exists
    // but sound is off. The big-hit box is {false, false}, because its file is missing, although
    // its setting was stored on.
    const Case cases[] = {
        {"no file", true, false, false, true, {false, false}, {false, false}, {false, false}},
        {"only the reach file",
         true,
         true,
         false,
         true,
         {true, true},
         {true, true},
         {false, false}},
        {"only the big-hit file",
         true,
         false,
         true,
         true,
         {true, true},
         {false, false},
         {true, true}},
        {"both files", true, true, true, true, {true, true}, {true, true}, {true, true}},
        {"both files, sound off",
         true,
         true,
         true,
         false,
         {false, true},
         {true, false},
         {true, false}},
        {"only the reach file, sound off",
         true,
         true,
         false,
         false,
         {false, true},
         {true, false},
         {false, false}},
        {"no player, both files",
         false,
         true,
         true,
         true,
         {false, false},
         {false, false},
         {false, false}},
        {"no player, no files",
         false,
         false,
         false,
         true,
         {false, false},
         {false, false},
         {false, false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Settings stored = StoredFile();
        stored.sound = c.sound;
        stored.soundreach = true;
        stored.soundfever = true;
        files_ = FakeFiles();
        files_.player = c.player;
        files_.reach = c.reach;
        files_.fever = c.fever;
        files_.stored = stored;
        Open();
        EXPECT_EQ(Controls().sound, c.soundBox);
        EXPECT_EQ(Controls().soundReach, c.reachBox);
        EXPECT_EQ(Controls().soundFever, c.feverBox);
        // The note says why no sound is offered; only a missing player needs it.
        EXPECT_EQ(Controls().soundPlayerNoteShown, !c.player);

        // Apply writes the marks as shown. An option stored on whose sound file is missing is
        // therefore saved as off.
        form_->Button2Click();
        ASSERT_EQ(files_.saves.size(), 1U);
        EXPECT_EQ(files_.saves[0].sound, c.soundBox.checked);
        EXPECT_EQ(files_.saves[0].soundreach, c.reachBox.checked);
        EXPECT_EQ(files_.saves[0].soundfever, c.feverBox.checked);
    }
}

// The marks must outlive the disabled state, both in the saved record and on screen, so that
// switching sound on again brings back the earlier choices.
TEST_F(SettingsFormTest, UncheckingSoundDisablesItsOptionsButKeepsTheirMarks) {
    Settings stored = StoredFile();
    stored.sound = true;
    stored.soundreach = true;
    stored.soundfever = true;
    files_.stored = stored;
    files_.reach = true;
    files_.fever = true;
    Open();

    Click(&SettingsFormControls::sound);
    EXPECT_EQ(Controls().sound, (FormCheck{false, true}));
    EXPECT_EQ(Controls().soundReach, (FormCheck{true, false}));
    EXPECT_EQ(Controls().soundFever, (FormCheck{true, false}));
    form_->Button2Click();
    ASSERT_EQ(files_.saves.size(), 1U);
    EXPECT_FALSE(files_.saves[0].sound);
    EXPECT_TRUE(files_.saves[0].soundreach);
    EXPECT_TRUE(files_.saves[0].soundfever);

    Click(&SettingsFormControls::sound);
    EXPECT_EQ(Controls().soundReach, (FormCheck{true, true}));
    EXPECT_EQ(Controls().soundFever, (FormCheck{true, true}));
}

// Sound starts off here, so the click is what enables the options. SoundClick has to look at the
// files as well as the sound mark, or it would enable an option with nothing to play.
TEST_F(SettingsFormTest, SoundOptionsWithoutTheirFileStayOffWhenSoundIsSwitchedOn) {
    struct Case {
        const char* name;
        bool reach, fever;
        FormCheck reachBox, feverBox;
    };
    const Case cases[] = {
        {"only the reach file", true, false, {true, true}, {false, false}},
        {"only the big-hit file", false, true, {false, false}, {true, true}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Settings stored = StoredFile();
        stored.sound = false;
        stored.soundreach = true;
        stored.soundfever = true;
        files_ = FakeFiles();
        files_.stored = stored;
        files_.reach = c.reach;
        files_.fever = c.fever;
        Open();

        Click(&SettingsFormControls::sound);
        EXPECT_EQ(Controls().sound, (FormCheck{true, true}));
        EXPECT_EQ(Controls().soundReach, c.reachBox);
        EXPECT_EQ(Controls().soundFever, c.feverBox);
    }
}

// The enabled state of keep comes from checklist and its mark from keep, independently. With
// checklist off and keep on, the box opens as {true, false}, without any click having run the
// handler.
TEST_F(SettingsFormTest, KeepIsOfferedWithTheBigHitListAsLoaded) {
    struct Case {
        bool checklist;
        bool keep;
        FormCheck keepBox;
    };
    const Case cases[] = {
        {false, false, {false, false}},
        {false, true, {true, false}},
        {true, false, {false, true}},
        {true, true, {true, true}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("checklist=") + (c.checklist ? "1" : "0") +
                     " keep=" + (c.keep ? "1" : "0"));
        Settings stored = StoredFile();
        stored.checklist = c.checklist;
        stored.keep = c.keep;
        files_ = FakeFiles();
        files_.stored = stored;
        Open();
        EXPECT_EQ(Controls().keep, c.keepBox);
        // A disabled box saves the mark it shows.
        form_->Button2Click();
        ASSERT_EQ(files_.saves.size(), 1U);
        EXPECT_EQ(files_.saves[0].keep, c.keep);
    }
}

// The first click turns the list on and enables keep, the second turns it off and disables keep
// again. The mark stays through both and is saved even while the box is disabled.
TEST_F(SettingsFormTest, KeepFollowsTheBigHitListBoxAndKeepsItsMark) {
    Settings stored = StoredFile();
    stored.checklist = false;
    stored.keep = true;
    files_.stored = stored;
    Open();
    Click(&SettingsFormControls::checkList);
    EXPECT_EQ(Controls().keep, (FormCheck{true, true}));
    Click(&SettingsFormControls::checkList);
    EXPECT_EQ(Controls().keep, (FormCheck{true, false}));

    form_->Button2Click();
    ASSERT_EQ(files_.saves.size(), 1U);
    EXPECT_FALSE(files_.saves[0].checklist);
    EXPECT_TRUE(files_.saves[0].keep);
}

TEST_F(SettingsFormTest, OkAndApplyNeedAnExitMethod) {
    enum class Button { kOk, kApply, kCancel };
    struct Case {
        const char* name;
        bool move, click, dbl, key, checkList;
        Button button;
        // The three outcomes are separate: Apply can save without closing, Cancel closes without
        // saving, and a refusal does neither.
        bool refused;
        bool saved;
        bool closed;
    };
    const Case cases[] = {
        {"none, ok", false, false, false, false, false, Button::kOk, true, false, false},
        {"none, apply", false, false, false, false, false, Button::kApply, true, false, false},
        {"none, cancel", false, false, false, false, false, Button::kCancel, false, false, true},
        // The big-hit list is no way of ending the saver.
        {"only the list, ok", false, false, false, false, true, Button::kOk, true, false, false},
        {"only a move, ok", true, false, false, false, false, Button::kOk, false, true, true},
        {"only a click, ok", false, true, false, false, false, Button::kOk, false, true, true},
        {"only a double click, apply", false, false, true, false, false, Button::kApply, false,
         true, false},
        {"only a key, apply", false, false, false, true, false, Button::kApply, false, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        files_ = FakeFiles();
        files_.stored = StoredFile();
        Open();
        // A copy taken before the edits, to compare with when nothing is saved.
        const Settings before = settings_;
        // The marks are set directly rather than clicked, so the result does not depend on what
        // was stored. The page is moved to kThemePage so that a jump to the exit-method page can
        // be told from staying put.
        Edit([&](SettingsFormControls& controls) {
            controls.mouseMove.checked = c.move;
            controls.mouseClick.checked = c.click;
            controls.mouseDouble.checked = c.dbl;
            controls.keyDown.checked = c.key;
            controls.checkList.checked = c.checkList;
            controls.page = kThemePage;
        });
        // The expected value leaves out checkList, so the row with just the list checked still
        // counts as having no exit method.
        EXPECT_EQ(form_->NoExitMethodChecked(), !(c.move || c.click || c.dbl || c.key));

        const SettingsFormAnswer answer = c.button == Button::kOk      ? form_->Button1Click()
                                          : c.button == Button::kApply ? form_->Button2Click()
                                                                       : form_->Button3Click();
        EXPECT_EQ(answer.close, c.closed);
        EXPECT_EQ(files_.saves.size(), c.saved ? 1U : 0U);
        if (c.refused) {
            EXPECT_EQ(answer.error, kNoExitMethodMessage);
            // The page that holds the exit methods turns up.
            EXPECT_EQ(Controls().page, kExitMethodPage);
        } else {
            EXPECT_TRUE(answer.error.empty()) << answer.error;
            EXPECT_EQ(Controls().page, kThemePage);
        }
        // After a refusal or Cancel the edited marks must not have reached the settings in memory.
        // The exit-method check therefore has to come before the controls are copied into the
        // record.
        if (!c.saved) {
            EXPECT_EQ(settings_, before);
        }
    }
}

// The stored file starts with the status on and counters of 5, 123 and 456, so a counter left
// alone would show. OK and Apply must treat the record alike and differ just in whether the dialog
// closes.
TEST_F(SettingsFormTest, EverySaveClearsTheDaysCountersAndKeepsTheDateAndTypeX) {
    struct Case {
        const char* name;
        bool ok;
    };
    for (const Case& c : {Case{"ok", true}, Case{"apply", false}}) {
        SCOPED_TRACE(c.name);
        Settings stored = StoredFile();
        stored.typex = true;
        files_ = FakeFiles();
        files_.stored = stored;
        Open();
        const SettingsFormAnswer answer = c.ok ? form_->Button1Click() : form_->Button2Click();
        EXPECT_TRUE(answer.error.empty());
        EXPECT_EQ(answer.close, c.ok);
        ASSERT_EQ(files_.saves.size(), 1U);
        // Checks both the written record and the one in memory, so clearing the counters in a
        // temporary copy for the file would not be enough.
        for (const Settings& record : {files_.saves[0], settings_}) {
            EXPECT_FALSE(record.kakustatus);
            EXPECT_EQ(record.fevercount, 0);
            EXPECT_EQ(record.hamaricount, 0);
            EXPECT_EQ(record.allcount, 0);
            EXPECT_EQ(record.date, "2024/05/01");
            EXPECT_TRUE(record.typex);
        }
    }
}

// Apply leaves the form usable: a click made after the first save appears in the second, while the
// first saved record keeps its old value.
TEST_F(SettingsFormTest, ApplySavesAgainEachTime) {
    files_.stored = StoredFile();
    Open();
    form_->Button2Click();
    Click(&SettingsFormControls::dispinf);
    form_->Button2Click();
    ASSERT_EQ(files_.saves.size(), 2U);
    EXPECT_FALSE(files_.saves[0].dispinf);
    EXPECT_TRUE(files_.saves[1].dispinf);
}

// The file error comes back as the answer's text, unchanged, instead of escaping as an exception.
// Even OK must then keep the dialog open, so the viewer can try again or cancel.
TEST_F(SettingsFormTest, ARefusedSaveReportsTheErrorAndTheDialogStaysOpen) {
    for (const bool ok : {true, false}) {
        SCOPED_TRACE(ok ? "ok" : "apply");
        files_ = FakeFiles();
        files_.stored = StoredFile();
        files_.saveError = "KUGIDAMA.INI に書き込めません (/data/KUGIDAMA.INI: Is a directory)";
        Open();
        Click(&SettingsFormControls::dispinf);
        // A copy, needed because the comparison after the failed save is with the controls as they
        // were before it.
        const SettingsFormControls shown = Controls();

        const SettingsFormAnswer answer = ok ? form_->Button1Click() : form_->Button2Click();
        EXPECT_EQ(answer.error, files_.saveError);
        EXPECT_FALSE(answer.close);
        EXPECT_EQ(Controls(), shown);
        // The edits and the cleared counters are in memory all the same.
        EXPECT_TRUE(settings_.dispinf);
        // The stored count was 5, so 0 shows that the record was updated before the write was
        // attempted. A failed write does not roll it back.
        EXPECT_EQ(settings_.fevercount, 0);
        EXPECT_TRUE(form_->Button3Click().close);
    }
}

TEST_F(SettingsFormTest, AnUnreadableFileIsReportedAndTheDefaultsAreShown) {
    // A file with other values is stored as well, so the defaults cannot appear by accident. Had
    // its digital 2 been used, the theme row would be 1 rather than 0.
    files_.stored = StoredFile();
    files_.loadError = "KUGIDAMA.INI を読み込めません (/data/KUGIDAMA.INI: Is a directory)";
    Open();
    // FormCreate catches the load error and passes on its text, and the form is still usable with
    // the defaults that Load left in the record.
    EXPECT_EQ(opened_.error, files_.loadError);
    EXPECT_FALSE(opened_.close);
    EXPECT_EQ(settings_, Defaults());
    EXPECT_EQ(Controls().theme, 0U);
    EXPECT_EQ(Controls().machineType, 0U);
    EXPECT_EQ(Controls().frameColour, 0U);
    EXPECT_EQ(Controls().page, kVersionPage);
}

}  // namespace
}  // namespace kugidama
