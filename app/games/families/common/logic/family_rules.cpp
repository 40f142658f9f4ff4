// What the family engines share.
#include "games/families/common/logic/family_rules.h"

#include <cmath>

namespace tavlorin::families {

std::vector<std::uint32_t> familyPaletteList() { return { familyPalette.begin(), familyPalette.end() }; }

std::vector<std::string> familySymbolIconList() { return { familySymbolIcons.begin(), familySymbolIcons.end() }; }

int scaledTarget(int base, double factor, int level)
{
    const double exact = static_cast<double>(base) * (1.0 + factor * (level - 1));
    const double cleaned = std::round(exact * 1e9) / 1e9;
    return static_cast<int>(std::round(cleaned)); // std::round takes halves away from zero
}

} // namespace tavlorin::families
