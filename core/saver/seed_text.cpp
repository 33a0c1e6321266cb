/*
 * Leaves the parsing to IntegerFromText, with room for the ten digits of 4294967295.
 */
#include "core/saver/seed_text.h"

#include "core/records/integer_text.h"

namespace kugidama {

std::optional<std::uint32_t> SeedFromDecimalText(std::string_view text) noexcept {
    return IntegerFromText<std::uint32_t>(text, {.maxDigits = 10});
}

}  // namespace kugidama
