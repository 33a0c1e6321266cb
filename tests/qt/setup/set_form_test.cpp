// The settings dialog driven the way a viewer drives it: real clicks on its controls and real key
// presses, on Qt's offscreen platform, each test with a data directory of its own. These check
// the widgets' wiring to the settings form model and to the files; the rules themselves are
// tested on the model (tests/core/setup/settings_form_test.cpp).
#include "qt/setup/set_form.h"

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include "art/art_pictures.h"
#include "core/records/frame_colours.h"
#include "core/records/reel_themes.h"
#include "core/records/settings_record.h"
#include "core/setup/settings_form_layout.h"
#include "core/storage/data_files.h"
#include "core/storage/settings_file.h"
#include "qt/platform/filesystem_path.h"
#include "qt/saver/sound_module_place.h"

namespace kugidama {
namespace {

const QString kNoExitMethod = QStringLiteral("終了方法は必ず１つ以上選択してください");
const QString kIniRefused = QStringLiteral("KUGIDAMA.INI に書き込めません");

// One application for the whole run, made before the first test and gone before the statics of
// Qt itself are torn down.
class QtApplication : public ::testing::Environment {
  public:
    void SetUp() override { app_ = std::make_unique<QApplication>(argc_, argv_); }
    void TearDown() override { app_.reset(); }

  private:
    int argc_ = 1;
    char name_[12] = "setup_tests";
    char* argv_[2] = {name_, nullptr};
    std::unique_ptr<QApplication> app_;
};
[[maybe_unused]] const ::testing::Environment* const kQtApplication =
    ::testing::AddGlobalTestEnvironment(new QtApplication);

// The keys of a complete file, in their sections; a test overrides the keys it is about.
struct IniKey {
    std::string section;
    std::string key;
    std::string value;
};
const std::vector<IniKey> kBaseIni = {
    {"KUGIDAMA-CONFIG", "digital", "2"},    {"KUGIDAMA-CONFIG", "speck", "3"},
    {"KUGIDAMA-CONFIG", "color", "4"},      {"KUGIDAMA-CONFIG", "dispinf", "0"},
    {"KUGIDAMA-CONFIG", "sound", "0"},      {"KUGIDAMA-CONFIG", "soundfever", "0"},
    {"KUGIDAMA-CONFIG", "soundreach", "0"}, {"KUGIDAMA-CONFIG", "kakukeep", "0"},
    {"KUGIDAMA-CONFIG", "keep", "0"},       {"KUGIDAMA-CONFIG", "typex", "0"},
    {"KUGIDAMA-END", "mousemove", "1"},     {"KUGIDAMA-END", "mouseclick", "1"},
    {"KUGIDAMA-END", "mousedouble", "1"},   {"KUGIDAMA-END", "keydown", "1"},
    {"KUGIDAMA-END", "checklist", "0"},     {"KUGIDAMA-FEVER", "kakustatus", "0"},
    {"KUGIDAMA-FEVER", "fevercount", "0"},  {"KUGIDAMA-FEVER", "hamaricount", "0"},
    {"KUGIDAMA-FEVER", "allcount", "0"},    {"KUGIDAMA-FEVER", "date", "2024/05/01"},
};

enum class Files { None, ReachOnly, FeverOnly, Both, ReachIsDirectory };

class SetFormTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(dir_.isValid());
        qputenv("KUGIDAMA_DIR", dir_.path().toUtf8());
    }

