/*
 * Moves the form's state between the front end's widgets and the form's model, using the layout
 * table to say which field each row stands for. Run reads the widgets into the model, calls one
 * handler, then writes the model back to the widgets. Because that reading comes first,
 * ShowDrawnForm is there to give a newly built dialog's widgets their state beforehand. Reading
 * and writing walk the same rows, so a new kind of state needs a branch in both.
 */
#include "core/setup/settings_form_dialog.h"

namespace kugidama {

namespace {

// The field of a radio group's choice, or nullptr for a control that is no choice.
std::size_t SettingsFormControls::*ChoiceField(FormShows shows) {
    switch (shows) {
        case FormShows::kThemeChoice:
            return &SettingsFormControls::theme;
        case FormShows::kMachineTypeChoice:
            return &SettingsFormControls::machineType;
        case FormShows::kFrameColourChoice:
            return &SettingsFormControls::frameColour;
        // Callers use the result without testing it, so a radio button's row must carry one of the
        // three choices above.
        default:
            return nullptr;
    }
}

// How many buttons the group of `shows` has in `layout`.
std::size_t GroupSize(std::span<const FormControl> layout, FormShows shows) {
    std::size_t count = 0;
    for (const FormControl& control : layout) {
        count += control.kind == FormControlKind::kRadioButton && control.shows == shows ? 1 : 0;
    }
    return count;
}

}  // namespace

SettingsFormDialog::SettingsFormDialog(Settings& settings, SettingsFormFiles& files,
                                       SettingsFormWidgets& widgets,
                                       std::span<const FormControl> layout)
    : form_(settings, files), widgets_(widgets), layout_(layout) {}

void SettingsFormDialog::ShowDrawnForm() {
    // Only the widgets change here; the form's model takes these values in at the next Run.
    ShowControls(SettingsFormControls{});
}

void SettingsFormDialog::Run(FormHandler handler) {
    // This happens even for kNone, which updates the model from the widgets and shows nothing
    // back.
    form_.TakeControls(ControlsShown());
    SettingsFormAnswer answer;
    switch (handler) {
        case FormHandler::kNone:
            return;
        case FormHandler::kFormCreate:
            answer = form_.FormCreate();
            break;
        case FormHandler::kButton1Click:
            answer = form_.Button1Click();
            break;
        case FormHandler::kButton2Click:
            answer = form_.Button2Click();
            break;
        case FormHandler::kButton3Click:
            answer = form_.Button3Click();
            break;
        case FormHandler::kImage1DblClick:
            form_.Image1DblClick();
            break;
        case FormHandler::kSoundClick:
            form_.SoundClick();
            break;
        case FormHandler::kCheckListClick:
            form_.CheckListClick();
            break;
    }
    // The box first, so a page the model turns to comes up once the viewer has read why.
    if (!answer.error.empty()) {
        widgets_.ShowError(answer.error);
    }
    ShowControls(form_.Controls());
    if (answer.close) {
        widgets_.CloseDialog();
    }
}

SettingsFormControls SettingsFormDialog::ControlsShown() const {
    // Starting from the model's own copy keeps the value of a field that no row of the layout
    // covers.
    SettingsFormControls controls = form_.Controls();
    // A group none of whose buttons stands checked reads as the group's size.
    controls.theme = GroupSize(layout_, FormShows::kThemeChoice);
    controls.machineType = GroupSize(layout_, FormShows::kMachineTypeChoice);
    controls.frameColour = GroupSize(layout_, FormShows::kFrameColourChoice);
    for (std::size_t row = 0; row < layout_.size(); ++row) {
        const FormControl& control = layout_[row];
        if (control.kind == FormControlKind::kRadioButton) {
            std::size_t& choice = controls.*ChoiceField(control.shows);
            // The first checked button wins. In a group of three, choice starts at 3; a checked
            // button with choice 1 makes it 1, and a later checked one is passed over because 1 is
            // no longer 3.
            if (widgets_.Checked(row) && choice == GroupSize(layout_, control.shows)) {
                choice = control.choice;
            }
            if (control.secret) {
                controls.typeXShown = widgets_.Shown(row);
            }
        } else if (control.shows == FormShows::kCheck) {
            controls.*control.check = {widgets_.Checked(row), widgets_.Enabled(row)};
        } else if (control.shows == FormShows::kSoundPlayerNote) {
            controls.soundPlayerNoteShown = widgets_.Shown(row);
        }
    }
    controls.page = widgets_.Page();
    return controls;
}

void SettingsFormDialog::ShowControls(const SettingsFormControls& controls) {
    for (std::size_t row = 0; row < layout_.size(); ++row) {
        const FormControl& control = layout_[row];
        if (control.kind == FormControlKind::kRadioButton) {
            // A choice outside the group leaves the buttons as they stand.
            const std::size_t choice = controls.*ChoiceField(control.shows);
            // The group's size, which ControlsShown gives for a group with nothing checked, fails
            // this test: 3 < 3 is false for three buttons.
            if (choice < GroupSize(layout_, control.shows)) {
                // Each button of the group is written, so the one chosen before is cleared without
                // relying on the widgets to exclude each other.
                widgets_.SetChecked(row, control.choice == choice);
            }
            if (control.secret) {
                widgets_.SetShown(row, controls.typeXShown);
            }
        } else if (control.shows == FormShows::kCheck) {
            const FormCheck& check = controls.*control.check;
            widgets_.SetChecked(row, check.checked);
            widgets_.SetEnabled(row, check.enabled);
        } else if (control.shows == FormShows::kSoundPlayerNote) {
            widgets_.SetShown(row, controls.soundPlayerNoteShown);
        }
    }
    widgets_.SetPage(controls.page);
}

}  // namespace kugidama
