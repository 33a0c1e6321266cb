// The settings dialog: five tabbed pages that show the settings record, and OK / Apply buttons
// that write it back to KUGIDAMA.INI. It is the program's only window in the settings run, so
// closing it ends the program. Its widgets are made from the core's layout table
// (core/setup/settings_form_layout.h), the same table the Windows dialog is made from; what the
// controls show and what the buttons do are the rules of its model, which SettingsFormDialog
// runs on the widgets' states.
#pragma once

#include <array>
#include <string>

#include <QStringList>
#include <QWidget>

#include "core/records/settings_record.h"
#include "core/setup/settings_form_dialog.h"
#include "core/setup/settings_form_layout.h"
#include "qt/setup/settings_form_files.h"

class QAbstractButton;
class QTabWidget;

namespace kugidama {

class TSetForm : public QWidget, private SettingsFormWidgets {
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
    void BuildWidgets();
    QAbstractButton* Button(std::size_t row) const;

    // SettingsFormWidgets, by the row of the layout table.
    bool Checked(std::size_t row) const override;
    bool Enabled(std::size_t row) const override;
    bool Shown(std::size_t row) const override;
    int Page() const override;
    void SetChecked(std::size_t row, bool checked) override;
    void SetEnabled(std::size_t row, bool enabled) override;
    void SetShown(std::size_t row, bool shown) override;
    void SetPage(int page) override;
    void ShowError(const std::string& text) override;
    void CloseDialog() override;

    SettingsFormLinuxFiles files_;
    SettingsFormDialog form_;
    QTabWidget* tabs_ = nullptr;
    // By the row of the layout table.
    std::array<QWidget*, kSettingsFormLayout.size()> widgets_{};
};

}  // namespace kugidama