    void WriteIni(const std::map<std::string, std::string>& overrides) {
        std::string text;
        std::string section;
        for (const IniKey& entry : kBaseIni) {
            if (entry.section != section) {
                section = entry.section;
                text += "[" + section + "]\r\n";
            }
            const auto changed = overrides.find(entry.key);
            text += entry.key + "=" + (changed != overrides.end() ? changed->second : entry.value) +
                    "\r\n";
        }
        QFile file(IniPath());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text.data(), static_cast<qint64>(text.size()));
    }

    void PutSoundFiles(Files files) {
        auto touch = [](const QString& path) {
            QFile file(path);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write("RIFF");
        };
        if (files == Files::ReachOnly || files == Files::Both) {
            touch(platform::QStringFromPath(ReachSoundPath()));
        }
        if (files == Files::FeverOnly || files == Files::Both) {
            touch(platform::QStringFromPath(FeverSoundPath()));
        }
        if (files == Files::ReachIsDirectory) {
            ASSERT_TRUE(QDir().mkdir(platform::QStringFromPath(ReachSoundPath())));
        }
    }

    TSetForm& Open() {
        form_ = std::make_unique<TSetForm>(settings_);
        return Shown();
    }

    // With the saver's sound module looked for in `soundModuleFolders` only.
    TSetForm& Open(const QStringList& soundModuleFolders) {
        form_ = std::make_unique<TSetForm>(settings_, soundModuleFolders);
        return Shown();
    }

    TSetForm& Shown() {
        form_->show();
        form_->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(form_.get()));
        return *form_;
    }

    template <typename T>
    T* Find(const char* name) {
        T* found = form_->findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(found, nullptr) << name;
        return found;
    }

    QTabWidget* Tabs() { return Find<QTabWidget>("Tab1"); }

    void TurnTo(int page) {
        QTabBar* bar = Tabs()->tabBar();
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(page).center());
        ASSERT_EQ(Tabs()->currentIndex(), page);
    }

    // Check boxes and radio buttons answer a click on their indicator, which sits at the left.
    void ClickRaw(const char* name) {
        auto* button = Find<QAbstractButton>(name);
        ASSERT_TRUE(button->isVisible()) << name << " is not on the current page";
        const QPoint at = qobject_cast<QPushButton*>(button) != nullptr
                              ? button->rect().center()
                              : QPoint(6, button->height() / 2);
        QTest::mouseClick(button, Qt::LeftButton, {}, at);
    }

    void PressRaw(Qt::Key key, Qt::KeyboardModifiers modifiers = {}) {
        QWidget* target = QApplication::focusWidget();
        QTest::keyClick(target != nullptr ? target : form_.get(), key, modifiers);
        // A button's shortcut presses it the animated way: down now, clicked a moment later.
        EXPECT_TRUE(QTest::qWaitFor([this] {
            const auto buttons = form_->findChildren<QPushButton*>();
            return std::none_of(buttons.begin(), buttons.end(),
                                [](const QPushButton* button) { return button->isDown(); });
        }));
    }

    // Runs `action`; when it brings up a modal message box, notes its text, checks that it is an
    // error box with a single button, and dismisses it with a click on that button. Returns the
    // text, or an empty string when no box came up.
    QString ErrorBoxDuring(const std::function<void()>& action) {
        QString text;
        QTimer watcher;
        watcher.setInterval(10);
        QObject::connect(&watcher, &QTimer::timeout, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (box == nullptr || !box->isVisible()) {
                return;
            }
            watcher.stop();
            text = box->text();
            EXPECT_EQ(box->icon(), QMessageBox::Critical);
            const auto buttons = box->buttons();
            EXPECT_EQ(buttons.size(), 1);
            if (buttons.isEmpty()) {
                box->reject();
            } else {
                QTest::mouseClick(buttons.front(), Qt::LeftButton);
            }
        });
        watcher.start();
        action();
        watcher.stop();
        return text;
    }

    // A click or key press that must not bring up an error box; one that comes up all the same
    // is dismissed, so the test fails instead of waiting for ever.
    void Click(const char* name) {
        const QString shown = ErrorBoxDuring([&] { ClickRaw(name); });
        EXPECT_TRUE(shown.isEmpty()) << "clicking " << name << " showed: " << shown.toStdString();
    }
    void Press(Qt::Key key, Qt::KeyboardModifiers modifiers = {}) {
        const QString shown = ErrorBoxDuring([&] { PressRaw(key, modifiers); });
        EXPECT_TRUE(shown.isEmpty()) << "the key showed: " << shown.toStdString();
    }

    bool IniWritten() const { return QFileInfo::exists(platform::QStringFromPath(IniPath())); }

    Settings Stored() const {
        Settings stored;
        LoadOrDefaultSettings(stored);
        return stored;
    }

    bool Checked(const char* name) { return Find<QAbstractButton>(name)->isChecked(); }
    bool Enabled(const char* name) { return Find<QWidget>(name)->isEnabled(); }

    QTemporaryDir dir_;
    Settings settings_;
    std::unique_ptr<TSetForm> form_;
};

