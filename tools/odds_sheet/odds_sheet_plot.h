// One SVG picture of the odds sheet: for every machine spec, the chain-length distribution (exact
// bars, played points) and the data-counter graph of its first played day (big hits against
// spins, as the counter beside a real machine draws it).
#pragma once

#include <string>
#include <vector>

#include "tools/odds_sheet/odds_sheet_report.h"

namespace kugidama {

std::string SheetSvg(const std::vector<SpecSheet>& sheets);

}  // namespace kugidama
