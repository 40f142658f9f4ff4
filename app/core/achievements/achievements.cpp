// The achievement definitions and the evaluation rule.
#include "core/achievements/achievements.h"

#include <algorithm>

namespace tavlorin {
namespace {

    // The array is filled from the included list, and its element order is the order
    // achievementDefinitions returns.
    constexpr AchievementDefinition definitions[] = {
#include "achievement_definitions.inc"
    };

} // namespace

std::span<const AchievementDefinition> achievementDefinitions() { return definitions; }

// Cumulative measures ignore the match and come straight from the totals; only a match-score
// achievement looks at the game and the score.
std::optional<std::int64_t> achievementMeasure(const AchievementDefinition& definition, const AchievementTotals& totals,
    std::string_view gameId, std::int64_t score)
{
    switch (definition.measure) {
    case AchievementMeasure::totalPlays:
        return totals.totalPlays;
    case AchievementMeasure::totalWins:
        return totals.totalWins;
    case AchievementMeasure::distinctGames:
        return totals.distinctGames;
    case AchievementMeasure::matchScore:
        if (gameId == definition.gameId)
            return score;
        return std::nullopt;
    }
    // Reached only for a measure value outside the four enumerators, which then counts as not
    // concerned.
    return std::nullopt;
}

AchievementState advanceAchievement(const AchievementDefinition& definition, std::int64_t measure,
    const std::optional<AchievementState>& stored, std::int64_t now)
{
    AchievementState next;
    // Stored progress 12 with a new measure of 5 stays 12; with no stored row the measure is taken
    // as it is.
    next.progress = stored ? std::max(stored->progress, measure) : measure;
    if (stored && stored->unlockedAt)
        next.unlockedAt = stored->unlockedAt;
    else if (next.progress >= definition.target)
        next.unlockedAt = now;
    return next;
}

} // namespace tavlorin
