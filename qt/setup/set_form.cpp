#include "qt/setup/set_form.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <utility>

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
#include "core/records/day_counters.h"
#include "core/records/frame_colours.h"
#include "core/records/reel_themes.h"
#include "core/storage/data_files.h"
#include "core/storage/settings_file.h"
#include "qt/platform/error_box.h"
#include "qt/saver/sound_module_place.h"
#include "ui_set_form.h"

namespace kugidama {

namespace {

constexpr int kExitMethodPage = 3;

// The machine-type buttons, one for each row of kMachineTypes and in its order.
std::array<QRadioButton*, kMachineTypes.size()> MachineTypeButtons(const Ui::TSetForm& form) {
    const std::array buttons{form.speck1, form.speck2, form.speck3,
                             form.speck4, form.Speck5, form.SpeckX};
    static_assert(buttons.size() == kMachineTypes.size(), "one button per machine type");
    return buttons;
}

// The probability-change frame's colour buttons, one for each of kFrameColours and in its order:
// button i + 1 is colour number i + 1 of the settings file.
std::array<QRadioButton*, kFrameColours.size()> FrameColourButtons(const Ui::TSetForm& form) {
    const std::array buttons{form.color1, form.color2, form.color3, form.color4, form.color5,
                             form.color6, form.color7, form.color8, form.color9, form.color10};
    static_assert(buttons.size() == kFrameColours.size(), "one button per frame colour");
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

const QString kNoExitMethodMessage = QStringLiteral("終了方法は必ず１つ以上選択してください");

}  // namespace

TSetForm::TSetForm(Settings& settings, QWidget* parent)
    : TSetForm(settings, SoundModuleFolders(), parent) {}

TSetForm::TSetForm(Settings& settings, QStringList soundModuleFolders, QWidget* parent)
    : QWidget(parent),
      ui(std::make_unique<Ui::TSetForm>()),
      settings_(settings),
      soundModuleFolders_(std::move(soundModuleFolders)) {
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

    // Type X stays a secret until it is the stored machine type or the icon is double-clicked.
    ui->SpeckX->hide();

    connect(ui->Button1, &QPushButton::clicked, this, &TSetForm::Button1Click);
    connect(ui->Button2, &QPushButton::clicked, this, &TSetForm::Button2Click);
    connect(ui->Button3, &QPushButton::clicked, this, &TSetForm::Button3Click);
    connect(ui->Image1, &DoubleClickLabel::doubleClicked, this, &TSetForm::Image1DblClick);
    // toggled, not clicked: the enabling rules must also follow the boxes when the loaded
    // settings set them.
    connect(ui->Sound, &QCheckBox::toggled, this, &TSetForm::SoundClick);
    connect(ui->CheckList, &QCheckBox::toggled, this, &TSetForm::CheckListClick);

    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        setGeometry(
            QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter, size(), screen->geometry()));
    }

    FormCreate();
}

TSetForm::~TSetForm() = default;

void TSetForm::FormCreate() {
    try {
        LoadOrDefaultSettings(settings_);
    } catch (const std::exception& error) {
        // The dialog opens on the defaults; saving them is refused for the same file, so what the
        // file holds is not lost.
        platform::ShowErrorBox(QString::fromUtf8(error.what()), this);
    }
    SettingsToControls();
}

void TSetForm::SettingsToControls() {
    const MachineType* storedType = FindMachineType(settings_.speck);
    if (settings_.typex || (storedType != nullptr && storedType->hiddenInDialog)) {
        ui->SpeckX->show();
    }

    // Values outside the ranges leave the buttons as they stand, so the first save turns them
    // back into a value the saver knows.
    if (FindReelTheme(settings_.digital) != nullptr) {
        ThemeControlsOf(*ui)[static_cast<std::size_t>(settings_.digital) - 1].choice->setChecked(
            true);
    }
    const auto typeButtons = MachineTypeButtons(*ui);
    for (std::size_t i = 0; i < kMachineTypes.size(); ++i) {
        if (kMachineTypes[i].speck == settings_.speck) {
            typeButtons[i]->setChecked(true);
        }
    }
    const auto colours = FrameColourButtons(*ui);
    if (settings_.color >= 1 && settings_.color <= static_cast<int>(colours.size())) {
        colours[settings_.color - 1]->setChecked(true);
    }

    // Sound before its two options and CheckList before Keep: the enabling rules run as each
    // box is set.
    ui->MouseMove->setChecked(settings_.mousemove);
    ui->MouseClick->setChecked(settings_.mouseclick);
    ui->MouseDouble->setChecked(settings_.mousedouble);
    ui->KeyDown->setChecked(settings_.keydown);
    ui->CheckList->setChecked(settings_.checklist);
    ui->KakuKeep->setChecked(settings_.kakukeep);
    ui->Keep->setChecked(settings_.keep);
    ui->Sound->setChecked(settings_.sound);
    ui->SoundFever->setChecked(settings_.soundfever);
    ui->SoundReach->setChecked(settings_.soundreach);
    ui->Dispinf->setChecked(settings_.dispinf);

    if (ui->Sound->isChecked()) {
        ui->SoundFever->setEnabled(true);
        ui->SoundReach->setEnabled(true);
    }

    // Without its player the saver plays no sound, whatever files there are; the dialog says
    // why, as the package that brings the player is only recommended.
    const bool playerInstalled = SoundPlayerInstalled(soundModuleFolders_);
    ui->SoundModuleLabel->setVisible(!playerInstalled);
    ReachSoundReady = false;
    FeverSoundReady = false;
    if (playerInstalled && SoundFilePresent(ReachSoundPath())) {
        ReachSoundReady = true;
    } else {
        ui->SoundReach->setChecked(false);
        ui->SoundReach->setEnabled(false);
    }
    if (playerInstalled && SoundFilePresent(FeverSoundPath())) {
        FeverSoundReady = true;
    } else {
        ui->SoundFever->setChecked(false);
        ui->SoundFever->setEnabled(false);
    }
    if (!ReachSoundReady && !FeverSoundReady) {
        ui->Sound->setChecked(false);
        ui->Sound->setEnabled(false);
    }
}

