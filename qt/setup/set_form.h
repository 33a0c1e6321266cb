// The settings dialog: five tabbed pages that show the settings record, and OK / Apply buttons
// that write it back to KUGIDAMA.INI. It is the program's only window in the settings run, so
// closing it ends the program. The dialog only shows and forwards: what the controls show and
// what the buttons do are the rules of its model, SettingsForm (core/setup/settings_form.h).
#pragma once

#include <memory>

#include <QStringList>
#include <QWidget>

#include "core/records/settings_record.h"
#include "core/setup/settings_form.h"
#include "qt/setup/settings_form_files.h"

namespace Ui {
class TSetForm;
}

namespace kugidama {

class TSetForm : public QWidget {
    Q_OBJECT

  public:
    // Loads the settings from the data directory into `settings` and shows them. The dialog
    // edits `settings` in place on OK and Apply; the caller keeps it alive longer than the dialog.
    explicit TSetForm(Settings& settings, QWidget* parent = nullptr);
    // The same, with the saver's sound module looked for in `soundModuleFolders` instead of
    // where the saver looks for it.
    TSetForm(Settings& settings, QStringList soundModuleFolders, QWidget* parent = nullptr);
    ~TSetForm() override;

  protected:
    // Enter presses OK wherever the focus stands, except on another button, which takes it
    // itself. Esc is left alone on purpose: it would throw away the viewer's edits.
    void keyPressEvent(QKeyEvent* event) override;

  private:
    // Each handler copies the widgets into the form's model, runs the model's handler of the same
    // name and shows what it answers; the rules are all the model's.
    void FormCreate();
    void Button1Click();
    void Button2Click();
    void Button3Click();
    void Image1DblClick();
    void SoundClick();
    void CheckListClick();

    // The widgets as the model sees them, and back.
    SettingsFormControls ControlsShown() const;
    void ShowControls();
    // Shows the error box the model asks for, then the controls, then closes when asked.
    void Follow(const SettingsFormAnswer& answer);

    std::unique_ptr<Ui::TSetForm> ui;
    SettingsFormLinuxFiles files_;
    SettingsForm form_;
};

}  // namespace kugidama
