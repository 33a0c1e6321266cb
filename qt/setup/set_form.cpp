#include "qt/setup/set_form.h"

#include <array>
#include <cstddef>
#include <utility>

#include <QCheckBox>
#include <QColor>
#include <QFont>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPalette>
#include <QPixmap>
#include <QRadioButton>
#include <QScreen>
#include <QStyle>

#include "art/art_pictures.h"
#include "core/engine/machine_types.h"
#include "core/records/frame_colours.h"
#include "core/records/reel_themes.h"
#include "qt/platform/error_box.h"
#include "qt/saver/sound_module_place.h"
#include "ui_set_form.h"

namespace kugidama {

namespace {

// The machine-type buttons, one for each row of kMachineTypes and in its order.
std::array<QRadioButton*, kMachineTypes.size()> MachineTypeButtons(const Ui::TSetForm& form) {
    const std::array buttons{form.speck1, form.speck2, form.speck3,
                             form.speck4, form.Speck5, form.SpeckX};
    static_assert(buttons.size() == kMachineTypes.size(), "one button per machine type");
    return buttons;
}

// The dialog is laid out in pixels for a monospaced Japanese gothic face; the list falls back
// to the free IPA font where the Windows one is missing. Pixel sizes keep the layout unscaled
// whatever the desktop's font settings are.
QFont DialogFont(int pixelSize) {
    QFont font;
    font.setFamilies({QStringLiteral("ＭＳ ゴシック"), QStringLiteral("MS Gothic"),
                      QStringLiteral("IPAGothic")});
    font.setStyleHint(QFont::TypeWriter);
    font.setPixelSize(pixelSize);
    return font;
}

constexpr int kBodyPixels = 13;
constexpr int kThemeNamePixels = 16;
constexpr int kColourMarkPixels = 21;

// The form's controls of one reel theme.
struct ThemeControls {
    QRadioButton* choice;
    QLabel* emblem;
    QLabel* name;
};

// One row per row of kReelThemes, in the same order: the form holds a theme's radio button, the
// table everything else about it.
std::array<ThemeControls, kReelThemeCount> ThemeControlsOf(const Ui::TSetForm& ui) {
    return {{
        {ui.digital1, ui.Image2, ui.Label5},
        {ui.digital2, ui.Image3, ui.Label6},
        {ui.digital3, ui.Image4, ui.Label7},
    }};
}

// The frame colours' buttons, one for each row of kFrameColours and in its order.
std::array<QRadioButton*, kFrameColours.size()> FrameColourButtons(const Ui::TSetForm& ui) {
    const std::array buttons{ui.color1, ui.color2, ui.color3, ui.color4, ui.color5,
                             ui.color6, ui.color7, ui.color8, ui.color9, ui.color10};
    static_assert(buttons.size() == kFrameColours.size(), "one button per frame colour");
    return buttons;
}

// The row of the checked button of a group, or the group's size when none stands checked.
template <std::size_t N>
std::size_t CheckedRow(const std::array<QRadioButton*, N>& buttons) {
    for (std::size_t i = 0; i < N; ++i) {
        if (buttons[i]->isChecked()) {
            return i;
        }
    }
    return N;
}

template <std::size_t N>
void CheckRow(const std::array<QRadioButton*, N>& buttons, std::size_t row) {
    if (row < N) {
        buttons[row]->setChecked(true);
    }
}

std::array<QRadioButton*, kReelThemeCount> ThemeButtons(const Ui::TSetForm& ui) {
    const auto controls = ThemeControlsOf(ui);
    std::array<QRadioButton*, kReelThemeCount> buttons{};
    for (std::size_t i = 0; i < controls.size(); ++i) {
        buttons[i] = controls[i].choice;
    }
    return buttons;
}

FormCheck CheckOf(const QCheckBox* box) {
    return {box->isChecked(), box->isEnabled()};
}

void ShowCheck(QCheckBox* box, const FormCheck& check) {
    box->setChecked(check.checked);
    box->setEnabled(check.enabled);
}

}  // namespace

TSetForm::TSetForm(Settings& settings, QWidget* parent)
    : TSetForm(settings, SoundModuleFolders(), parent) {}

TSetForm::TSetForm(Settings& settings, QStringList soundModuleFolders, QWidget* parent)
    : QWidget(parent),
      ui(std::make_unique<Ui::TSetForm>()),
      files_(std::move(soundModuleFolders)),
      form_(settings, files_) {
    ui->setupUi(this);
    // A dialog frame: a close button, nothing to minimise, maximise or resize.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    setFixedSize(472, 349);
    setWindowIcon(ProgramIcon());

    setFont(DialogFont(kBodyPixels));
    const auto themeControls = ThemeControlsOf(*ui);
    for (std::size_t i = 0; i < themeControls.size(); ++i) {
        const ReelTheme& theme = kReelThemes[i];
        themeControls[i].name->setFont(DialogFont(kThemeNamePixels));
        themeControls[i].name->setText(QString::fromUtf8(theme.name));
        themeControls[i].emblem->setPixmap(QPixmap::fromImage(EmblemPicture(theme.number)));
    }
    const auto colours = FrameColourButtons(*ui);
    for (std::size_t i = 0; i < colours.size(); ++i) {
        colours[i]->setFont(DialogFont(kColourMarkPixels));
        QPalette palette = colours[i]->palette();
        // The frame's own colours, the ones the saver draws it in.
        const QColor frame(kFrameColours[i].red, kFrameColours[i].green, kFrameColours[i].blue);
        palette.setColor(QPalette::WindowText, frame);
        palette.setColor(QPalette::ButtonText, frame);
        colours[i]->setPalette(palette);
    }

    ui->Image1->setPixmap(QPixmap::fromImage(ProgramIconPicture()));

    // As the form is drawn, type X is a secret; the model uncovers it for the stored machine type
    // or a double click on the icon.
    ui->SpeckX->hide();

    connect(ui->Button1, &QPushButton::clicked, this, &TSetForm::Button1Click);
    connect(ui->Button2, &QPushButton::clicked, this, &TSetForm::Button2Click);
    connect(ui->Button3, &QPushButton::clicked, this, &TSetForm::Button3Click);
    connect(ui->Image1, &DoubleClickLabel::doubleClicked, this, &TSetForm::Image1DblClick);
    // clicked, not toggled: only the viewer's changes are forwarded; when the model sets a box
    // it runs the box's handler itself.
    connect(ui->Sound, &QCheckBox::clicked, this, &TSetForm::SoundClick);
    connect(ui->CheckList, &QCheckBox::clicked, this, &TSetForm::CheckListClick);

    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        setGeometry(
            QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter, size(), screen->geometry()));
    }

    FormCreate();
}

