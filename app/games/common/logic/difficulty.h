// The difficulty levels the rules engines are built for, with their stored names.
#pragma once

#include <optional>
#include <string_view>

namespace tavlorin::games {

enum class Difficulty { easy, normal, hard, expert };

// The name saves use: "easy", "normal", "hard", "expert".
std::string_view difficultyName(Difficulty difficulty);
std::optional<Difficulty> difficultyFromName(std::string_view name);

} // namespace tavlorin::games
