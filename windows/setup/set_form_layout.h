// The settings dialog as it is drawn: every control with its page, kind, place and caption, in
// pixels for a 96-DPI screen and in creation order (which is also the order of the Tab key and of
// the radio-button groups). The window builds itself from this table and scales it to the DPI of
// its monitor.
#pragma once

#include <windows.h>

#include <array>
#include <cstddef>
#include <span>
#include <string_view>

namespace kugidama::win {

// The dialog's client area and its notebook, at 96 DPI.
inline constexpr SIZE kSetFormClientSize{472, 349};
inline constexpr RECT kTabPlace{5, 10, 5 + 460, 10 + 295};

inline constexpr int kSetFormPageCount = 5;
inline constexpr std::array<std::wstring_view, kSetFormPageCount> kPageCaptions{
    L"デジタル", L"スペック", L"詳細(1)", L"詳細(2)", L"ﾊﾞｰｼﾞｮﾝ情報"};

inline constexpr int kBodyFontPixels = 13;
inline constexpr int kThemeNameFontPixels = 16;
inline constexpr int kColourMarkFontPixels = 21;

// Control ids. ＯＫ is IDOK, so Enter presses it through the dialog's keyboard handling; no
// control is IDCANCEL, as Esc is to do nothing.
enum SetFormControlId : int {
    kButton1 = IDOK,  // ＯＫ
    kButton2 = 1001,  // 更新(&A)
    kButton3,         // ｷｬﾝｾﾙ
    kTab1,
    kGroupBox1,
    kDigital1,
    kDigital2,
    kDigital3,
    kImage2,
    kImage3,
    kImage4,
    kLabel5,
    kLabel6,
    kLabel7,
    kGroupBox2,
    kSpeck1,
    kSpeck2,
    kSpeck3,
    kSpeck4,
    kSpeck5,
    kSpeckX,
    kLabel1,
    kLabel2,
    kLabel3,
    kLabel4,
    kLabel8,
    kDispinf,
    kKakuKeep,
    kSound,
    kSoundFever,
    kSoundReach,
    kCheckList,
    kKeep,
    kGroupBox3,
    kMouseMove,
    kMouseClick,
    kMouseDouble,
    kKeyDown,
    kGroupBox4,
    kColor1,
    kColor2,
    kColor3,
    kColor4,
    kColor5,
    kColor6,
    kColor7,
    kColor8,
    kColor9,
    kColor10,
    kImage1,
    kLabel11,
    kCreditLabel,
    kFeedbackLabel,
    kFeedbackPlaceLabel,
};

enum class ControlKind {
    kButton,
    kDefaultButton,
    kGroupBox,
    kRadioButton,
    kCheckBox,
    kLabel,
    kPicture,  // drawn by the dialog: an emblem or the program icon
};

enum class ControlFont { kBody, kThemeName, kColourMark };

// Where the control lives: on the dialog itself, or on one of the notebook's pages.
inline constexpr int kOnDialog = -1;

struct ControlPlace {
    SetFormControlId id;
    int page;  // kOnDialog or 0..4
    ControlKind kind;
    RECT rect;  // on its page (or the dialog), at 96 DPI
    std::wstring_view caption;
    ControlFont font = ControlFont::kBody;
    // The first control of a group: radio buttons up to the next group exclude each other, and
    // the Tab key stops once per group.
    bool groupStart = false;
    bool hidden = false;
};

// How many rows the table has.
inline constexpr std::size_t kSetFormControlCount = 53;

// Every control but the notebook, in creation order.
std::span<const ControlPlace> SetFormControls();

// The row of `id`, or nullptr.
const ControlPlace* FindControlPlace(SetFormControlId id);

}  // namespace kugidama::win
