// The machine types the player can choose, one row each: everything that differs from one machine
// to the next lives here, so the lottery, the saver's caption, the history's mode word, the
// settings dialog and the odds sheet all read the same row instead of comparing numbers.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace kugidama {

// Which hit symbols switch the probability-change mode on when the hit ends.
enum class ModeSymbols : std::uint8_t {
    kNotDrawn,    // KakuhenSymbol keeps its previous value
    kNone,        // no symbol switches the mode on
    kOneToSeven,  // 1, 3, 5, 7
    kOdd,         // 1, 3, 5, 7, 9, 11
};

struct MachineType {
    std::uint8_t speck;        // the number the settings file stores
    char letter;               // 'A' .. 'E', 'X'
    std::string_view caption;  // the saver's label, UTF-8
    // The settings dialog's words for it, UTF-8: its radio button's caption, and the line under
    // it that tells its rules (none for a type whose button stands beside another's).
    std::string_view dialogChoice;
    std::string_view dialogRules;
    std::uint32_t oddsModeOff;  // a spin hits when RandomBelow(odds) is 0; 0 makes every spin a hit
    std::uint32_t oddsModeOn;
    std::uint32_t reachDraw;  // a spin reaches when RandomBelow(reachDraw) is 0
    ModeSymbols modeSymbols;
    // A hit on a mode symbol lets the next hit keep the mode whatever its symbol.
    bool continuationCredit;
    // After this many hits in a row that kept the mode, the next one is shown on a plain symbol;
    // 0: no limiter.
    std::int32_t limiterChain;
    // The mode is the time-short mode and covers exactly this many spins after the hit that
    // started it; 0: the mode lasts until the next hit.
    std::int32_t timeShortSpins;
    // The dialog shows this type's button only once the hidden type has been unlocked.
    bool hiddenInDialog;
};

// In the settings dialog's order; type X is the hidden one.
inline constexpr std::array<MachineType, 6> kMachineTypes{{
    {1, 'A', "マシンスペック タイプＡ", "タイプＡ（通常 1/351 確変 1/40）",
     "1/3確変 以後２回継続 リミッターなし", 351, 40, 15, ModeSymbols::kOneToSeven, true, 0, 0,
     false},
    {2, 'B', "マシンスペック タイプＢ", "タイプＢ（通常 1/301 確変 1/35）",
     "1/2確変 以後１回継続 リミッターなし", 301, 35, 15, ModeSymbols::kOdd, false, 0, 0, false},
    {3, 'C', "マシンスペック タイプＣ", "タイプＣ（通常 1/256 確変 1/30）",
     "1/2確変 以後１回継続 初回を含めて５回まで", 256, 30, 15, ModeSymbols::kOdd, false, 4, 0,
     false},
    {4, 'D', "マシンスペック タイプＤ", "タイプＤ（確率 1/200)", "1/3時短 時短200回転まで", 200,
     200, 15, ModeSymbols::kOneToSeven, false, 0, 200, false},
    {5, 'E', "マシンスペック タイプＥ", "タイプＥ（確率 1/67)", "完全ノーマル機", 67, 67, 10,
     ModeSymbols::kNone, false, 0, 0, false},
    {9, 'X', "マシンスペック タイプＸ", "タイプＸ", "", 20, 10, 5, ModeSymbols::kOdd, false, 0, 0,
     true},
}};

// A stored number that names no type is not rejected: odds 0 make every spin a hit, and the hit
// symbol is never drawn. It has no letter of its own, and its label keeps the first type's caption,
// which is what the label says before any type is shown.
inline constexpr MachineType kUnknownMachineType{
    0, '?', kMachineTypes[0].caption, "", "", 0, 0, 15, ModeSymbols::kNotDrawn, false, 0, 0, false};

// The row whose stored number is `speck`, or nullptr when no type has it.
const MachineType* FindMachineType(int speck);

// The row the lottery plays for `speck`: its own, or kUnknownMachineType.
const MachineType& MachineTypeFor(int speck);

// Whether a hit on `symbol` (0..11) switches the mode on under `rule`.
bool IsModeSymbol(ModeSymbols rule, std::int32_t symbol);

}  // namespace kugidama
