// The settings dialog as it is drawn, for every front end: each control with its kind, page,
// place, size, text (an & before its accelerator's letter), font, and what it shows or edits of
// the settings form's controls, in pixels for a 96-DPI screen. The Qt and the Win32 dialog both
// build themselves from this one table, so they cannot drift apart.
//
// The choices of the first, second and fourth page are made from their tables: one line per reel
// theme (kReelThemes), per machine type (kMachineTypes) and per frame colour (kFrameColours). A row
// added to one of those tables gets its controls in both dialogs; when the page has no room left
// for it, the build says so (the static_asserts at the end).
//
// The rows stand in creation order, which is also the order of the Tab key: a page's controls in
// the order the viewer meets them, the dialog's buttons last.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <span>
#include <string_view>

#include "core/engine/machine_types.h"
#include "core/records/frame_colours.h"
#include "core/records/program_version.h"
#include "core/records/reel_themes.h"
#include "core/setup/settings_form.h"

namespace kugidama {

// A place in pixels at 96 DPI, relative to what holds the control.
struct FormRect {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;

    constexpr int Right() const { return left + width; }
    constexpr int Bottom() const { return top + height; }
    friend constexpr bool operator==(const FormRect&, const FormRect&) = default;
};

inline constexpr std::string_view kSettingsFormCaption =
    "くぎだまホール Ver. " KUGIDAMA_VERSION_TEXT;
// The client area, and the notebook in it.
inline constexpr FormRect kSettingsFormClient{0, 0, 472, 349};
inline constexpr FormRect kSettingsFormNotebook{5, 10, 460, 295};
// The room a page leaves its controls below the tabs: no more than either front end's page has
// (Qt's is 456 x 267; both dialogs' tests check theirs against it).
inline constexpr FormRect kSettingsFormPageRoom{0, 0, 452, 267};

// The notebook's pages, in the order of their tabs (kThemePage … kVersionPage).
struct FormPage {
    std::string_view name;
    std::string_view caption;
};
inline constexpr std::array<FormPage, 5> kSettingsFormPages{{
    {"DigitalPage", "デジタル"},
    {"SpeckPage", "スペック"},
    {"Detail1Page", "詳細(1)"},
    {"Detail2Page", "詳細(2)"},
    {"VersionPage", "ﾊﾞｰｼﾞｮﾝ情報"},
}};
static_assert(kSettingsFormPages.size() == kVersionPage + 1, "a page for each tab");

enum class FormControlKind : std::uint8_t {
    kButton,
    kDefaultButton,  // Enter presses it wherever the focus stands, but on another button
    kGroupBox,       // a frame with a title; the controls in it are placed relative to it
    kRadioButton,
    kCheckBox,
    kLabel,
    kPicture,  // an emblem or the program's icon
};

// The dialog's three sizes of the monospaced Japanese gothic face, in pixels at 96 DPI.
enum class FormFont : std::uint8_t { kBody, kThemeName, kColourMark };
inline constexpr std::array<int, 3> kFormFontPixels{13, 16, 21};

// What a control shows or edits of SettingsFormControls.
enum class FormShows : std::uint8_t {
    kNothing,            // its text only
    kThemeChoice,        // a radio button: `choice` is its row of kReelThemes
    kMachineTypeChoice,  // … of kMachineTypes; a hidden type's button is shown with typeXShown
    kFrameColourChoice,  // … of kFrameColours; its mark is drawn in that colour
    kCheck,              // a check box: `check` is its state in the form's controls
    kThemeEmblem,        // a picture: the emblem of theme `choice`
    kProgramIcon,        // a picture: the program's icon
    kSoundPlayerNote,    // shown with soundPlayerNoteShown
};

// The settings form's handlers, which a control's click (a picture's double click) runs.
enum class FormHandler : std::uint8_t {
    kNone,
    kFormCreate,
    kButton1Click,
    kButton2Click,
    kButton3Click,
    kImage1DblClick,
    kSoundClick,
    kCheckListClick,
};

// A control's name (the Qt object's name, and how tests find it): a base with the number or letter
// of its row, held in the row itself so the table can be built at compile time.
class FormName {
  public:
    constexpr FormName() = default;
    constexpr explicit FormName(std::string_view base) { Append(base); }
    constexpr FormName(std::string_view base, int number) {
        Append(base);
        char digits[12]{};
        int count = 0;
        do {
            digits[count++] = static_cast<char>('0' + number % 10);
            number /= 10;
        } while (number > 0);
        while (count > 0) {
            Append(std::string_view(&digits[--count], 1));
        }
    }
    constexpr FormName(std::string_view base, char letter) {
        Append(base);
        Append(std::string_view(&letter, 1));
    }