void TSetForm::ControlsToSettings() {
    // One button always stands checked; were none, the last theme would be taken.
    settings_.digital = static_cast<std::uint8_t>(kReelThemes.back().number);
    const auto themeControls = ThemeControlsOf(*ui);
    for (std::size_t i = 0; i < themeControls.size(); ++i) {
        if (themeControls[i].choice->isChecked()) {
            settings_.digital = static_cast<std::uint8_t>(kReelThemes[i].number);
            break;
        }
    }

    // The hidden type is the one left over: it is stored when no other button is checked.
    static_assert(kMachineTypes.back().hiddenInDialog);
    const auto typeButtons = MachineTypeButtons(*ui);
    settings_.speck = kMachineTypes.back().speck;
    for (std::size_t i = 0; i < kMachineTypes.size(); ++i) {
        if (typeButtons[i]->isChecked()) {
            settings_.speck = kMachineTypes[i].speck;
            break;
        }
    }

    // One button always stands checked; were none, the last colour would be taken.
    const auto colours = FrameColourButtons(*ui);
    settings_.color = static_cast<std::int32_t>(colours.size());
    for (std::size_t i = 0; i < colours.size(); ++i) {
        if (colours[i]->isChecked()) {
            settings_.color = static_cast<std::int32_t>(i + 1);
            break;
        }
    }

    // Disabled boxes count with the mark they show: a sound the viewer switched off keeps its
    // options for the day the sound comes back.
    settings_.mousemove = ui->MouseMove->isChecked();
    settings_.mouseclick = ui->MouseClick->isChecked();
    settings_.mousedouble = ui->MouseDouble->isChecked();
    settings_.keydown = ui->KeyDown->isChecked();
    settings_.checklist = ui->CheckList->isChecked();
    settings_.dispinf = ui->Dispinf->isChecked();
    settings_.kakukeep = ui->KakuKeep->isChecked();
    settings_.keep = ui->Keep->isChecked();
    settings_.sound = ui->Sound->isChecked();
    settings_.soundfever = ui->SoundFever->isChecked();
    settings_.soundreach = ui->SoundReach->isChecked();

    // New settings start a new day's play: the counters and the probability-change mode go.
    // The date stays, so the saver does not mistake the cleared day for a roll-over.
    ResetDayCounters(settings_);
}

bool TSetForm::NoExitMethodChecked() const {
    return !ui->MouseMove->isChecked() && !ui->MouseClick->isChecked() &&
           !ui->MouseDouble->isChecked() && !ui->KeyDown->isChecked();
}

bool TSetForm::SaveFromControls() {
    // A saver that nothing can end would lock the viewer out of the desktop.
    if (NoExitMethodChecked()) {
        platform::ShowErrorBox(kNoExitMethodMessage, this);
        ui->Tab1->setCurrentIndex(kExitMethodPage);
        return false;
    }
    ControlsToSettings();
    try {
        SaveSettings(settings_);
    } catch (const std::exception& error) {
        platform::ShowErrorBox(QString::fromUtf8(error.what()), this);
        return false;
    }
    return true;
}

void TSetForm::Button1Click() {
    if (SaveFromControls()) {
        close();
    }
}

void TSetForm::Button2Click() {
    SaveFromControls();
}

void TSetForm::Button3Click() {
    close();
}

void TSetForm::Image1DblClick() {
    ui->SpeckX->show();
}

void TSetForm::SoundClick() {
    const bool on = ui->Sound->isChecked();
    ui->SoundFever->setEnabled(on);
    ui->SoundReach->setEnabled(on);
    if (!ReachSoundReady) {
        ui->SoundReach->setChecked(false);
        ui->SoundReach->setEnabled(false);
    }
    if (!FeverSoundReady) {
        ui->SoundFever->setChecked(false);
        ui->SoundFever->setEnabled(false);
    }
}

void TSetForm::CheckListClick() {
    ui->Keep->setEnabled(ui->CheckList->isChecked());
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
