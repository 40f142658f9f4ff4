// Input-level players of the sorting puzzles: where to tap next to win a screw puzzle or a parking lot,
// read from the engine a view shows.
#pragma once

#include "games/parking_jam/logic/parking_jam_engine.h"
#include "games/screw_puzzle/logic/screw_puzzle_engine.h"

#include <algorithm>
#include <optional>
#include <utility>

namespace tavlorin::players {

// The next bolt move that frees a plate for good: a bolt of the first plate still on the board into an
// empty hole that no plate on the board uses. Every layout keeps such a hole.
inline std::optional<std::pair<int, int>> nextScrewMove(const ScrewPuzzleEngine& engine)
{
    const auto& plates = engine.plates();
    const auto plate = std::find_if(plates.begin(), plates.end(), [](const ScrewPlate& p) { return !p.fallen; });
    if (plate == plates.end())
        return std::nullopt;
    const auto uses = [&](int id) {
        return std::any_of(plates.begin(), plates.end(), [&](const ScrewPlate& p) {
            return !p.fallen && std::count(p.holeIds.begin(), p.holeIds.end(), id);
        });
    };
    for (const int from : plate->holeIds) {
        if (!engine.holes()[std::size_t(from)].hasBolt)
            continue;
        for (const ScrewHole& hole : engine.holes())
            if (!hole.hasBolt && !uses(hole.id))
                return std::pair(from, hole.id);
    }
    return std::nullopt;
}

// The cars in reverse order of placement, which always clears the lot.
inline std::vector<int> parkingPlan(const ParkingJamEngine& engine)
{
    std::vector<int> ids;
    for (auto it = engine.cars().rbegin(); it != engine.cars().rend(); ++it)
        ids.push_back(it->id);
    return ids;
}

} // namespace tavlorin::players