TEST_F(SetFormTest, OpensAsAFixedWindowOnTheVersionPage) {
    TSetForm& form = Open();
    EXPECT_EQ(form.windowTitle(), QStringLiteral("くぎだまホール Ver. 1.3.1"));
    EXPECT_EQ(form.size(), QSize(472, 349));
    EXPECT_EQ(form.minimumSize(), form.maximumSize());
    EXPECT_FALSE(form.windowIcon().isNull());
    EXPECT_EQ(Tabs()->currentIndex(), 4);
    EXPECT_TRUE(Find<QWidget>("SpeckX")->isHidden());

    const QStringList captions{"デジタル", "スペック", "詳細(1)", "詳細(2)", "ﾊﾞｰｼﾞｮﾝ情報"};
    ASSERT_EQ(Tabs()->count(), captions.size());
    for (int page = 0; page < captions.size(); ++page) {
        EXPECT_EQ(Tabs()->tabText(page), captions[page]);
        // All five tabs stand in one row inside the notebook.
        const QRect tab = Tabs()->tabBar()->tabRect(page);
        EXPECT_EQ(tab.top(), Tabs()->tabBar()->tabRect(0).top()) << page;
        EXPECT_LE(tab.right(), Tabs()->width()) << page;
    }
    EXPECT_EQ(Find<QLabel>("Label11")->text(), QStringLiteral("くぎだまホール  Ver. 1.3.1"));
    // The layout table keeps its controls within this room on every page.
    for (int page = 0; page < Tabs()->count(); ++page) {
        EXPECT_GE(Tabs()->widget(page)->width(), kSettingsFormPageRoom.width) << page;
        EXPECT_GE(Tabs()->widget(page)->height(), kSettingsFormPageRoom.height) << page;
    }
}

// The room the style leaves for a button's caption, beside its indicator or inside its frame.
int CaptionRoom(const QAbstractButton* button) {
    QStyleOptionButton option;
    option.initFrom(button);
    option.text = button->text();
    const QStyle::SubElement contents =
        qobject_cast<const QCheckBox*>(button) != nullptr      ? QStyle::SE_CheckBoxContents
        : qobject_cast<const QRadioButton*>(button) != nullptr ? QStyle::SE_RadioButtonContents
                                                               : QStyle::SE_PushButtonContents;
    return button->style()->subElementRect(contents, &option, button).width();
}

TEST_F(SetFormTest, NoCaptionIsCutOff) {
    TSetForm& form = Open();
    for (const QAbstractButton* button : form.findChildren<QAbstractButton*>()) {
        const QString caption = QString(button->text()).remove(QLatin1Char('&'));
        if (caption.isEmpty()) {
            continue;
        }
        EXPECT_LE(button->fontMetrics().horizontalAdvance(caption), CaptionRoom(button))
            << button->objectName().toStdString();
    }
    for (const QLabel* label : form.findChildren<QLabel*>()) {
        if (!label->text().isEmpty()) {
            EXPECT_LE(label->sizeHint().width(), label->width())
                << label->objectName().toStdString();
        }
    }
}

