// The settings dialog's rules without its widgets: which values and enabled states the controls
// take from the loaded settings, what the sound and big-hit list boxes enable, the "at least one
// exit method" rule, and saving on OK and Apply with the day's counters cleared. A front end's
// dialog copies SettingsFormControls to and from its widgets and calls the handlers below when
// the viewer acts, so every front end applies the very same rules.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "core/engine/machine_types.h"
#include "core/records/frame_colours.h"
#include "core/records/reel_themes.h"
#include "core/records/settings_record.h"

namespace kugidama {

// The dialog's pages, in the order of their tabs.
inline constexpr int kThemePage = 0;
inline constexpr int kMachineTypePage = 1;
inline constexpr int kDetailsPage = 2;
inline constexpr int kExitMethodPage = 3;
inline constexpr int kVersionPage = 4;

inline constexpr std::string_view kNoExitMethodMessage = "終了方法は必ず１つ以上選択してください";

// What the dialog needs from the files: the front end implements it over its storage.
class SettingsFormFiles {
  public:
    virtual ~SettingsFormFiles() = default;

    // Fills `settings` from the settings file, or with the defaults when there is none. When the
    // file is there but cannot be read, fills the defaults and throws ProgramError with the text
    // for the error box.
    virtual void Load(Settings& settings) = 0;
    // Writes every setting, or throws ProgramError with the text for the error box; a failed
    // write leaves the file as it was.
    virtual void Save(const Settings& settings) = 0;
    // Whether the sound file the saver would play for a reach / a big hit is there.
    virtual bool ReachSoundPresent() const = 0;
    virtual bool FeverSoundPresent() const = 0;
    // Whether the saver has a sound player at all (on Linux it is a package of its own).
    virtual bool SoundPlayerInstalled() const = 0;
};

// One check box as the viewer sees it.
struct FormCheck {
    bool checked = false;
    bool enabled = true;

    friend bool operator==(const FormCheck&, const FormCheck&) = default;
};

// The index of type E in kMachineTypes: the type the form shows checked before any settings.
inline constexpr std::size_t kFormMachineType = [] {
    std::size_t index = 0;
    while (kMachineTypes[index].speck != 5) {
        ++index;
    }
    return index;
}();

// Every control the rules read or write, as plain values. The defaults are the form as it is
// drawn, before the settings are loaded.
struct SettingsFormControls {
    // The checked radio button of each group, as a row of its table (kReelThemes, kMachineTypes,
    // kFrameColours); the table's size when none of the group stands checked.
    std::size_t theme = 0;
    std::size_t machineType = kFormMachineType;
    std::size_t frameColour = 0;
    // The hidden machine type's button is shown.
    bool typeXShown = false;

    FormCheck dispinf;
    FormCheck kakuKeep;
    FormCheck sound;
    FormCheck soundFever{false, false};
    FormCheck soundReach{false, false};
    FormCheck checkList;
    FormCheck keep{false, false};
    FormCheck mouseMove{true, true};
    FormCheck mouseClick{true, true};
    FormCheck mouseDouble{true, true};
    FormCheck keyDown{true, true};

    // The note that the sound player is not installed, beside the sound options.
    bool soundPlayerNoteShown = true;

    int page = kVersionPage;

    friend bool operator==(const SettingsFormControls&, const SettingsFormControls&) = default;
};

// What the view does once a handler has run, in this order: shows `error` in the error box when
// it is not empty, then shows the controls (so a page turn follows the dismissed box), then
// closes the dialog when `close` is set.
struct SettingsFormAnswer {
    std::string error;
    bool close = false;
};

// The settings dialog's model. Handlers carry the names of the dialog's own handlers.
class SettingsForm {
  public:
    // Edits `settings` in place on OK and Apply; both arguments must outlive the form.
    SettingsForm(Settings& settings, SettingsFormFiles& files);

    const SettingsFormControls& Controls() const { return controls_; }
    // What the viewer has changed since the last handler, copied from the widgets; a view calls
    // it before each handler.
    void TakeControls(const SettingsFormControls& controls) { controls_ = controls; }

    // Loads the settings, or the defaults when there are none, and shows them. An unreadable
    // file leaves the defaults shown and its error to show; saving then goes to the same file,
    // which refuses it, so what the file holds is not lost.
    SettingsFormAnswer FormCreate();

    void SettingsToControls();
    void ControlsToSettings();
    // True when none of the four ways of ending the saver is chosen; the big-hit list is no way
    // of ending it.
    bool NoExitMethodChecked() const;

    // ＯＫ: saves the settings and closes the dialog; stays open when nothing was saved.
    SettingsFormAnswer Button1Click();
    // 更新 (Apply): saves the settings and leaves the dialog open.
    SettingsFormAnswer Button2Click();
    // ｷｬﾝｾﾙ: closes the dialog without saving.
    SettingsFormAnswer Button3Click();
    // A double click on the program's icon on the version page uncovers the hidden machine type.
    void Image1DblClick();
    // Enables the two sound options with the sound box, but never a sound whose file is missing,
    // nor any sound when the sound player is not installed. Runs whenever the sound box changes.
    void SoundClick();
    // Enables the keep box only with the big-hit list on: only the list shows what it keeps. Runs
    // whenever the big-hit list box changes.
    void CheckListClick();

  private:
    // The common part of OK and Apply; an empty error when the settings were saved.
    std::string SaveFromControls();
    // Set the box, and run its handler when that changes its state, as the dialog's boxes do.
    void SetSoundChecked(bool checked);
    void SetCheckListChecked(bool checked);

    Settings& settings_;
    SettingsFormFiles& files_;
    SettingsFormControls controls_;
    // Here these only say whether the sound's file and the player are present: the dialog offers
    // a sound only when the saver would be able to play it.
    bool reachSoundReady_ = false;
    bool feverSoundReady_ = false;
};

}  // namespace kugidama