    constexpr std::string_view View() const { return {text_.data(), size_}; }

  private:
    constexpr void Append(std::string_view part) {
        for (const char c : part) {
            text_[size_++] = c;
            // A throw is no constant expression: a name too long stops the build.
            if (size_ == text_.size()) {
                throw "a control's name is too long";
            }
        }
    }

    std::array<char, 24> text_{};
    std::size_t size_ = 0;
};

inline constexpr int kOnDialog = -1;
inline constexpr std::size_t kNoBox = std::numeric_limits<std::size_t>::max();

struct FormControl {
    FormName name;
    FormControlKind kind = FormControlKind::kLabel;
    int page = kOnDialog;      // kOnDialog, or one of the notebook's pages
    std::size_t box = kNoBox;  // the row of the group box that holds it, if one does
    FormRect rect;             // in its group box, else on its page (or the dialog's client area)
    std::string_view text;     // UTF-8
    FormFont font = FormFont::kBody;
    // It starts a group of the keyboard: radio buttons up to the next group exclude each other and
    // the arrow keys move among them; the Tab key stops once per group.
    bool groupStart = false;
    FormShows shows = FormShows::kNothing;
    std::size_t choice = 0;
    // Shown only once the hidden machine type is uncovered (typeXShown).
    bool secret = false;
    FormCheck SettingsFormControls::*check = nullptr;
    // Run on a click (a picture's: on a double click).
    FormHandler handler = FormHandler::kNone;
    // Shown where the pointer rests on it, where the front end has such hints.
    std::string_view hint;
};

namespace settings_form_layout {

// The theme page: one line per theme, each with its radio button, its emblem and its name.
inline constexpr FormRect kThemeBox{16, 8, 417, 241};
inline constexpr int kThemePitch = 72;
// The machine-type page: one line per type, its button over the line that tells its rules; the
// hidden type's button stands at the right end of the last shown type's line.
inline constexpr FormRect kMachineTypeBox{24, 24, 401, 225};
inline constexpr int kMachineTypePitch = 40;
// The frame colours: rows of five marks.
inline constexpr FormRect kExitMethodBox{24, 16, 401, 125};
inline constexpr FormRect kFrameColourBox{24, 156, 401, 93};
inline constexpr int kFrameColoursPerRow = 5;

constexpr std::size_t ControlCount(std::span<const ReelTheme> themes,
                                   std::span<const MachineType> types) {
    std::size_t rules = 0;
    for (const MachineType& type : types) {
        rules += type.dialogRules.empty() ? 0 : 1;
    }
    // Group boxes 4, details 8, exit methods 4, version page 5, buttons 3.
    constexpr std::size_t kFixed = 4 + 8 + 4 + 5 + 3;
    return kFixed + 3 * themes.size() + types.size() + rules + kFrameColours.size();
}

template <std::size_t N>
class Rows {
  public:
    constexpr std::size_t Add(const FormControl& control) {
        rows_[count_] = control;
        return count_++;
    }
    constexpr const std::array<FormControl, N>& Done() const {
        if (count_ != N) {
            throw "ControlCount does not count the rows";
        }
        return rows_;
    }