TEST_F(SetFormTest, TypeXIsOfferedForTheStoredSpecOrAfterADoubleClickOnTheIcon) {
    struct Case {
        const char* name;
        const char* speck;  // nullptr: no settings file
        bool doubleClick;
        bool offered;
    };
    const Case cases[] = {
        {"no file", nullptr, false, false},
        {"type X stored", "9", false, true},
        {"double click", nullptr, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QFile::remove(IniPath());
        if (c.speck != nullptr) {
            WriteIni({{"speck", c.speck}});
        }
        Open();
        if (c.doubleClick) {
            QTest::mouseDClick(Find<QWidget>("Image1"), Qt::LeftButton);
        }
        EXPECT_EQ(!Find<QWidget>("SpeckX")->isHidden(), c.offered);
        if (c.speck != nullptr && std::string(c.speck) == "9") {
            EXPECT_TRUE(Checked("SpeckX"));
        }
    }
}

TEST_F(SetFormTest, WithoutAnExitMethodOkAndApplyRefuseAndCancelCloses) {
    struct Case {
        const char* name;
        const char* button;
        bool refused;
    };
    const Case cases[] = {
        {"ok", "Button1", true},
        {"apply", "Button2", true},
        {"cancel", "Button3", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Open();
        const Settings before = settings_;
        TurnTo(3);
        for (const char* box : {"MouseMove", "MouseClick", "MouseDouble", "KeyDown"}) {
            Click(box);
            EXPECT_FALSE(Checked(box)) << box;
        }
        // The big-hit list is no way of ending the saver.
        TurnTo(2);
        Click("CheckList");
        TurnTo(0);

        const QString shown = ErrorBoxDuring([&] { ClickRaw(c.button); });
        if (c.refused) {
            EXPECT_EQ(shown, kNoExitMethod);
            EXPECT_TRUE(form_->isVisible());
            EXPECT_EQ(Tabs()->currentIndex(), 3);
        } else {
            EXPECT_TRUE(shown.isEmpty());
            EXPECT_FALSE(form_->isVisible());
        }
        EXPECT_FALSE(IniWritten());
        EXPECT_EQ(settings_, before);
    }
}

TEST_F(SetFormTest, SoundBoxesFollowTheSoundFilesThatArePresent) {
    struct State {
        bool checked;
        bool enabled;
    };
    struct Case {
        const char* name;
        Files files;
        const char* sound;  // the stored sound; soundreach and soundfever are stored on
        State soundBox, reachBox, feverBox;
    };
    const Case cases[] = {
        {"a directory is no file",
         Files::ReachIsDirectory,
         "1",
         {false, false},
         {false, false},
         {false, false}},
        {"only the reach file", Files::ReachOnly, "1", {true, true}, {true, true}, {false, false}},
        {"both files, sound off", Files::Both, "0", {false, true}, {true, false}, {true, false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        ASSERT_TRUE(dir.isValid());
        qputenv("KUGIDAMA_DIR", dir.path().toUtf8());
        PutSoundFiles(c.files);
        WriteIni({{"sound", c.sound}, {"soundreach", "1"}, {"soundfever", "1"}});
        Open();
        const std::pair<const char*, State> expected[] = {
            {"Sound", c.soundBox}, {"SoundReach", c.reachBox}, {"SoundFever", c.feverBox}};
        for (const auto& [box, state] : expected) {
            EXPECT_EQ(Checked(box), state.checked) << box;
            EXPECT_EQ(Enabled(box), state.enabled) << box;
        }

        Click("Button2");
        const Settings stored = Stored();
        EXPECT_EQ(stored.sound, c.soundBox.checked);
        EXPECT_EQ(stored.soundreach, c.reachBox.checked);
        EXPECT_EQ(stored.soundfever, c.feverBox.checked);
    }
}

// The player comes in a package of its own: without it no sound is offered, whatever files there
// are, and the page says why.
TEST_F(SetFormTest, SoundsAreOfferedOnlyWithTheSoundModule) {
    if (SoundModuleName().isEmpty()) {
        GTEST_SKIP() << "the player is linked into the program here";
    }
    QTemporaryDir empty;
    ASSERT_TRUE(empty.isValid());
    struct Case {
        const char* name;
        QStringList folders;
        Files files;
        bool offered;
    };
    const Case cases[] = {
        {"module beside the program, both files", SoundModuleFolders(), Files::Both, true},
        {"module in a later folder",
         {empty.path(), QCoreApplication::applicationDirPath()},
         Files::Both,
         true},
        {"no module, both files", {empty.path()}, Files::Both, false},
        {"no module, no files", {empty.path()}, Files::None, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        ASSERT_TRUE(dir.isValid());
        qputenv("KUGIDAMA_DIR", dir.path().toUtf8());
        PutSoundFiles(c.files);
        WriteIni({{"sound", "1"}, {"soundreach", "1"}, {"soundfever", "1"}});
        Open(c.folders);
        TurnTo(2);
        for (const char* box : {"Sound", "SoundReach", "SoundFever"}) {
            EXPECT_EQ(Checked(box), c.offered) << box;
            EXPECT_EQ(Enabled(box), c.offered) << box;
        }
        const auto* reason = Find<QLabel>("SoundModuleLabel");
        EXPECT_EQ(reason->isVisible(), !c.offered);
        EXPECT_TRUE(reason->text().contains(QStringLiteral("kugidama-sound")));
        EXPECT_TRUE(reason->text().contains(QStringLiteral("インストールされていません")));
        // The reason stands beside the options it is about, whole and clear of them.
        EXPECT_LE(reason->sizeHint().width(), reason->width());
        EXPECT_LE(reason->sizeHint().height(), reason->height());
        for (const char* box : {"Sound", "SoundReach", "SoundFever", "CheckList"}) {
            EXPECT_FALSE(Find<QWidget>(box)->geometry().intersects(reason->geometry())) << box;
        }
    }
}

TEST_F(SetFormTest, UncheckingSoundDisablesItsOptionsButKeepsTheirMarks) {
    PutSoundFiles(Files::Both);
    WriteIni({{"sound", "1"}, {"soundreach", "1"}, {"soundfever", "1"}});
    Open();
    TurnTo(2);

    Click("Sound");
    EXPECT_FALSE(Checked("Sound"));
    for (const char* box : {"SoundReach", "SoundFever"}) {
        EXPECT_TRUE(Checked(box)) << box;
        EXPECT_FALSE(Enabled(box)) << box;
    }
    Click("Button2");
    Settings stored = Stored();
    EXPECT_FALSE(stored.sound);
    EXPECT_TRUE(stored.soundreach);
    EXPECT_TRUE(stored.soundfever);

    Click("Sound");
    for (const char* box : {"SoundReach", "SoundFever"}) {
        EXPECT_TRUE(Checked(box)) << box;
        EXPECT_TRUE(Enabled(box)) << box;
    }
}
// The keyboard changes a box as a click does, and the box's rule follows.
TEST_F(SetFormTest, TheSpaceKeyOnTheSoundAndListBoxesRunsTheirRules) {
    PutSoundFiles(Files::Both);
    WriteIni({{"sound", "1"}, {"soundreach", "1"}, {"checklist", "0"}, {"keep", "1"}});
    Open();
    TurnTo(2);
    Find<QWidget>("Sound")->setFocus();
    Press(Qt::Key_Space);
    EXPECT_FALSE(Checked("Sound"));
    EXPECT_FALSE(Enabled("SoundReach"));
    EXPECT_TRUE(Checked("SoundReach"));

    Find<QWidget>("CheckList")->setFocus();
    Press(Qt::Key_Space);
    EXPECT_TRUE(Checked("CheckList"));
    EXPECT_TRUE(Enabled("Keep"));
}

TEST_F(SetFormTest, KeepFollowsTheBigHitListBoxAndKeepsItsMark) {
    WriteIni({{"checklist", "0"}, {"keep", "1"}});
    Open();
    TurnTo(2);
    Click("CheckList");
    EXPECT_TRUE(Enabled("Keep"));
    Click("CheckList");
    EXPECT_FALSE(Enabled("Keep"));
    EXPECT_TRUE(Checked("Keep"));

    Click("Button2");
    const Settings stored = Stored();
    EXPECT_FALSE(stored.checklist);
    EXPECT_TRUE(stored.keep);
}

TEST_F(SetFormTest, StoredChoicesShowOnTheirButtonsAndSave) {
    struct Case {
        const char* key;
        const char* value;
        const char* shownBy;  // the radio button that stands checked
        int saved;
    };
    const Case cases[] = {
        {"digital", "3", "Digital3", 3}, {"speck", "4", "SpeckD", 4}, {"speck", "9", "SpeckX", 9},
        {"color", "10", "Color10", 10},  {"color", "7", "Color7", 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.key) + "=" + c.value);
        // Start from values other than the ones the form holds, so a missed update shows.
        std::map<std::string, std::string> ini{{"digital", "2"}, {"speck", "3"}, {"color", "4"}};
        ini[c.key] = c.value;
        WriteIni(ini);
        Open();
        EXPECT_TRUE(Checked(c.shownBy));
        Click("Button2");
        const Settings stored = Stored();
        const std::map<std::string, int> value{
            {"digital", stored.digital}, {"speck", stored.speck}, {"color", stored.color}};
        EXPECT_EQ(value.at(c.key), c.saved);
    }
}

TEST_F(SetFormTest, ChoicesMadeByClicksAreSaved) {
    Open();
    QTest::mouseDClick(Find<QWidget>("Image1"), Qt::LeftButton);
    TurnTo(0);
    Click("Digital2");
    Click("Digital3");
    EXPECT_FALSE(Checked("Digital1"));
    EXPECT_FALSE(Checked("Digital2"));
    TurnTo(1);
    Click("SpeckX");
    EXPECT_FALSE(Checked("SpeckE"));
    TurnTo(2);
    Click("Dispinf");
    Click("KakuKeep");
    TurnTo(3);
    Click("Color8");
    Click("MouseMove");
    Click("KeyDown");
    Click("Button1");

    EXPECT_FALSE(form_->isVisible());
    const Settings stored = Stored();
    EXPECT_EQ(stored.digital, 3);
    EXPECT_EQ(stored.speck, 9);
    EXPECT_EQ(stored.color, 8);
    EXPECT_TRUE(stored.dispinf);
    EXPECT_TRUE(stored.kakukeep);
    EXPECT_FALSE(stored.mousemove);
    EXPECT_TRUE(stored.mouseclick);
    EXPECT_TRUE(stored.mousedouble);
    EXPECT_FALSE(stored.keydown);
    EXPECT_EQ(stored, settings_);
}

// Each frame colour's button saves its own number, the last one as much as the others: a button
// left out of the save would store another colour.
TEST_F(SetFormTest, EveryColourButtonSavesItsNumber) {
    Open();
    TurnTo(3);
    for (int number = static_cast<int>(kFrameColours.size()); number >= 1; --number) {
        SCOPED_TRACE(number);
        Click(("Color" + std::to_string(number)).c_str());
        Click("Button2");
        EXPECT_EQ(Stored().color, number);
    }
}

// A theme is a row of the themes' table plus its button on the form: each row must meet its own
// button, with its name and its emblem on the same line, and the button must save its number.
TEST_F(SetFormTest, EveryThemeOfTheTableHasItsButtonNameAndEmblem) {
    Open();
    TurnTo(0);
    const auto labels = form_->findChildren<QLabel*>();
    for (const ReelTheme& theme : kReelThemes) {
        SCOPED_TRACE(theme.number);
        const std::string button = "Digital" + std::to_string(theme.number);
        Click(button.c_str());
        Click("Button2");
        EXPECT_EQ(Stored().digital, theme.number);

        const QRect place = Find<QWidget>(button.c_str())->geometry();
        const QImage emblem = EmblemPicture(theme.number);
        const auto onItsLine = [&](const QLabel* label) {
            return label->geometry().top() <= place.center().y() &&
                   place.center().y() <= label->geometry().bottom();
        };
        EXPECT_TRUE(std::any_of(labels.begin(), labels.end(), [&](const QLabel* label) {
            return onItsLine(label) && label->text() == QString::fromUtf8(theme.name);
        })) << "no name beside the button";
        EXPECT_TRUE(std::any_of(labels.begin(), labels.end(), [&](const QLabel* label) {
            return onItsLine(label) && !label->pixmap().isNull() &&
                   label->pixmap().toImage().convertToFormat(QImage::Format_RGB32) == emblem;
        })) << "no emblem beside the button";
    }
}
TEST_F(SetFormTest, KeysAndTheCaptionCloseButton) {
    struct Case {
        const char* name;
        std::function<void()> act;
        bool closed;
        bool saved;
    };
    const Case cases[] = {
        {"Enter presses OK", [this] { Press(Qt::Key_Return); }, true, true},
        {"keypad Enter presses OK", [this] { Press(Qt::Key_Enter, Qt::KeypadModifier); }, true,
         true},
        {"Enter on a check box presses OK",
         [this] {
             TurnTo(2);
             Find<QWidget>("Dispinf")->setFocus();
             Press(Qt::Key_Return);
         },
         true, true},
        {"Alt+A presses Apply", [this] { Press(Qt::Key_A, Qt::AltModifier); }, false, true},
        {"Esc does nothing", [this] { Press(Qt::Key_Escape); }, false, false},
        {"caption close button cancels", [this] { form_->close(); }, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QFile::remove(IniPath());
        Open();
        c.act();
        EXPECT_EQ(!form_->isVisible(), c.closed);
        EXPECT_EQ(IniWritten(), c.saved);
    }
}

TEST_F(SetFormTest, ARefusedSaveShowsTheErrorAndTheDialogStaysOpen) {
    for (const char* button : {"Button1", "Button2"}) {
        SCOPED_TRACE(button);
        QDir(dir_.path()).rmdir(kIniFileName);
        Open();
        // A directory where the file belongs: the write cannot succeed.
        ASSERT_TRUE(QDir(dir_.path()).mkdir(kIniFileName));
        TurnTo(2);
        Click("Dispinf");

        const QString shown = ErrorBoxDuring([&] { ClickRaw(button); });
        // The required text, then where and why.
        EXPECT_TRUE(shown.startsWith(kIniRefused + " (" +
                                     QString::fromStdString(PathText(IniPath())) + ": "))
            << shown.toStdString();
        EXPECT_TRUE(form_->isVisible());
        // The edits are in memory all the same.
        EXPECT_TRUE(settings_.dispinf);

        Click("Button3");
        EXPECT_FALSE(form_->isVisible());
    }
}

// A settings file that is there but cannot be read is reported as the dialog opens; the dialog
// shows the defaults, and saving them is refused, so the file keeps what it holds.
TEST_F(SetFormTest, AnUnreadableFileIsReportedAndKept) {
    ASSERT_TRUE(QDir(dir_.path()).mkdir(kIniFileName));
    const QString shown = ErrorBoxDuring([&] { Open(); });
    EXPECT_TRUE(shown.startsWith(QStringLiteral("KUGIDAMA.INI を読み込めません (")))
        << shown.toStdString();
    Settings defaults;
    DefaultSettings(defaults);
    EXPECT_EQ(settings_, defaults);
    const QString refused = ErrorBoxDuring([&] { ClickRaw("Button2"); });
    EXPECT_TRUE(refused.startsWith(kIniRefused)) << refused.toStdString();
    EXPECT_TRUE(QFileInfo(IniPath()).isDir());
    Click("Button3");
}

}  // namespace
}  // namespace kugidama
