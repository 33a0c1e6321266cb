// The settings dialog: five tabbed pages that show the settings record, and OK / Apply buttons
// that write it back to KUGIDAMA.INI. It is the program's only window in the settings run, so
// closing it ends the program.
#pragma once

#include <memory>

#include <QStringList>
#include <QWidget>

#include "core/records/settings_record.h"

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

    void SettingsToControls();
    void ControlsToSettings();
    // True when none of the four ways of ending the saver is chosen; the big-hit list is no way
    // of ending it.
    bool NoExitMethodChecked() const;

  protected:
    // Enter presses OK wherever the focus stands, except on another button, which takes it
    // itself. Esc is left alone on purpose: it would throw away the viewer's edits.
    void keyPressEvent(QKeyEvent* event) override;

  private:
    // Loads the settings, or the defaults when there are none, and shows them.
    void FormCreate();
    // ＯＫ: saves the settings and closes the dialog; stays open when nothing was saved.
    void Button1Click();
    // 更新 (Apply): saves the settings and leaves the dialog open.
    void Button2Click();
    // ｷｬﾝｾﾙ: closes the dialog without saving.
    void Button3Click();
    // A double click on the program's icon on the version page uncovers the hidden machine
    // type X.
    void Image1DblClick();
    // Enables the two sound options with the sound box, but never a sound whose file is missing,
    // nor any sound when the sound part (the kugidama-sound package) is not installed.
    void SoundClick();
    // Enables the keep box only with the big-hit list on: only the list shows what it keeps.
    void CheckListClick();

    // The common part of OK and Apply; false when nothing was saved (no exit method, or the
    // file refused the write).
    bool SaveFromControls();

    std::unique_ptr<Ui::TSetForm> ui;
    Settings& settings_;
    // Where the saver finds its sound player.
    QStringList soundModuleFolders_;
    // Here these only say whether the sound's file and the player are present: the dialog
    // offers a sound only when the saver would be able to play it.
    bool ReachSoundReady = false;
    bool FeverSoundReady = false;
};

}  // namespace kugidama
