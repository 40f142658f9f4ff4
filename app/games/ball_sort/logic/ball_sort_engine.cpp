// The rules of ball sort.
#include "games/ball_sort/logic/ball_sort_engine.h"

#include <nlohmann/json.hpp>

#include <algorithm>

namespace tavlorin {

// Delegates with default options, so there is no seed and no given tubes, and the board is dealt.
BallSortEngine::BallSortEngine(games::Difficulty difficulty)
    : BallSortEngine(difficulty, Options {})
{
}

// Members are built in declaration order, so random_ is seeded before board_ uses it, and it is
// only drawn on when no initial tubes are given.
BallSortEngine::BallSortEngine(games::Difficulty difficulty, Options options)
    : difficulty_(difficulty)
    , random_(options.seed)
    , board_(games::SortTubeBoard::givenOrDealt(std::move(options.initialTubes), difficulty, random_),
          options.initialMoves, historyLimit)
{
}

int BallSortEngine::calculateScore() const
{
    const int c = colorCount();
    // With 4 colours and 20 moves this gives 880 + (320 − 200) = 1000; from 32 moves on the bonus
    // is 0 and the score stays 880.
    return c * 220 + std::max(0, c * 80 - 10 * moves());
}

nlohmann::ordered_json BallSortEngine::toJson() const { return board_.save(difficulty_); }

std::optional<BallSortEngine> BallSortEngine::fromJson(const nlohmann::json& json, games::Difficulty difficulty)
{
    auto saved = games::SortTubeBoard::readSave(json, difficulty);
    if (!saved)
        return std::nullopt;
    // The saved tubes and move count are passed in, so no seed is needed and nothing is dealt.
    return BallSortEngine(difficulty, { .initialMoves = saved->moves, .initialTubes = std::move(saved->tubes) });
}

} // namespace tavlorin
