/*
 * Holds the constant table from which the settings dialog is built, and hands it out whole in
 * order or one row by id. Places inside a group box are worked out at compile time, and nothing
 * here changes while the program runs. Row order carries meaning: a radio group runs from a row
 * with groupStart to the next such row, which is why the picture or label right after the theme
 * and spec buttons is marked too. Adding or removing a row stops the build at the static_assert
 * until the count in the header agrees.
 */
#include "windows/setup/set_form_layout.h"

#include <algorithm>

#include "windows/resources/program_version.h"

namespace kugidama::win {

namespace {

// RECT holds edges, not a size, so width and height are added to the corner. At(88, 316, 69, 25),
// the first row of the table, gives {88, 316, 157, 341}.
constexpr RECT At(int left, int top, int width, int height) {
    return {left, top, left + width, top + height};
}

// A control inside a group box is placed relative to the box; on the page it stands at the box's
// place plus its own.
constexpr RECT In(const RECT& box, int left, int top, int width, int height) {
    // The box and the controls drawn inside it are siblings on the page, so the result is in page
    // coordinates. With kGroupBox1Rect at {16, 8, 433, 249}, In(kGroupBox1Rect, 32, 48, 17, 17)
    // gives {48, 56, 65, 73}. Nothing checks that the control fits the box.
    return At(box.left + left, box.top + top, width, height);
}

// The rows inside a box are placed from the same constant through In: changing its corner here
// moves its contents along, while changing its width or height leaves them where they are.
constexpr RECT kGroupBox1Rect = At(16, 8, 417, 241);
constexpr RECT kGroupBox2Rect = At(24, 24, 401, 225);
// Boxes 3 and 4 share a page, one above the other: the upper one ends at 16 + 125 = 141 and the
// lower one starts at 156, which leaves a gap of 15.
constexpr RECT kGroupBox3Rect = At(24, 16, 401, 125);
constexpr RECT kGroupBox4Rect = At(24, 156, 401, 93);

using enum ControlKind;
using enum ControlFont;

// Each page number is the index of a caption in kPageCaptions and of a page window, so the numbers
// must run from 0 to kSetFormPageCount - 1 in the order of the captions.
constexpr int kTheme = 0;
constexpr int kSpec = 1;
constexpr int kDetails1 = 2;
constexpr int kDetails2 = 3;
constexpr int kVersion = 4;

// The theme names' labels take their text from the reel themes' table.
// clang-format off
constexpr std::array kControls{
    ControlPlace{kButton1, kOnDialog, kDefaultButton, At(88, 316, 69, 25), L"ＯＫ", kBody, true},
    ControlPlace{kButton3, kOnDialog, kButton, At(200, 316, 69, 25), L"ｷｬﾝｾﾙ", kBody, true},
    ControlPlace{kButton2, kOnDialog, kButton, At(314, 316, 69, 25), L"更新(&A)", kBody, true},

    ControlPlace{kGroupBox1, kTheme, kGroupBox, kGroupBox1Rect, L"お好きなデジタルを選んでください"},
    ControlPlace{kDigital1, kTheme, kRadioButton, In(kGroupBox1Rect, 32, 48, 17, 17), L"", kBody, true},
    ControlPlace{kDigital2, kTheme, kRadioButton, In(kGroupBox1Rect, 32, 120, 17, 17), L""},
    ControlPlace{kDigital3, kTheme, kRadioButton, In(kGroupBox1Rect, 32, 192, 17, 17), L""},
    ControlPlace{kImage2, kTheme, kPicture, In(kGroupBox1Rect, 56, 24, 63, 63), L"", kBody, true},
    ControlPlace{kImage3, kTheme, kPicture, In(kGroupBox1Rect, 56, 96, 63, 63), L""},
    ControlPlace{kImage4, kTheme, kPicture, In(kGroupBox1Rect, 56, 168, 63, 63), L""},
    ControlPlace{kLabel5, kTheme, kLabel, In(kGroupBox1Rect, 136, 46, 260, 21), L"", kThemeName},
    ControlPlace{kLabel6, kTheme, kLabel, In(kGroupBox1Rect, 136, 118, 260, 21), L"", kThemeName},
    ControlPlace{kLabel7, kTheme, kLabel, In(kGroupBox1Rect, 136, 190, 260, 21), L"", kThemeName},

    ControlPlace{kGroupBox2, kSpec, kGroupBox, kGroupBox2Rect, L"お好きなスペックを選択してください"},
    ControlPlace{kSpeck1, kSpec, kRadioButton, In(kGroupBox2Rect, 16, 24, 321, 17), L"タイプＡ（通常 1/351 確変 1/40）", kBody, true},
    ControlPlace{kSpeck2, kSpec, kRadioButton, In(kGroupBox2Rect, 16, 64, 321, 17), L"タイプＢ（通常 1/301 確変 1/35）"},
    ControlPlace{kSpeck3, kSpec, kRadioButton, In(kGroupBox2Rect, 16, 104, 321, 17), L"タイプＣ（通常 1/256 確変 1/30）"},
    ControlPlace{kSpeck4, kSpec, kRadioButton, In(kGroupBox2Rect, 16, 144, 321, 17), L"タイプＤ（確率 1/200)"},
    ControlPlace{kSpeck5, kSpec, kRadioButton, In(kGroupBox2Rect, 16, 184, 165, 17), L"タイプＥ（確率 1/67)"},
    ControlPlace{kSpeckX, kSpec, kRadioButton, In(kGroupBox2Rect, 264, 184, 73, 17), L"タイプＸ", kBody, false, true},
    ControlPlace{kLabel1, kSpec, kLabel, In(kGroupBox2Rect, 32, 40, 353, 17), L"1/3確変 以後２回継続 リミッターなし", kBody, true},
    ControlPlace{kLabel2, kSpec, kLabel, In(kGroupBox2Rect, 32, 80, 353, 17), L"1/2確変 以後１回継続 リミッターなし"},
    ControlPlace{kLabel3, kSpec, kLabel, In(kGroupBox2Rect, 32, 120, 353, 17), L"1/2確変 以後１回継続 初回を含めて５回まで"},
    ControlPlace{kLabel4, kSpec, kLabel, In(kGroupBox2Rect, 32, 160, 353, 17), L"1/3時短 時短200回転まで"},
    ControlPlace{kLabel8, kSpec, kLabel, In(kGroupBox2Rect, 32, 200, 353, 17), L"完全ノーマル機"},

    ControlPlace{kDispinf, kDetails1, kCheckBox, At(28, 28, 337, 21), L"大当り数や回転数を表示する", kBody, true},
    ControlPlace{kKakuKeep, kDetails1, kCheckBox, At(28, 60, 337, 21), L"終了時の確変状態を次回の起動時に引き継ぐ", kBody, true},
    ControlPlace{kSound, kDetails1, kCheckBox, At(28, 96, 337, 21), L"大当りとリーチの時に効果音を鳴らす", kBody, true},
    ControlPlace{kSoundFever, kDetails1, kCheckBox, At(44, 128, 337, 21), L"大当り時に効果音を鳴らす", kBody, true},
    ControlPlace{kSoundReach, kDetails1, kCheckBox, At(44, 152, 337, 21), L"リーチ時に効果音を鳴らす", kBody, true},
    ControlPlace{kCheckList, kDetails1, kCheckBox, At(28, 188, 337, 21), L"終了時に大当りリストと確認ボタンを表示する", kBody, true},
    ControlPlace{kKeep, kDetails1, kCheckBox, At(44, 216, 337, 21), L"当日分の大当り情報を保持する", kBody, true},

    ControlPlace{kGroupBox3, kDetails2, kGroupBox, kGroupBox3Rect, L"終了方法"},
    ControlPlace{kMouseMove, kDetails2, kCheckBox, In(kGroupBox3Rect, 16, 20, 285, 21), L"マウスの移動で終了する", kBody, true},
    ControlPlace{kMouseClick, kDetails2, kCheckBox, In(kGroupBox3Rect, 16, 44, 285, 21), L"マウスのクリックで終了する", kBody, true},
    ControlPlace{kMouseDouble, kDetails2, kCheckBox, In(kGroupBox3Rect, 16, 68, 285, 21), L"マウスのダブルクリックで終了する", kBody, true},
    ControlPlace{kKeyDown, kDetails2, kCheckBox, In(kGroupBox3Rect, 16, 92, 285, 21), L"キータッチで終了する", kBody, true},
    ControlPlace{kGroupBox4, kDetails2, kGroupBox, kGroupBox4Rect, L"確変時の枠の色", kBody, true},
    ControlPlace{kColor1, kDetails2, kRadioButton, In(kGroupBox4Rect, 24, 24, 49, 21), L"■", kColourMark, true},
    ControlPlace{kColor2, kDetails2, kRadioButton, In(kGroupBox4Rect, 96, 24, 49, 21), L"■", kColourMark},
    ControlPlace{kColor3, kDetails2, kRadioButton, In(kGroupBox4Rect, 168, 24, 49, 21), L"■", kColourMark},
    ControlPlace{kColor4, kDetails2, kRadioButton, In(kGroupBox4Rect, 240, 24, 49, 21), L"■", kColourMark},
    ControlPlace{kColor5, kDetails2, kRadioButton, In(kGroupBox4Rect, 312, 24, 49, 21), L"■", kColourMark},
    ControlPlace{kColor6, kDetails2, kRadioButton, In(kGroupBox4Rect, 24, 56, 49, 21), L"■", kColourMark},
    ControlPlace{kColor7, kDetails2, kRadioButton, In(kGroupBox4Rect, 96, 56, 49, 21), L"■", kColourMark},
    ControlPlace{kColor8, kDetails2, kRadioButton, In(kGroupBox4Rect, 168, 56, 49, 21), L"■", kColourMark},
    ControlPlace{kColor9, kDetails2, kRadioButton, In(kGroupBox4Rect, 240, 56, 49, 21), L"■", kColourMark},
    ControlPlace{kColor10, kDetails2, kRadioButton, In(kGroupBox4Rect, 312, 56, 49, 21), L"■", kColourMark},

    ControlPlace{kImage1, kVersion, kPicture, At(40, 40, 32, 32), L"", kBody, true},
    ControlPlace{kLabel11, kVersion, kLabel, At(96, 48, 300, 17), L"くぎだまホール  Ver. " KUGIDAMA_VERSION_WIDE},
    ControlPlace{kCreditLabel, kVersion, kLabel, At(40, 120, 400, 17), L"企画・プログラム・画像：くぎだま開発チーム"},
    ControlPlace{kFeedbackLabel, kVersion, kLabel, At(40, 152, 400, 17), L"ご意見・ご感想、不具合のご報告は"},
    ControlPlace{kFeedbackPlaceLabel, kVersion, kLabel, At(40, 176, 400, 17), L"プロジェクトの課題管理（issue tracker）へどうぞ。"},
};
// clang-format on
static_assert(kControls.size() == kSetFormControlCount, "kSetFormControlCount counts the rows");

}  // namespace

// The span looks straight into the constant table, so it stays valid for the whole run, and a
// row's position can serve as a key, as it does for the window's control handles.
std::span<const ControlPlace> SetFormControls() {
    return kControls;
}

// Gives the address of the table's own entry, not of a copy. An id without a row, such as kTab1,
// gives nullptr.
const ControlPlace* FindControlPlace(SetFormControlId id) {
    const auto found = std::find_if(kControls.begin(), kControls.end(),
                                    [id](const ControlPlace& place) { return place.id == id; });
    return found != kControls.end() ? &*found : nullptr;
}

}  // namespace kugidama::win
