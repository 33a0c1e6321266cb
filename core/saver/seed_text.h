// The seed a run may be given from outside (KUGIDAMA_SEED), so that a run can be played again
// tick for tick: an unsigned 32-bit decimal number and nothing else.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace kugidama {

// The seed `text` names, or none when it is anything but the digits of a number up to 4294967295.
std::optional<std::uint32_t> SeedFromDecimalText(std::string_view text) noexcept;

}  // namespace kugidama
