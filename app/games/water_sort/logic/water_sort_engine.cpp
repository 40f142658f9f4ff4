// The rules of water sort.
#include "games/water_sort/logic/water_sort_engine.h"

#include "games/common/logic/save_reading.h"

#include <nlohmann/json.hpp>

#include <algorithm>

namespace tavlorin {

// Delegates with default options: level 1, no moves made, no tubes given and no seed, so a fresh
// board is dealt.
WaterSortEngine::WaterSortEngine(games::Difficulty difficulty)
    : WaterSortEngine(difficulty, Options {})
{
}

// The members are declared with random_ before board_, so the random source is built first and
// dealing the board can draw from it; undo history is capped at historyLimit pours.
WaterSortEngine::WaterSortEngine(games::Difficulty difficulty, Options options)
    : difficulty_(difficulty)
    , random_(options.seed)
    , level_(options.initialLevel)
    , board_(games::SortTubeBoard::givenOrDealt(std::move(options.initialTubes), difficulty, random_),
          options.initialMoves, historyLimit)
{
}

int WaterSortEngine::pour(int from, int to) { return board_.move(from, to, games::SortTubeBoard::capacity); }

int WaterSortEngine::calculateScore() const
{
    const int c = colorCount();
    // For example, 4 colours after 20 moves give 1000 + max(0, 360 - 300) = 1060; from 24 moves on
    // the bonus is 0 and the score stays at 1000.
    return c * 250 + std::max(0, c * 90 - 15 * moves());
}

nlohmann::ordered_json WaterSortEngine::toJson() const
{
    nlohmann::ordered_json json = board_.save(difficulty_);
    json["level"] = level_;
    return json;
}

std::optional<WaterSortEngine> WaterSortEngine::fromJson(const nlohmann::json& json, games::Difficulty difficulty)
{
    auto saved = games::SortTubeBoard::readSave(json, difficulty);
    const auto level = games::savedIntOr(json, "level", 1);
    // A board or level that fails to read rejects the whole save; a save without a "level" reads
    // as level 1.
    if (!saved || !level)
        return std::nullopt;
    return WaterSortEngine(difficulty,
        { .initialLevel = *level, .initialMoves = saved->moves, .initialTubes = std::move(saved->tubes) });
}

} // namespace tavlorin
