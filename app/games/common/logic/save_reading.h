// Typed reading of the fields of a saved game; every reader answers nothing on a missing key or a wrong type.
#pragma once

#include "games/common/logic/difficulty.h"

#include <nlohmann/json.hpp>

#include <optional>
#include <string_view>
#include <vector>

namespace tavlorin::games {

// An integer that fits an int. Floating-point and boolean values do not count as integers.
std::optional<int> savedInt(const nlohmann::json& save, std::string_view key);
// Like savedInt, but a missing or null field reads as `fallback`.
std::optional<int> savedIntOr(const nlohmann::json& save, std::string_view key, int fallback);
// Any number, integer or not.
std::optional<double> savedDouble(const nlohmann::json& save, std::string_view key);
// A boolean; a missing or null field reads as `fallback`.
std::optional<bool> savedBoolOr(const nlohmann::json& save, std::string_view key, bool fallback);
std::optional<std::vector<int>> savedIntList(const nlohmann::json& save, std::string_view key);
// A list whose entries are integers or nulls (an empty cell or slot); a null reads as none.
std::optional<std::vector<std::optional<int>>> savedOptionalIntList(const nlohmann::json& save, std::string_view key);
std::optional<std::vector<bool>> savedBoolList(const nlohmann::json& save, std::string_view key);
// True when the save is an object whose "difficulty" names `difficulty`.
bool savedDifficultyIs(const nlohmann::json& save, Difficulty difficulty);

} // namespace tavlorin::games