  private:
    std::array<FormControl, N> rows_{};
    std::size_t count_ = 0;
};

constexpr FormRect At(int left, int top, int width, int height) {
    return {left, top, width, height};
}

// The rows name only the fields they set; GCC 12 would warn of every field a designated
// initializer leaves to its default.
#if defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#endif
template <const auto& kThemes, const auto& kTypes>
constexpr auto Build() {
    using enum FormControlKind;
    using enum FormShows;
    using enum FormHandler;
    constexpr std::size_t kCount = ControlCount(kThemes, kTypes);
    Rows<kCount> rows;

    // デジタル: the reel themes.
    const std::size_t themeBox = rows.Add({.name = FormName("GroupBox1"),
                                           .kind = kGroupBox,
                                           .page = kThemePage,
                                           .rect = kThemeBox,
                                           .text = "お好きなデジタルを選んでください"});
    for (std::size_t i = 0; i < kThemes.size(); ++i) {
        const int line = kThemePitch * static_cast<int>(i);
        rows.Add({.name = FormName("Digital", kThemes[i].number),
                  .kind = kRadioButton,
                  .page = kThemePage,
                  .box = themeBox,
                  .rect = At(32, 48 + line, 17, 17),
                  .groupStart = i == 0,
                  .shows = kThemeChoice,
                  .choice = i});
    }
    for (std::size_t i = 0; i < kThemes.size(); ++i) {
        const int line = kThemePitch * static_cast<int>(i);
        rows.Add({.name = FormName("Emblem", kThemes[i].number),
                  .kind = kPicture,
                  .page = kThemePage,
                  .box = themeBox,
                  .rect = At(56, 24 + line, 63, 63),
                  .groupStart = i == 0,
                  .shows = kThemeEmblem,
                  .choice = i});
    }
    for (std::size_t i = 0; i < kThemes.size(); ++i) {
        const int line = kThemePitch * static_cast<int>(i);
        rows.Add({.name = FormName("ThemeName", kThemes[i].number),
                  .kind = kLabel,
                  .page = kThemePage,
                  .box = themeBox,
                  .rect = At(136, 46 + line, 260, 21),
                  .text = kThemes[i].name,
                  .font = FormFont::kThemeName});
    }

    // スペック: the machine types.
    const std::size_t typeBox = rows.Add({.name = FormName("GroupBox2"),
                                          .kind = kGroupBox,
                                          .page = kMachineTypePage,
                                          .rect = kMachineTypeBox,
                                          .text = "お好きなスペックを選択してください"});
    int shownTypes = 0;
    bool anyHidden = false;
    for (const MachineType& type : kTypes) {
        shownTypes += type.hiddenInDialog ? 0 : 1;
        anyHidden = anyHidden || type.hiddenInDialog;
    }
    const int lastShownLine = kMachineTypePitch * (shownTypes - 1);
    for (std::size_t i = 0; i < kTypes.size(); ++i) {
        const MachineType& type = kTypes[i];
        const int line = kMachineTypePitch * static_cast<int>(i);
        const bool lastShown = static_cast<int>(i) == shownTypes - 1;
        rows.Add({.name = FormName("Speck", type.letter),
                  .kind = kRadioButton,
                  .page = kMachineTypePage,
                  .box = typeBox,
                  .rect = type.hiddenInDialog
                              ? At(264, 24 + lastShownLine, 73, 17)
                              : At(16, 24 + line, lastShown && anyHidden ? 165 : 321, 17),
                  .text = type.dialogChoice,
                  .groupStart = i == 0,
                  .shows = kMachineTypeChoice,
                  .choice = i,
                  .secret = type.hiddenInDialog});
    }
    bool firstRules = true;
    for (std::size_t i = 0; i < kTypes.size(); ++i) {
        const MachineType& type = kTypes[i];
        if (type.dialogRules.empty()) {
            continue;
        }
        const int line = kMachineTypePitch * static_cast<int>(i);
        rows.Add({.name = FormName("SpeckRules", type.letter),
                  .kind = kLabel,
                  .page = kMachineTypePage,
                  .box = typeBox,
                  .rect = At(32, 40 + line, 353, 17),
                  .text = type.dialogRules,
                  .groupStart = firstRules});
        firstRules = false;
    }

    // 詳細(1): what the saver shows and keeps.
    const auto check = [&](std::string_view name, FormRect rect, std::string_view text,
                           FormCheck SettingsFormControls::*field, int page,
                           std::size_t box = kNoBox, FormHandler handler = kNone) {
        rows.Add({.name = FormName(name),
                  .kind = kCheckBox,
                  .page = page,
                  .box = box,
                  .rect = rect,
                  .text = text,
                  .groupStart = true,
                  .shows = kCheck,
                  .check = field,
                  .handler = handler});
    };
    check("Dispinf", At(28, 28, 337, 21), "大当り数や回転数を表示する",
          &SettingsFormControls::dispinf, kDetailsPage);
    check("KakuKeep", At(28, 60, 337, 21), "終了時の確変状態を次回の起動時に引き継ぐ",
          &SettingsFormControls::kakuKeep, kDetailsPage);
    check("Sound", At(28, 96, 337, 21), "大当りとリーチの時に効果音を鳴らす",
          &SettingsFormControls::sound, kDetailsPage, kNoBox, kSoundClick);
    // The two options leave room beside them for the note on the sound player.
    check("SoundFever", At(44, 128, 186, 21), "大当り時に効果音を鳴らす",
          &SettingsFormControls::soundFever, kDetailsPage);
    check("SoundReach", At(44, 152, 186, 21), "リーチ時に効果音を鳴らす",
          &SettingsFormControls::soundReach, kDetailsPage);
    rows.Add({.name = FormName("SoundModuleLabel"),
              .kind = kLabel,
              .page = kDetailsPage,
              .rect = At(232, 128, 214, 45),
              .text = "音声部品 kugidama-sound が\nインストールされていません",
              .shows = kSoundPlayerNote,
              .hint = "パッケージ kugidama-sound を入れると効果音を鳴らせます"});
    check("CheckList", At(28, 188, 337, 21), "終了時に大当りリストと確認ボタンを表示する",
          &SettingsFormControls::checkList, kDetailsPage, kNoBox, kCheckListClick);
    check("Keep", At(44, 216, 337, 21), "当日分の大当り情報を保持する", &SettingsFormControls::keep,
          kDetailsPage);

    // 詳細(2): the ways of ending the saver, and the frame's colour.
    const std::size_t exitBox = rows.Add({.name = FormName("GroupBox3"),
                                          .kind = kGroupBox,
                                          .page = kExitMethodPage,
                                          .rect = kExitMethodBox,
                                          .text = "終了方法"});
    check("MouseMove", At(16, 20, 285, 21), "マウスの移動で終了する",
          &SettingsFormControls::mouseMove, kExitMethodPage, exitBox);
    check("MouseClick", At(16, 44, 285, 21), "マウスのクリックで終了する",
          &SettingsFormControls::mouseClick, kExitMethodPage, exitBox);
    check("MouseDouble", At(16, 68, 285, 21), "マウスのダブルクリックで終了する",
          &SettingsFormControls::mouseDouble, kExitMethodPage, exitBox);
    check("KeyDown", At(16, 92, 285, 21), "キータッチで終了する", &SettingsFormControls::keyDown,
          kExitMethodPage, exitBox);
    const std::size_t colourBox = rows.Add({.name = FormName("GroupBox4"),
                                            .kind = kGroupBox,
                                            .page = kExitMethodPage,
                                            .rect = kFrameColourBox,
                                            .text = "確変時の枠の色",
                                            .groupStart = true});
    for (std::size_t i = 0; i < kFrameColours.size(); ++i) {
        const int column = static_cast<int>(i) % kFrameColoursPerRow;
        const int line = static_cast<int>(i) / kFrameColoursPerRow;
        rows.Add({.name = FormName("Color", static_cast<int>(i) + 1),
                  .kind = kRadioButton,
                  .page = kExitMethodPage,
                  .box = colourBox,
                  .rect = At(24 + 72 * column, 24 + 32 * line, 49, 21),
                  .text = "■",
                  .font = FormFont::kColourMark,
                  .groupStart = i == 0,
                  .shows = kFrameColourChoice,
                  .choice = i});
    }

    // ﾊﾞｰｼﾞｮﾝ情報: the program, its version and its makers.
    rows.Add({.name = FormName("Image1"),
              .kind = kPicture,
              .page = kVersionPage,
              .rect = At(40, 40, 32, 32),
              .groupStart = true,
              .shows = kProgramIcon,
              .handler = kImage1DblClick});
    const auto label = [&](std::string_view name, FormRect rect, std::string_view text) {
        rows.Add({.name = FormName(name),
                  .kind = kLabel,
                  .page = kVersionPage,
                  .rect = rect,
                  .text = text});
    };
    label("Label11", At(96, 48, 300, 17), "くぎだまホール  Ver. " KUGIDAMA_VERSION_TEXT);
    label("CreditLabel", At(40, 120, 400, 17), "企画・プログラム・画像：くぎだま開発チーム");
    label("FeedbackLabel", At(40, 152, 400, 17), "ご意見・ご感想、不具合のご報告は");
    label("FeedbackPlaceLabel", At(40, 176, 400, 17),
          "プロジェクトの課題管理（issue tracker）へどうぞ。");

    // Under the notebook.
    const auto button = [&](std::string_view name, FormControlKind kind, int left,
                            std::string_view text, FormHandler handler) {
        rows.Add({.name = FormName(name),
                  .kind = kind,
                  .rect = At(left, 316, 69, 25),
                  .text = text,
                  .groupStart = true,
                  .handler = handler});
    };
    button("Button1", kDefaultButton, 88, "ＯＫ", kButton1Click);
    button("Button3", kButton, 200, "ｷｬﾝｾﾙ", kButton3Click);
    button("Button2", kButton, 314, "更新(&A)", kButton2Click);
    return rows.Done();
}
#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif

}  // namespace settings_form_layout

// The dialog's controls made from the given tables of themes and machine types (the program's
// own are below; a test may give others).
template <const auto& kThemes, const auto& kTypes>
constexpr auto SettingsFormLayoutOf() {
    return settings_form_layout::Build<kThemes, kTypes>();
}

// The checks the table must pass; each says what is wrong with `layout`, or nothing.
//
// Every control lies within what holds it: its group box, its page, the dialog's client area.
constexpr std::string_view FormControlOutsideItsPlace(std::span<const FormControl> layout) {
    for (const FormControl& control : layout) {
        FormRect room = control.page == kOnDialog ? kSettingsFormClient : kSettingsFormPageRoom;
        if (control.box != kNoBox) {
            const FormRect& box = layout[control.box].rect;
            room = {0, 0, box.width, box.height};
        }
        if (control.rect.left < room.left || control.rect.top < room.top ||
            control.rect.Right() > room.Right() || control.rect.Bottom() > room.Bottom()) {
            return control.name.View();
        }
    }
    return {};
}

// No two radio buttons or pictures of one page overlap.
constexpr std::string_view FormControlsOverlapping(std::span<const FormControl> layout) {
    const auto pagePlace = [&](const FormControl& control) {
        FormRect place = control.rect;
        if (control.box != kNoBox) {
            place.left += layout[control.box].rect.left;
            place.top += layout[control.box].rect.top;
        }
        return place;
    };
    for (std::size_t i = 0; i < layout.size(); ++i) {
        for (std::size_t j = i + 1; j < layout.size(); ++j) {
            const FormControl& a = layout[i];
            const FormControl& b = layout[j];
            const bool choices =
                (a.kind == FormControlKind::kRadioButton || a.kind == FormControlKind::kPicture) &&
                (b.kind == FormControlKind::kRadioButton || b.kind == FormControlKind::kPicture);
            if (!choices || a.page != b.page) {
                continue;
            }
            const FormRect p = pagePlace(a);
            const FormRect q = pagePlace(b);
            if (p.left < q.Right() && q.left < p.Right() && p.top < q.Bottom() &&
                q.top < p.Bottom()) {
                return b.name.View();
            }
        }
    }
    return {};
}

// A radio group starts at its first button and ends with the next control, which starts a group
// of its own, so the arrow keys stay within the group.
constexpr std::string_view FormRadioGroupBroken(std::span<const FormControl> layout) {
    for (std::size_t i = 0; i < layout.size(); ++i) {
        const FormControl& control = layout[i];
        // Indices, not pointers: GCC's sanitizers make a pointer's test no constant expression.
        const bool afterRadio = i > 0 && layout[i - 1].kind == FormControlKind::kRadioButton;
        const bool continuesGroup = afterRadio && control.kind == FormControlKind::kRadioButton &&
                                    layout[i - 1].shows == control.shows;
        const bool endsGroup = afterRadio && layout[i - 1].page == control.page && !continuesGroup;
        const bool startsGroup =
            control.kind == FormControlKind::kRadioButton ? !continuesGroup : endsGroup;
        if (continuesGroup ? control.groupStart : startsGroup && !control.groupStart) {
            return control.name.View();
        }
    }
    return {};
}

// Each name once.
constexpr std::string_view FormNameTwice(std::span<const FormControl> layout) {
    for (std::size_t i = 0; i < layout.size(); ++i) {
        for (std::size_t j = i + 1; j < layout.size(); ++j) {
            if (layout[i].name.View() == layout[j].name.View()) {
                return layout[j].name.View();
            }
        }
    }
    return {};
}

inline constexpr auto kSettingsFormLayout = SettingsFormLayoutOf<kReelThemes, kMachineTypes>();

static_assert(FormControlOutsideItsPlace(kSettingsFormLayout).empty(),
              "a control of the settings dialog lies outside its group box or page: a new row of "
              "kReelThemes, kMachineTypes or kFrameColours needs room on its page first");
static_assert(FormControlsOverlapping(kSettingsFormLayout).empty(),
              "two choices of the settings dialog overlap");
static_assert(FormRadioGroupBroken(kSettingsFormLayout).empty(),
              "a radio group of the settings dialog does not start or end a keyboard group");
static_assert(FormNameTwice(kSettingsFormLayout).empty(),
              "two controls of the settings dialog have one name");
// The hidden type's button stands beside the last shown one, which is the last row but one; a
// hidden type has no line of rules.
static_assert(
    [] {
        for (std::size_t i = 0; i < kMachineTypes.size(); ++i) {
            const bool last = i + 1 == kMachineTypes.size();
            if (kMachineTypes[i].hiddenInDialog != last ||
                (kMachineTypes[i].hiddenInDialog && !kMachineTypes[i].dialogRules.empty())) {
                return false;
            }
        }
        return true;
    }(),
    "only the last machine type is hidden in the dialog, and it has no line of rules");

// The table as the front ends walk it.
inline constexpr std::span<const FormControl> SettingsFormLayout() {
    return kSettingsFormLayout;
}

}  // namespace kugidama
