// The program's fixed achievements and how one evaluation moves a stored achievement forward.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

namespace tavlorin {

// What an achievement counts; the match score counts only for matches of the achievement's own game.
enum class AchievementMeasure { totalPlays, totalWins, distinctGames, matchScore };

struct AchievementDefinition {
    std::string_view id;
    std::string_view titleKey;
    std::string_view descKey;
    std::int64_t target;
    // Empty when the achievement belongs to no game.
    std::string_view gameId;
    AchievementMeasure measure;
};

// The eight definitions in display order.
std::span<const AchievementDefinition> achievementDefinitions();

// Totals over every statistics row at evaluation time.
struct AchievementTotals {
    std::int64_t totalPlays = 0;
    std::int64_t totalWins = 0;
    std::int64_t distinctGames = 0;
};

// Stored progress of one achievement; unlock times are seconds since the epoch.
struct AchievementState {
    std::int64_t progress = 0;
    std::optional<std::int64_t> unlockedAt;
    bool operator==(const AchievementState&) const = default;
};

// The measure of `definition` after a match of `gameId` ending with `score`, or none when the achievement
// is not concerned by this match (its row is then left alone).
std::optional<std::int64_t> achievementMeasure(const AchievementDefinition& definition, const AchievementTotals& totals,
    std::string_view gameId, std::int64_t score);

// Progress never drops and an unlock time, once set, stays; otherwise reaching the target unlocks at `now`.
AchievementState advanceAchievement(const AchievementDefinition& definition, std::int64_t measure,
    const std::optional<AchievementState>& stored, std::int64_t now);

} // namespace tavlorin
