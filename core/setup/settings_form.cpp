#include "core/setup/settings_form.h"

#include <cstdint>
#include <exception>

#include "core/records/day_counters.h"

namespace kugidama {

SettingsForm::SettingsForm(Settings& settings, SettingsFormFiles& files)
    : settings_(settings), files_(files) {}

SettingsFormAnswer SettingsForm::FormCreate() {
    SettingsFormAnswer answer;
    try {
        files_.Load(settings_);
    } catch (const std::exception& error) {
        // The dialog opens on the defaults; saving them is refused for the same file, so what the
        // file holds is not lost.
        answer.error = error.what();
    }
    SettingsToControls();
    return answer;
}

void SettingsForm::SettingsToControls() {
    const MachineType* storedType = FindMachineType(settings_.speck);
    if (settings_.typex || (storedType != nullptr && storedType->hiddenInDialog)) {
        controls_.typeXShown = true;
    }

    // Values outside the ranges leave the buttons as they stand, so the first save turns them
    // back into a value the saver knows.
    if (FindReelTheme(settings_.digital) != nullptr) {
        controls_.theme = static_cast<std::size_t>(settings_.digital) - 1;
    }
    for (std::size_t i = 0; i < kMachineTypes.size(); ++i) {
        if (kMachineTypes[i].speck == settings_.speck) {
            controls_.machineType = i;
        }
    }
    if (settings_.color >= 1 && settings_.color <= static_cast<int>(kFrameColours.size())) {
        controls_.frameColour = static_cast<std::size_t>(settings_.color) - 1;
    }

    // Sound before its two options and CheckList before Keep: the enabling rules run as each
    // box is set, as they do when the viewer clicks.
    controls_.mouseMove.checked = settings_.mousemove;
    controls_.mouseClick.checked = settings_.mouseclick;
    controls_.mouseDouble.checked = settings_.mousedouble;
    controls_.keyDown.checked = settings_.keydown;
    SetCheckListChecked(settings_.checklist);
    controls_.kakuKeep.checked = settings_.kakukeep;
    controls_.keep.checked = settings_.keep;
    SetSoundChecked(settings_.sound);
    controls_.soundFever.checked = settings_.soundfever;
    controls_.soundReach.checked = settings_.soundreach;
    controls_.dispinf.checked = settings_.dispinf;

    if (controls_.sound.checked) {
        controls_.soundFever.enabled = true;
        controls_.soundReach.enabled = true;
    }

    // Without its player the saver plays no sound, whatever files there are; the dialog says
    // why, as the package that brings the player is only recommended.
    const bool playerInstalled = files_.SoundPlayerInstalled();
    controls_.soundPlayerNoteShown = !playerInstalled;
    reachSoundReady_ = false;
    feverSoundReady_ = false;
    if (playerInstalled && files_.ReachSoundPresent()) {
        reachSoundReady_ = true;
    } else {
        controls_.soundReach = {false, false};
    }
    if (playerInstalled && files_.FeverSoundPresent()) {
        feverSoundReady_ = true;
    } else {
        controls_.soundFever = {false, false};
    }
    if (!reachSoundReady_ && !feverSoundReady_) {
        SetSoundChecked(false);
        controls_.sound.enabled = false;
    }
}

void SettingsForm::ControlsToSettings() {
    // One button of a group always stands checked; were none, the last row would be taken.
    settings_.digital = static_cast<std::uint8_t>(controls_.theme < kReelThemes.size()
                                                      ? kReelThemes[controls_.theme].number
                                                      : kReelThemes.back().number);
    // The hidden type is the one left over: it is stored when no other button is checked.
    static_assert(kMachineTypes.back().hiddenInDialog);
    settings_.speck = controls_.machineType < kMachineTypes.size()
                          ? kMachineTypes[controls_.machineType].speck
                          : kMachineTypes.back().speck;
    settings_.color = static_cast<std::int32_t>((controls_.frameColour < kFrameColours.size()
                                                     ? controls_.frameColour
                                                     : kFrameColours.size() - 1) +
                                                1);

    // Disabled boxes count with the mark they show: a sound the viewer switched off keeps its
    // options for the day the sound comes back.
    settings_.mousemove = controls_.mouseMove.checked;
    settings_.mouseclick = controls_.mouseClick.checked;
    settings_.mousedouble = controls_.mouseDouble.checked;
    settings_.keydown = controls_.keyDown.checked;
    settings_.checklist = controls_.checkList.checked;
    settings_.dispinf = controls_.dispinf.checked;
    settings_.kakukeep = controls_.kakuKeep.checked;
    settings_.keep = controls_.keep.checked;
    settings_.sound = controls_.sound.checked;
    settings_.soundfever = controls_.soundFever.checked;
    settings_.soundreach = controls_.soundReach.checked;

    // New settings start a new day's play: the counters and the probability-change mode go.
    // The date stays, so the saver does not mistake the cleared day for a roll-over.
    ResetDayCounters(settings_);
}

bool SettingsForm::NoExitMethodChecked() const {
    return !controls_.mouseMove.checked && !controls_.mouseClick.checked &&
           !controls_.mouseDouble.checked && !controls_.keyDown.checked;
}

std::string SettingsForm::SaveFromControls() {
    // A saver that nothing can end would lock the viewer out of the desktop. The page that holds
    // the exit methods turns up once the viewer has read why.
    if (NoExitMethodChecked()) {
        controls_.page = kExitMethodPage;
        return std::string(kNoExitMethodMessage);
    }
    ControlsToSettings();
    try {
        files_.Save(settings_);
    } catch (const std::exception& error) {
        // The edits stay in memory and on the controls: the viewer may fix the cause and save
        // again.
        return error.what();
    }
    return {};
}

SettingsFormAnswer SettingsForm::Button1Click() {
    SettingsFormAnswer answer;
    answer.error = SaveFromControls();
    answer.close = answer.error.empty();
    return answer;
}

SettingsFormAnswer SettingsForm::Button2Click() {
    SettingsFormAnswer answer;
    answer.error = SaveFromControls();
    return answer;
}

SettingsFormAnswer SettingsForm::Button3Click() {
    SettingsFormAnswer answer;
    answer.close = true;
    return answer;
}

void SettingsForm::Image1DblClick() {
    controls_.typeXShown = true;
}

void SettingsForm::SoundClick() {
    const bool on = controls_.sound.checked;
    controls_.soundFever.enabled = on;
    controls_.soundReach.enabled = on;
    if (!reachSoundReady_) {
        controls_.soundReach = {false, false};
    }
    if (!feverSoundReady_) {
        controls_.soundFever = {false, false};
    }
}

void SettingsForm::CheckListClick() {
    controls_.keep.enabled = controls_.checkList.checked;
}

void SettingsForm::SetSoundChecked(bool checked) {
    if (controls_.sound.checked != checked) {
        controls_.sound.checked = checked;
        SoundClick();
    }
}

void SettingsForm::SetCheckListChecked(bool checked) {
    if (controls_.checkList.checked != checked) {
        controls_.checkList.checked = checked;
        CheckListClick();
    }
}

}  // namespace kugidama
