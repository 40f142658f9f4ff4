// Names of the difficulty levels.
#include "games/common/logic/difficulty.h"

#include <array>

namespace tavlorin::games {

namespace {
// Indexed by the Difficulty enum's value, so this order must match the enumeration's.
constexpr std::array<std::string_view, 4> names { "easy", "normal", "hard", "expert" };
}

// at() throws std::out_of_range for a value outside the four.
std::string_view difficultyName(Difficulty difficulty) { return names.at(static_cast<std::size_t>(difficulty)); }

std::optional<Difficulty> difficultyFromName(std::string_view name)
{
    // The match is exact and case-sensitive: "Easy" gives nothing.
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (names[i] == name)
            return static_cast<Difficulty>(i);
    }
    return std::nullopt;
}

} // namespace tavlorin::games
