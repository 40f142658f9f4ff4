// The highest final score of the games whose rules fix it, so that no stored or synced best goes past it.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace tavlorin {

struct ScoreBound {
    std::string_view gameId;
    std::int64_t score;
};

// A board game's view ends with a fixed score for a win, a draw and a loss; reversi's is 20 per disc of the 64.
inline constexpr ScoreBound scoreBounds[] = { { "chess", 1000 }, { "tic_tac_toe", 500 }, { "gomoku", 800 },
    { "checkers", 800 }, { "four_in_a_row", 600 }, { "reversi", 20 * 64 } };

// No game's score goes below zero.
inline constexpr std::int64_t lowestFinalScore = 0;

// None where play decides how high a score can go.
inline std::optional<std::int64_t> highestFinalScore(std::string_view gameId)
{
    for (const ScoreBound& bound : scoreBounds)
        if (bound.gameId == gameId)
            return bound.score;
    return std::nullopt;
}

// `best` brought within what `gameId` can score.
inline std::int64_t withinScoreBounds(std::string_view gameId, std::int64_t best)
{
    if (best < lowestFinalScore)
        return lowestFinalScore;
    const std::optional<std::int64_t> highest = highestFinalScore(gameId);
    return highest && best > *highest ? *highest : best;
}

} // namespace tavlorin
