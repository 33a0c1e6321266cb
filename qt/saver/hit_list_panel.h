// The big-hit list panel the viewer sees on leaving the saver when the checklist setting is on: the
// machine type, the start time, the theme's emblem and the day's big hits, with the buttons to
// end the saver or to go on watching.
#pragma once

#include <QFont>
#include <QFrame>
#include <functional>

#include "core/saver/saver_run.h"

class QLabel;
class QListWidget;
class QPushButton;

namespace kugidama {

class HitListPanel : public QFrame {
    Q_OBJECT

  public:
    static constexpr int kWidth = 357;
    static constexpr int kHeight = 253;

    explicit HitListPanel(QWidget* parent = nullptr);

    // The panel's children, named as the saver addresses them.
    QLabel* Label1;         // the machine type
    QLabel* Label2;         // the start time
    QLabel* Panel2;         // the panel's title
    QLabel* Panel3;         // the column heads of the list
    QListWidget* ListBox1;  // one line per big hit
    QLabel* Image0;         // the chosen theme's emblem
    QPushButton* Button1;   // 終了: end the saver; the default button
    QPushButton* Button2;   // 継続: hide the panel and go on

    // Adds a line at the end of the list, 13 pixels high like every line.
    void AddLine(const QString& text);

    // Called on Enter (on the panel or any of its controls) with the button that has the
    // keyboard; the run decides which button that presses.
    std::function<void(ListPanelFocus)> onEnter;

  protected:
    void keyPressEvent(QKeyEvent* event) override;
};

// The monospaced Japanese font of the list and the panel, 13 pixels high: full-width characters
// take exactly two half-width columns, so the list's lines stand under the column heads.
QFont PanelFont();

}  // namespace kugidama
