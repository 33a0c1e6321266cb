#include "qt/setup/set_form.h"

#include <cstddef>
#include <utility>

#include <QCheckBox>
#include <QColor>
#include <QFont>
#include <QGroupBox>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPalette>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QStyle>
#include <QTabWidget>

#include "art/art_pictures.h"
#include "core/records/frame_colours.h"
#include "core/records/reel_themes.h"
#include "qt/platform/error_box.h"
#include "qt/saver/sound_module_place.h"
#include "qt/setup/double_click_label.h"

namespace kugidama {

namespace {

QString Text(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

QRect Place(const FormRect& rect) {
    return {rect.left, rect.top, rect.width, rect.height};
}

// The dialog is laid out in pixels for a monospaced Japanese gothic face; the list falls back
// to the free IPA font where the Windows one is missing. Pixel sizes keep the layout unscaled
// whatever the desktop's font settings are.
QFont DialogFont(FormFont size) {
    QFont font;
    font.setFamilies({QStringLiteral("ＭＳ ゴシック"), QStringLiteral("MS Gothic"),
                      QStringLiteral("IPAGothic")});
    font.setStyleHint(QFont::TypeWriter);
    font.setPixelSize(kFormFontPixels[static_cast<std::size_t>(size)]);
    return font;
}

// The widget a row of the table is made into, on `parent`.
QWidget* MakeWidget(const FormControl& control, QWidget* parent) {
    const QString text = Text(control.text);
    switch (control.kind) {
        case FormControlKind::kButton:
        case FormControlKind::kDefaultButton: {
            auto* button = new QPushButton(text, parent);
            // Enter and Space press the button that has the focus; Enter elsewhere presses the
            // default button (keyPressEvent).
            button->setAutoDefault(true);
            button->setDefault(control.kind == FormControlKind::kDefaultButton);
            return button;
        }
        case FormControlKind::kGroupBox:
            return new QGroupBox(text, parent);
        case FormControlKind::kRadioButton:
            return new QRadioButton(text, parent);
        case FormControlKind::kCheckBox:
            return new QCheckBox(text, parent);
        case FormControlKind::kLabel:
            return new QLabel(text, parent);
        case FormControlKind::kPicture:
            // A picture with a handler answers a double click.
            return control.handler != FormHandler::kNone ? new DoubleClickLabel(parent)
                                                         : new QLabel(parent);
    }
    return nullptr;
}

}  // namespace

TSetForm::TSetForm(Settings& settings, QWidget* parent)
    : TSetForm(settings, SoundModuleFolders(), parent) {}

TSetForm::TSetForm(Settings& settings, QStringList soundModuleFolders, QWidget* parent)
    : QWidget(parent), files_(std::move(soundModuleFolders)), form_(settings, files_, *this) {
    BuildWidgets();
    // A dialog frame: a close button, nothing to minimise, maximise or resize.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    setFixedSize(kSettingsFormClient.width, kSettingsFormClient.height);
    setWindowIcon(ProgramIcon());
    setFont(DialogFont(FormFont::kBody));

    for (std::size_t row = 0; row < kSettingsFormLayout.size(); ++row) {
        const FormControl& control = kSettingsFormLayout[row];
        QWidget* widget = widgets_[row];
        if (control.font != FormFont::kBody) {
            widget->setFont(DialogFont(control.font));
        }
        if (control.shows == FormShows::kThemeEmblem) {
            static_cast<QLabel*>(widget)->setPixmap(
                QPixmap::fromImage(EmblemPicture(kReelThemes[control.choice].number)));
        } else if (control.shows == FormShows::kProgramIcon) {
            static_cast<QLabel*>(widget)->setPixmap(QPixmap::fromImage(ProgramIconPicture()));
        } else if (control.shows == FormShows::kFrameColourChoice) {
            // The frame's own colours, the ones the saver draws it in.
            const RgbColour& colour = kFrameColours[control.choice];
            const QColor frame(colour.red, colour.green, colour.blue);
            QPalette palette = widget->palette();
            palette.setColor(QPalette::WindowText, frame);
            palette.setColor(QPalette::ButtonText, frame);
            widget->setPalette(palette);
        }

        if (control.handler == FormHandler::kNone) {
            continue;
        }
        const FormHandler handler = control.handler;
        if (auto* picture = qobject_cast<DoubleClickLabel*>(widget)) {
            connect(picture, &DoubleClickLabel::doubleClicked, this,
                    [this, handler] { form_.Run(handler); });
        } else if (auto* button = qobject_cast<QAbstractButton*>(widget)) {
            // clicked, not toggled: only the viewer's changes are forwarded; when the model sets
            // a box it runs the box's handler itself.
            connect(button, &QAbstractButton::clicked, this,
                    [this, handler] { form_.Run(handler); });
        }
    }

    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        setGeometry(
            QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter, size(), screen->geometry()));
    }

