// Plans that play the logic puzzles through their engines' public moves: a shortest Sokoban solution found
// by search, and the safe cells of a mine board once its mines are laid.
#pragma once

#include "games/hex_minesweeper/logic/hex_minesweeper_engine.h"
#include "games/minesweeper/logic/minesweeper_engine.h"
#include "games/number_connect/logic/number_connect_engine.h"
#include "games/sokoban/logic/sokoban_engine.h"

#include <optional>
#include <vector>

namespace tavlorin::players {

// A shortest sequence of moves that wins from the engine's present state (breadth-first over worker and
// crate positions), or none when the map cannot be won within `stateLimit` visited states.
std::optional<std::vector<games::Direction>> sokobanPlan(const SokobanEngine& engine, std::size_t stateLimit = 2'000'000);

// Every closed safe cell, row by row.
std::vector<games::GridCell> closedSafeCells(const MinesweeperEngine& engine);
std::vector<games::GridCell> closedSafeCells(const HexMinesweeperEngine& engine);
// A mine cell that is still closed, or none.
std::optional<games::GridCell> closedMine(const MinesweeperEngine& engine);
std::optional<games::GridCell> closedMine(const HexMinesweeperEngine& engine);

} // namespace tavlorin::players
