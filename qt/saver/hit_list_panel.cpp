/*
 * Builds the big-hit list panel from fixed pixel positions and turns Enter into a call that names
 * the focused button. The saver window owns the panel, fills in its texts and emblem, adds the
 * lines and shows it when the viewer leaves. Mouse clicks do not pass through here: the saver
 * connects to the buttons' own signals.
 */
#include "qt/saver/hit_list_panel.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>

namespace kugidama {

namespace {

constexpr int kLineHeight = 13;

QLabel* MakeLabel(QWidget* parent, const QRect& geometry, const QString& text, QColor colour) {
    auto* label = new QLabel(text, parent);
    label->setGeometry(geometry);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, colour);
    label->setPalette(palette);
    return label;
}

QLabel* MakeCaptionPanel(QWidget* parent, const QRect& geometry, const QString& text, QColor colour,
                         QFrame::Shadow shadow, Qt::Alignment alignment) {
    QLabel* panel = MakeLabel(parent, geometry, text, colour);
    panel->setFrameStyle(QFrame::Panel | shadow);
    panel->setLineWidth(1);
    panel->setAlignment(alignment | Qt::AlignVCenter);
    return panel;
}

QPushButton* MakeButton(QWidget* parent, const QRect& geometry, const QString& text) {
    auto* button = new QPushButton(text, parent);
    button->setGeometry(geometry);
    // Keeps a button from becoming the one Enter presses merely because it has the focus.
    button->setAutoDefault(false);
    return button;
}

}  // namespace

QFont PanelFont() {
    QFont font;
    font.setFamilies({QStringLiteral("ＭＳ ゴシック"), QStringLiteral("MS Gothic"),
                      QStringLiteral("IPAGothic"), QStringLiteral("IPAexGothic"),
                      QStringLiteral("Noto Sans Mono CJK JP")});
    font.setStyleHint(QFont::Monospace);
    // Pixels, not points: the controls have fixed pixel sizes, so the text must not grow with the
    // screen's DPI.
    font.setPixelSize(13);
    return font;
}

HitListPanel::HitListPanel(QWidget* parent) : QFrame(parent) {
    // The panel stands in the middle of a black, white-lettered window; it has the colours of an
    // ordinary dialog instead.
    QPalette palette = QApplication::palette();
    palette.setColor(QPalette::Window, palette.color(QPalette::Button));
    setPalette(palette);
    setAutoFillBackground(true);
    setFont(PanelFont());
    setFrameStyle(QFrame::Panel | QFrame::Raised);
    setLineWidth(2);
    setFixedSize(kWidth, kHeight);

    Label1 =
        MakeLabel(this, {24, 32, 161, 13}, QStringLiteral("マシンスペック タイプＡ"), Qt::black);
    // Empty until the saver's SetUpListPanel writes the start time; that call replaces Label1's
    // text too.
    Label2 = MakeLabel(this, {196, 32, 149, 13}, QString(), Qt::black);
    Panel2 = MakeCaptionPanel(this, {8, 8, 93, 17}, QStringLiteral("大当りリスト"), Qt::red,
                              QFrame::Raised, Qt::AlignHCenter);
    Panel3 = MakeCaptionPanel(this, {96, 52, 253, 17}, QStringLiteral("当り目  回転数 モード 時刻"),
                              Qt::black, QFrame::Sunken, Qt::AlignLeft);

    Image0 = new QLabel(this);
    Image0->setGeometry(16, 72, 63, 63);

    ListBox1 = new QListWidget(this);
    // The top, 68, lies one pixel above the end of Panel3 (52 + 17 = 69); the list is made later,
    // so it stands over that row.
    ListBox1->setGeometry(96, 68, 253, 149);
    ListBox1->setFocusPolicy(Qt::ClickFocus);  // not reached with Tab
    // The view measures one item and takes its size for all, so every line needs the same size
    // hint.
    ListBox1->setUniformItemSizes(true);
    ListBox1->setSelectionMode(QAbstractItemView::SingleSelection);
    QPalette listPalette = ListBox1->palette();
    listPalette.setColor(QPalette::Text, Qt::black);
    ListBox1->setPalette(listPalette);

    Button1 = MakeButton(this, {84, 224, 89, 21}, QStringLiteral("終了(&X)"));
    Button2 = MakeButton(this, {184, 224, 89, 21}, QStringLiteral("継続(&C)"));
    Button1->setDefault(true);
    setTabOrder(Button1, Button2);

    // An explicit hide keeps the panel closed when its parent window is shown; it waits for
    // ShowListPanel.
    hide();
}

void HitListPanel::AddLine(const QString& text) {
    // Giving the list as parent appends the item and makes the list its owner.
    auto* item = new QListWidgetItem(text, ListBox1);
    item->setSizeHint(QSize(0, kLineHeight));
}

void HitListPanel::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        const QWidget* focused = focusWidget();
        // Visible to the panel: on Wayland the saver window itself is never shown (its surfaces
        // are).
        const bool visible = focused != nullptr && focused->isVisibleTo(this);
        // Focus on the list, on nothing or on a hidden control gives kNone.
        const ListPanelFocus focus = visible && focused == Button2   ? ListPanelFocus::kContinue
                                     : visible && focused == Button1 ? ListPanelFocus::kEnd
                                                                     : ListPanelFocus::kNone;
        if (onEnter) {
            onEnter(focus);
        }
        // Returning without the base class leaves the event accepted, so Enter does not travel on
        // to the parent window, even with onEnter unset.
        return;
    }
    QFrame::keyPressEvent(event);
}

}  // namespace kugidama