TSetForm::~TSetForm() = default;

void TSetForm::FormCreate() {
    form_.TakeControls(ControlsShown());
    Follow(form_.FormCreate());
}

void TSetForm::Button1Click() {
    form_.TakeControls(ControlsShown());
    Follow(form_.Button1Click());
}

void TSetForm::Button2Click() {
    form_.TakeControls(ControlsShown());
    Follow(form_.Button2Click());
}

void TSetForm::Button3Click() {
    form_.TakeControls(ControlsShown());
    Follow(form_.Button3Click());
}

void TSetForm::Image1DblClick() {
    form_.TakeControls(ControlsShown());
    form_.Image1DblClick();
    ShowControls();
}

void TSetForm::SoundClick() {
    form_.TakeControls(ControlsShown());
    form_.SoundClick();
    ShowControls();
}

void TSetForm::CheckListClick() {
    form_.TakeControls(ControlsShown());
    form_.CheckListClick();
    ShowControls();
}

SettingsFormControls TSetForm::ControlsShown() const {
    SettingsFormControls controls;
    controls.theme = CheckedRow(ThemeButtons(*ui));
    controls.machineType = CheckedRow(MachineTypeButtons(*ui));
    controls.frameColour = CheckedRow(FrameColourButtons(*ui));
    controls.typeXShown = !ui->SpeckX->isHidden();
    controls.dispinf = CheckOf(ui->Dispinf);
    controls.kakuKeep = CheckOf(ui->KakuKeep);
    controls.sound = CheckOf(ui->Sound);
    controls.soundFever = CheckOf(ui->SoundFever);
    controls.soundReach = CheckOf(ui->SoundReach);
    controls.checkList = CheckOf(ui->CheckList);
    controls.keep = CheckOf(ui->Keep);
    controls.mouseMove = CheckOf(ui->MouseMove);
    controls.mouseClick = CheckOf(ui->MouseClick);
    controls.mouseDouble = CheckOf(ui->MouseDouble);
    controls.keyDown = CheckOf(ui->KeyDown);
    controls.soundPlayerNoteShown = !ui->SoundModuleLabel->isHidden();
    controls.page = ui->Tab1->currentIndex();
    return controls;
}

void TSetForm::ShowControls() {
    const SettingsFormControls& controls = form_.Controls();
    CheckRow(ThemeButtons(*ui), controls.theme);
    CheckRow(MachineTypeButtons(*ui), controls.machineType);
    CheckRow(FrameColourButtons(*ui), controls.frameColour);
    ui->SpeckX->setVisible(controls.typeXShown);
    ShowCheck(ui->Dispinf, controls.dispinf);
    ShowCheck(ui->KakuKeep, controls.kakuKeep);
    ShowCheck(ui->Sound, controls.sound);
    ShowCheck(ui->SoundFever, controls.soundFever);
    ShowCheck(ui->SoundReach, controls.soundReach);
    ShowCheck(ui->CheckList, controls.checkList);
    ShowCheck(ui->Keep, controls.keep);
    ShowCheck(ui->MouseMove, controls.mouseMove);
    ShowCheck(ui->MouseClick, controls.mouseClick);
    ShowCheck(ui->MouseDouble, controls.mouseDouble);
    ShowCheck(ui->KeyDown, controls.keyDown);
    ui->SoundModuleLabel->setVisible(controls.soundPlayerNoteShown);
    ui->Tab1->setCurrentIndex(controls.page);
}

void TSetForm::Follow(const SettingsFormAnswer& answer) {
    if (!answer.error.empty()) {
        platform::ShowErrorBox(QString::fromStdString(answer.error), this);
    }
    ShowControls();
    if (answer.close) {
        close();
    }
}

void TSetForm::keyPressEvent(QKeyEvent* event) {
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    const bool plain = (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
    if (enter && plain) {
        ui->Button1->click();
        return;
    }
    QWidget::keyPressEvent(event);
}

}  // namespace kugidama
