// The difficulty levels the rules engines are built for, with their stored names.
#pragma once

#include <array>
#include <optional>
#include <string_view>

namespace tavlorin::games {

enum class Difficulty { easy, normal, hard, expert };
inline constexpr std::array<Difficulty, 4> everyDifficulty { Difficulty::easy, Difficulty::normal,
    Difficulty::hard, Difficulty::expert };

// The name saves use: "easy", "normal", "hard", "expert".
std::string_view difficultyName(Difficulty difficulty);
std::optional<Difficulty> difficultyFromName(std::string_view name);

// The entry of a per-difficulty table listed in the enumeration's order.
template <typename T> const T& forDifficulty(const std::array<T, 4>& table, Difficulty difficulty)
{
    return table.at(static_cast<std::size_t>(difficulty));
}

} // namespace tavlorin::games
