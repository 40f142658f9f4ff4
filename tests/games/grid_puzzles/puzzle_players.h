// Scripted players that win the grid puzzles through the engines' public moves, and save edits for tests.
#pragma once

#include "games/game_2048/logic/game_2048_engine.h"
#include "games/sliding_puzzle/logic/sliding_puzzle_engine.h"
#include "games/sudoku/logic/sudoku_engine.h"
#include "games/tower_of_hanoi/logic/tower_of_hanoi_engine.h"

#include <nlohmann/json.hpp>

#include <vector>

namespace tavlorin::players {

// A copy of a save with one field replaced (or added), or removed: the makings of broken saves.
nlohmann::json withField(nlohmann::json save, const char* key, nlohmann::json value);
nlohmann::json withoutField(nlohmann::json save, const char* key);

// A save one move from the target: two tiles of half the target side by side in the top row, so that
// moving left wins. Reaching the target by play would take thousands of moves.
nlohmann::json game2048NearWinSave(const Game2048Config& config);
constexpr games::Direction game2048WinningMove = games::Direction::left;

// Sudoku solved by the rules alone (not from the engine's solution): the completions of `grid` (81 digits,
// 0 for empty), at most `limit` of them.
std::vector<std::vector<int>> sudokuSolutions(std::vector<int> grid, int limit);

struct SudokuEntry {
    int row;
    int col;
    int digit;
};
// The entries that complete the puzzle from its given cells, in reading order.
std::vector<SudokuEntry> sudokuPlan(const SudokuEngine& engine);

// Slides that solve the puzzle, as the directions of the tiles moved (the arrow keys of the view). A
// best-first search weighted towards the goal: quick, but the plan is not the shortest. Empty when the board
// is already solved.
std::vector<games::Direction> slidingPuzzlePlan(const SlidingPuzzleEngine& engine);

// The optimal moves that carry a stack of `diskCount` disks from the first peg to the third.
std::vector<HanoiMove> hanoiPlan(int diskCount);

} // namespace tavlorin::players
