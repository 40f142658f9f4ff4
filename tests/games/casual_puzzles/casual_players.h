// Scripted players of the casual grid puzzles, written apart from the engines' own helpers so that they
// check them: a one-stroke tracer, a jigsaw sorter and an arrow clearer.
#pragma once

#include "games/arrow_puzzle/logic/arrow_puzzle_engine.h"
#include "games/jigsaw_puzzle/logic/jigsaw_puzzle_engine.h"
#include "games/one_line_puzzle/logic/one_line_puzzle_engine.h"

#include <nlohmann/json.hpp>

#include <optional>
#include <utility>
#include <vector>

namespace tavlorin::players {

// The dots of a stroke that draws every line of the figure once, starting at `start`; none when the
// figure cannot be drawn from there.
std::optional<std::vector<int>> oneLineStroke(const OneLinePuzzleEngine& engine, int start);

// The swaps (from, to) that bring every piece of `order` home, each locking at least one piece.
std::vector<std::pair<int, int>> jigsawSwaps(std::vector<int> order);

// The cells to tap, in order, to clear every arrow of `grid` (size × size, row by row), found by its own
// search; none when the board cannot be cleared.
std::optional<std::vector<games::GridCell>> arrowClearingOrder(std::vector<ArrowPuzzleEngine::Cell> grid, int size);

// `save` with `key` set to `value`, or without `key` when `value` is discarded.
nlohmann::json withField(nlohmann::json save, const char* key, nlohmann::json value);

} // namespace tavlorin::players