    form_.ShowDrawnForm();
    form_.Run(FormHandler::kFormCreate);
}

TSetForm::~TSetForm() = default;

void TSetForm::BuildWidgets() {
    setObjectName(QStringLiteral("SetForm"));
    setWindowTitle(Text(kSettingsFormCaption));
    tabs_ = new QTabWidget(this);
    tabs_->setObjectName(QStringLiteral("Tab1"));
    tabs_->setGeometry(Place(kSettingsFormNotebook));
    tabs_->setUsesScrollButtons(false);
    tabs_->setElideMode(Qt::ElideNone);

    // The pages are filled before the notebook takes them, and the dialog's own buttons are made
    // last: the Tab key goes in the order the widgets are made, from the notebook through the
    // page shown to the buttons.
    std::array<QWidget*, kSettingsFormPages.size()> pages{};
    for (std::size_t page = 0; page < pages.size(); ++page) {
        pages[page] = new QWidget();
        pages[page]->setObjectName(Text(kSettingsFormPages[page].name));
    }
    const auto make = [&](std::size_t row) {
        const FormControl& control = kSettingsFormLayout[row];
        QWidget* parent = control.box != kNoBox ? widgets_[control.box]
                          : control.page == kOnDialog
                              ? static_cast<QWidget*>(this)
                              : pages[static_cast<std::size_t>(control.page)];
        QWidget* widget = MakeWidget(control, parent);
        widget->setObjectName(Text(control.name.View()));
        widget->setGeometry(Place(control.rect));
        if (!control.hint.empty()) {
            widget->setToolTip(Text(control.hint));
        }
        widgets_[row] = widget;
    };
    for (std::size_t row = 0; row < kSettingsFormLayout.size(); ++row) {
        if (kSettingsFormLayout[row].page != kOnDialog) {
            make(row);
        }
    }
    for (std::size_t page = 0; page < pages.size(); ++page) {
        tabs_->addTab(pages[page], Text(kSettingsFormPages[page].caption));
    }
    for (std::size_t row = 0; row < kSettingsFormLayout.size(); ++row) {
        if (kSettingsFormLayout[row].page == kOnDialog) {
            make(row);
        }
    }
}

QAbstractButton* TSetForm::Button(std::size_t row) const {
    return static_cast<QAbstractButton*>(widgets_[row]);
}

bool TSetForm::Checked(std::size_t row) const {
    return Button(row)->isChecked();
}

bool TSetForm::Enabled(std::size_t row) const {
    return widgets_[row]->isEnabled();
}

bool TSetForm::Shown(std::size_t row) const {
    return !widgets_[row]->isHidden();
}

int TSetForm::Page() const {
    return tabs_->currentIndex();
}

void TSetForm::SetChecked(std::size_t row, bool checked) {
    // A radio button is unchecked by the one of its group that is checked.
    Button(row)->setChecked(checked);
}

void TSetForm::SetEnabled(std::size_t row, bool enabled) {
    widgets_[row]->setEnabled(enabled);
}

void TSetForm::SetShown(std::size_t row, bool shown) {
    widgets_[row]->setVisible(shown);
}

void TSetForm::SetPage(int page) {
    tabs_->setCurrentIndex(page);
}

void TSetForm::ShowError(const std::string& text) {
    platform::ShowErrorBox(QString::fromStdString(text), this);
}

void TSetForm::CloseDialog() {
    close();
}

void TSetForm::keyPressEvent(QKeyEvent* event) {
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    const bool plain = (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
    if (enter && plain) {
        for (std::size_t row = 0; row < kSettingsFormLayout.size(); ++row) {
            if (kSettingsFormLayout[row].kind == FormControlKind::kDefaultButton) {
                Button(row)->click();
            }
        }
        return;
    }
    QWidget::keyPressEvent(event);
}

}  // namespace kugidama
