// The settings dialog's layout table, which both front ends' dialogs are made from, and the driving
// of a dialog's widgets by the row of that table (SettingsFormDialog), with widgets held in memory.
#include "core/setup/settings_form_layout.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "core/records/settings_record.h"
#include "core/setup/settings_form_dialog.h"
#include "core/storage/settings_file.h"

namespace kugidama {
namespace {

// The program's themes and one more.
constexpr std::array<ReelTheme, 4> kFourThemes{
    kReelThemes[0],
    kReelThemes[1],
    kReelThemes[2],
    ReelTheme{4, "テスト・テーマ", "reel_strip_theme4.png", "emblem_theme4.png",
              kReelThemes[0].symbolNames},
};
constexpr auto kFourThemeLayout = SettingsFormLayoutOf<kFourThemes, kMachineTypes>();

// The program's machine types without type D.
constexpr std::array<MachineType, 5> kTypesWithoutD{
    kMachineTypes[0], kMachineTypes[1], kMachineTypes[2], kMachineTypes[4], kMachineTypes[5]};
constexpr auto kLayoutWithoutD = SettingsFormLayoutOf<kReelThemes, kTypesWithoutD>();

// A machine type more, shown like the others.
constexpr MachineType kTypeF = [] {
    MachineType type = kMachineTypes[0];
    type.speck = 6;
    type.letter = 'F';
    type.dialogChoice = "タイプＦ";
    type.dialogRules = "テスト用";
    return type;
}();
constexpr std::array<MachineType, 7> kSevenTypes{
    kMachineTypes[0], kMachineTypes[1], kMachineTypes[2], kMachineTypes[3],
    kMachineTypes[4], kTypeF,           kMachineTypes[5]};
constexpr auto kSevenTypeLayout = SettingsFormLayoutOf<kReelThemes, kSevenTypes>();

std::vector<const FormControl*> RowsShowing(std::span<const FormControl> layout, FormShows shows) {
    std::vector<const FormControl*> rows;
    for (const FormControl& control : layout) {
        if (control.shows == shows) {
            rows.push_back(&control);
        }
    }
    return rows;
}

const FormControl* Named(std::span<const FormControl> layout, std::string_view name) {
    for (const FormControl& control : layout) {
        if (control.name.View() == name) {
            return &control;
        }
    }
    return nullptr;
}

// A theme added to the table gets its line on the theme page, in both dialogs alike: its radio
// button, its emblem and its name. The page has room for three; the layout's check names the
// control that leaves the page's frame, which stops the build for the program's own table.
TEST(SettingsFormLayout, AFourthThemeGetsItsLineAndTheCheckSaysThePageIsFull) {
    ASSERT_EQ(kFourThemeLayout.size(), kSettingsFormLayout.size() + 3);
    for (const FormShows shows : {FormShows::kThemeChoice, FormShows::kThemeEmblem}) {
        const auto rows = RowsShowing(kFourThemeLayout, shows);
        ASSERT_EQ(rows.size(), kFourThemes.size());
        for (std::size_t i = 0; i < rows.size(); ++i) {
            EXPECT_EQ(rows[i]->choice, i);
            EXPECT_EQ(rows[i]->page, kThemePage);
        }
    }
    const FormControl* name = Named(kFourThemeLayout, "ThemeName4");
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(name->text, "テスト・テーマ");
    const FormControl* button = Named(kFourThemeLayout, "Digital4");
    ASSERT_NE(button, nullptr);
    // On the line below the third, 72 pixels further down, as the others.
    EXPECT_EQ(button->rect.top - Named(kFourThemeLayout, "Digital3")->rect.top, 72);
    EXPECT_FALSE(button->groupStart);

    EXPECT_EQ(FormControlOutsideItsPlace(kFourThemeLayout), "Digital4");
    EXPECT_TRUE(FormControlOutsideItsPlace(kSettingsFormLayout).empty());
}

TEST(SettingsFormLayout, MachineTypesTakeALineEachAndTheHiddenOneStandsBesideTheLastShown) {
    struct Case {
        const char* name;
        std::span<const FormControl> layout;
        std::span<const MachineType> types;
        std::string_view outside;  // what the check names; empty: all fits
    };
    const Case cases[] = {
        {"the program's", kSettingsFormLayout, kMachineTypes, ""},
        {"without type D", kLayoutWithoutD, kTypesWithoutD, ""},
        {"a sixth shown type", kSevenTypeLayout, kSevenTypes, "SpeckF"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto buttons = RowsShowing(c.layout, FormShows::kMachineTypeChoice);
        ASSERT_EQ(buttons.size(), c.types.size());
        const FormControl& hidden = *buttons.back();
        const FormControl& lastShown = *buttons[buttons.size() - 2];
        for (std::size_t i = 0; i + 1 < buttons.size(); ++i) {
            EXPECT_EQ(buttons[i]->text, c.types[i].dialogChoice);
            EXPECT_EQ(buttons[i]->rect.top, 24 + 40 * static_cast<int>(i));
            EXPECT_FALSE(buttons[i]->secret);
        }
        EXPECT_TRUE(hidden.secret);
        EXPECT_EQ(hidden.rect.top, lastShown.rect.top);
        EXPECT_LE(lastShown.rect.Right(), hidden.rect.left);
        EXPECT_EQ(FormControlOutsideItsPlace(c.layout), c.outside);
    }
}

// The checks find what is wrong with a table: each case breaks one row of the program's own.
TEST(SettingsFormLayout, TheChecksNameTheRowThatDoesNotAddUp) {
    using Check = std::string_view (*)(std::span<const FormControl>);
    struct Case {
        const char* name;
        std::string_view row;
        void (*breakRow)(FormControl&);
        Check check;
        std::string_view named;  // what the check names; empty: the broken row
    };
    const Case cases[] = {
        {"a button out of the dialog", "Button2", [](FormControl& c) { c.rect.left = 420; },
         FormControlOutsideItsPlace, ""},
        {"a check box out of its page", "Keep", [](FormControl& c) { c.rect.top = 260; },
         FormControlOutsideItsPlace, ""},
        {"a colour out of its box", "Color10", [](FormControl& c) { c.rect.top = 80; },
         FormControlOutsideItsPlace, ""},
        {"two emblems on one place", "Emblem2", [](FormControl& c) { c.rect.top = 40; },
         FormControlsOverlapping, ""},
        {"a radio group with two starts", "SpeckB", [](FormControl& c) { c.groupStart = true; },
         FormRadioGroupBroken, ""},
        {"a radio group without a start", "Color1", [](FormControl& c) { c.groupStart = false; },
         FormRadioGroupBroken, ""},
        {"a radio group that runs on", "Emblem1", [](FormControl& c) { c.groupStart = false; },
         FormRadioGroupBroken, ""},
        {"a name twice", "Image1", [](FormControl& c) { c.name = FormName("Label11"); },
         FormNameTwice, "Label11"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto layout = kSettingsFormLayout;
        EXPECT_TRUE(c.check(layout).empty());
        auto row = std::find_if(layout.begin(), layout.end(), [&](const FormControl& control) {
            return control.name.View() == c.row;
        });
        ASSERT_NE(row, layout.end());
        c.breakRow(*row);
        EXPECT_EQ(c.check(layout), c.named.empty() ? c.row : c.named);
    }
}

// The files held in memory: none stored, both sounds and the player there.
class NoFiles : public SettingsFormFiles {
  public:
    void Load(Settings& settings) override { DefaultSettings(settings); }
    void Save(const Settings& settings) override { saved = settings; }
    bool ReachSoundPresent() const override { return true; }
    bool FeverSoundPresent() const override { return true; }
    bool SoundPlayerInstalled() const override { return true; }

    std::optional<Settings> saved;
};

// Widgets held in memory, by the row of the layout table, noting what the dialog asks of them.
class MemoryWidgets : public SettingsFormWidgets {
  public:
    struct State {
        bool checked = false;
        bool enabled = true;
        bool shown = true;
    };

    bool Checked(std::size_t row) const override { return states[row].checked; }
    bool Enabled(std::size_t row) const override { return states[row].enabled; }
    bool Shown(std::size_t row) const override { return states[row].shown; }
    int Page() const override { return page; }
    void SetChecked(std::size_t row, bool checked) override {
        states[row].checked = checked;
        Note("set");
    }
    void SetEnabled(std::size_t row, bool enabled) override { states[row].enabled = enabled; }
    void SetShown(std::size_t row, bool shown) override { states[row].shown = shown; }
    void SetPage(int shown) override { page = shown; }
    void ShowError(const std::string& text) override { Note("error: " + text); }
    void CloseDialog() override { Note("close"); }

    std::size_t Row(std::string_view name) const {
        for (std::size_t row = 0; row < kSettingsFormLayout.size(); ++row) {
            if (kSettingsFormLayout[row].name.View() == name) {
                return row;
            }
        }
        ADD_FAILURE() << "no row " << std::string(name);
        return 0;
    }
    State& Of(std::string_view name) { return states[Row(name)]; }

    std::array<State, kSettingsFormLayout.size()> states{};
    int page = 0;
    // What was asked, a run of settings noted once.
    std::vector<std::string> asked;

  private:
    void Note(const std::string& what) {
        if (asked.empty() || asked.back() != what) {
            asked.push_back(what);
        }
    }
};

class SettingsFormDialogTest : public ::testing::Test {
  protected:
    void Open() {
        dialog_.ShowDrawnForm();
        dialog_.Run(FormHandler::kFormCreate);
        widgets_.asked.clear();
    }

    NoFiles files_;
    Settings settings_;
    MemoryWidgets widgets_;
    SettingsFormDialog dialog_{settings_, files_, widgets_};
};

TEST_F(SettingsFormDialogTest, TheFormAsDrawnAndThenTheSettings) {
    dialog_.ShowDrawnForm();
    EXPECT_TRUE(widgets_.Of("Digital1").checked);
    EXPECT_TRUE(widgets_.Of("SpeckE").checked);
    EXPECT_TRUE(widgets_.Of("Color1").checked);
    EXPECT_FALSE(widgets_.Of("SpeckX").shown);
    EXPECT_TRUE(widgets_.Of("SoundModuleLabel").shown);
    EXPECT_FALSE(widgets_.Of("Keep").enabled);
    EXPECT_TRUE(widgets_.Of("MouseMove").checked);
    EXPECT_EQ(widgets_.page, kVersionPage);

    // What the widgets show gives way to the settings loaded: here the defaults, theme 1 and
    // type A, with the sound player there.
    widgets_.Of("SpeckE").checked = false;
    widgets_.Of("SpeckC").checked = true;
    widgets_.Of("Digital1").checked = false;
    widgets_.Of("Digital3").checked = true;
    dialog_.Run(FormHandler::kFormCreate);
    EXPECT_TRUE(widgets_.Of("SpeckA").checked);
    EXPECT_FALSE(widgets_.Of("SpeckC").checked);
    EXPECT_TRUE(widgets_.Of("Digital1").checked);
    EXPECT_FALSE(widgets_.Of("Digital3").checked);
    EXPECT_FALSE(widgets_.Of("SoundModuleLabel").shown);
    EXPECT_TRUE(widgets_.Of("Sound").enabled);
}

TEST_F(SettingsFormDialogTest, TheWidgetsChoicesAreSavedByTheirRows) {
    Open();
    widgets_.Of("Digital1").checked = false;
    widgets_.Of("Digital2").checked = true;
    widgets_.Of("SpeckA").checked = false;
    widgets_.Of("SpeckX").checked = true;
    widgets_.Of("Color1").checked = false;
    widgets_.Of("Color10").checked = true;
    widgets_.Of("Dispinf").checked = true;
    widgets_.Of("KeyDown").checked = false;
    dialog_.Run(FormHandler::kButton2Click);
    ASSERT_TRUE(files_.saved.has_value());
    EXPECT_EQ(files_.saved->digital, 2);
    EXPECT_EQ(files_.saved->speck, 9);
    EXPECT_EQ(files_.saved->color, 10);
    EXPECT_TRUE(files_.saved->dispinf);
    EXPECT_FALSE(files_.saved->keydown);
    EXPECT_EQ(widgets_.asked, std::vector<std::string>{"set"});
}

TEST_F(SettingsFormDialogTest, TheBoxesHandlersAndTheHiddenType) {
    Open();
    widgets_.Of("Sound").checked = true;
    dialog_.Run(FormHandler::kSoundClick);
    EXPECT_TRUE(widgets_.Of("SoundReach").enabled);
    EXPECT_TRUE(widgets_.Of("SoundFever").enabled);

    widgets_.Of("CheckList").checked = true;
    dialog_.Run(FormHandler::kCheckListClick);
    EXPECT_TRUE(widgets_.Of("Keep").enabled);

    dialog_.Run(FormHandler::kImage1DblClick);
    EXPECT_TRUE(widgets_.Of("SpeckX").shown);
}

// The error box comes first, then the controls show the page the model turns to; the dialog
// stays open. ｷｬﾝｾﾙ closes once the controls are shown.
TEST_F(SettingsFormDialogTest, AnErrorIsShownBeforeThePageTurnsAndCancelCloses) {
    Open();
    for (const char* box : {"MouseMove", "MouseClick", "MouseDouble", "KeyDown"}) {
        widgets_.Of(box).checked = false;
    }
    widgets_.page = kThemePage;
    dialog_.Run(FormHandler::kButton1Click);
    EXPECT_EQ(widgets_.asked,
              (std::vector<std::string>{"error: " + std::string(kNoExitMethodMessage), "set"}));
    EXPECT_EQ(widgets_.page, kExitMethodPage);
    EXPECT_FALSE(files_.saved.has_value());

    widgets_.asked.clear();
    dialog_.Run(FormHandler::kButton3Click);
    EXPECT_EQ(widgets_.asked, (std::vector<std::string>{"set", "close"}));
}

}  // namespace
}  // namespace kugidama
