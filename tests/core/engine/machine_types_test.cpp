#include "core/engine/machine_types.h"

#include <gtest/gtest.h>

#include <set>

namespace kugidama {
namespace {

// The settings file, the dialog and the odds sheet find a type by its stored number, so two rows
// sharing a number or a letter would silently hide one of them.
TEST(MachineTypes, EachRowHasItsOwnNumberAndLetter) {
    std::set<int> numbers;
    std::set<char> letters;
    for (const MachineType& type : kMachineTypes) {
        EXPECT_TRUE(numbers.insert(type.speck).second) << int{type.speck};
        EXPECT_TRUE(letters.insert(type.letter).second) << type.letter;
        EXPECT_EQ(FindMachineType(type.speck), &type) << type.letter;
        EXPECT_EQ(&MachineTypeFor(type.speck), &type) << type.letter;
    }
    EXPECT_EQ(numbers.count(kUnknownMachineType.speck), 0u);
}

// A number no row has, also one that only matches a row in its low byte, plays the every-spin-hits
// machine and is named by nothing.
TEST(MachineTypes, UnknownNumbersPlayEverySpinAHit) {
    for (const int speck : {0, 6, 7, 8, 10, 255, -1, 256, 257, 265}) {
        EXPECT_EQ(FindMachineType(speck), nullptr) << speck;
        const MachineType& type = MachineTypeFor(speck);
        EXPECT_EQ(&type, &kUnknownMachineType) << speck;
        EXPECT_EQ(type.oddsModeOff, 0u);
        EXPECT_EQ(type.oddsModeOn, 0u);
        EXPECT_EQ(type.modeSymbols, ModeSymbols::kNotDrawn);
    }
}

}  // namespace
}  // namespace kugidama
