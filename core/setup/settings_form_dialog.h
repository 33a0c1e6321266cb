// A settings dialog over the layout table and the settings form: what both front ends' dialogs
// would otherwise each write. It reads the controls' states into the form's model before each
// handler, runs the handler, and shows what the model answers; the front end only turns its
// widgets' states into calls of SettingsFormWidgets, by the row of the layout table, and each
// click of a row with a handler into Run.
#pragma once

#include <cstddef>
#include <span>
#include <string>

#include "core/setup/settings_form.h"
#include "core/setup/settings_form_layout.h"

namespace kugidama {

// The dialog's widgets as the front end keeps them, one per row of the layout table.
class SettingsFormWidgets {
  public:
    virtual ~SettingsFormWidgets() = default;

    virtual bool Checked(std::size_t row) const = 0;
    virtual bool Enabled(std::size_t row) const = 0;
    // The control's own flag, whether or not its page is the one shown.
    virtual bool Shown(std::size_t row) const = 0;
    virtual int Page() const = 0;

    virtual void SetChecked(std::size_t row, bool checked) = 0;
    virtual void SetEnabled(std::size_t row, bool enabled) = 0;
    virtual void SetShown(std::size_t row, bool shown) = 0;
    virtual void SetPage(int page) = 0;

    // The error box, over the dialog; returns once it is dismissed.
    virtual void ShowError(const std::string& text) = 0;
    virtual void CloseDialog() = 0;
};

class SettingsFormDialog {
  public:
    // `settings`, `files` and `widgets` must outlive the dialog.
    SettingsFormDialog(Settings& settings, SettingsFormFiles& files, SettingsFormWidgets& widgets,
                       std::span<const FormControl> layout = SettingsFormLayout());

    // The controls as the form is drawn, before any settings are loaded: for a dialog just built.
    void ShowDrawnForm();
    // Runs one of the form's handlers on what the widgets show, and shows what it answers: the
    // error box, the controls, and the close.
    void Run(FormHandler handler);

    const SettingsForm& Form() const { return form_; }

  private:
    SettingsFormControls ControlsShown() const;
    void ShowControls(const SettingsFormControls& controls);

    SettingsForm form_;
    SettingsFormWidgets& widgets_;
    std::span<const FormControl> layout_;
};

}  // namespace kugidama
