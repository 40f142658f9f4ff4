// Scripted players of the grid puzzles: each wins a game through the engine's public moves.
#pragma once

#include "games/game_2048/logic/game_2048_engine.h"

#include <nlohmann/json.hpp>

namespace tavlorin::players {

// A save one move from the target: two tiles of half the target side by side in the top row, so that
// moving left wins. Reaching the target by play would take thousands of moves.
nlohmann::json game2048NearWinSave(const Game2048Config& config);
constexpr games::Direction game2048WinningMove = games::Direction::left;

} // namespace tavlorin::players
