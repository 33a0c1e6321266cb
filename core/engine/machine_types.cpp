/*
 * Finds a machine's row by its stored number, with a fallback row for unknown numbers, and tests
 * hit symbols against a row's mode rule.
 */
#include "core/engine/machine_types.h"

namespace kugidama {

const MachineType* FindMachineType(int speck) {
    for (const MachineType& type : kMachineTypes) {
        if (type.speck == speck) {
            return &type;
        }
    }
    return nullptr;
}

const MachineType& MachineTypeFor(int speck) {
    const MachineType* type = FindMachineType(speck);
    return type != nullptr ? *type : kUnknownMachineType;
}

bool IsModeSymbol(ModeSymbols rule, std::int32_t symbol) {
    switch (rule) {
        case ModeSymbols::kOneToSeven:
            return symbol == 1 || symbol == 3 || symbol == 5 || symbol == 7;
        case ModeSymbols::kOdd:
            // Relies on symbol being 0..11: a negative odd number leaves -1, not 1, and would not
            // match.
            return symbol % 2 == 1;
        case ModeSymbols::kNone:
        case ModeSymbols::kNotDrawn:
            break;
    }
    return false;
}

}  // namespace kugidama
